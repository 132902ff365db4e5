#include "console/recording_console.h"

namespace toe {

RecordingConsole::RecordingConsole(std::unique_ptr<Console> screen,
                                   std::unique_ptr<ByteSink> record)
    : screen_(std::move(screen)), record_(std::move(record)) {}

RecordingConsole::~RecordingConsole() { flushRecord(); }

void RecordingConsole::clearScreen() {
  screen_->clearScreen();
  pending_ += '\f';
}

void RecordingConsole::waitForKey() {
  flushRecord();
  screen_->waitForKey();
}

std::optional<std::string> RecordingConsole::readLine() {
  flushRecord();
  std::optional<std::string> line = screen_->readLine();
  if (line) {
    pending_ += *line;
    pending_ += "\r\n";
  }
  return line;
}

void RecordingConsole::write(std::string_view text) {
  screen_->write(text);
  pending_ += text;
}

void RecordingConsole::flush() {
  flushRecord();
  screen_->flush();
}

void RecordingConsole::flushRecord() {
  // A record that can no longer be kept is given up; the run goes on, since the screen is
  // what the user reads.
  if (!recordLost_ && !pending_.empty()) recordLost_ = !record_->write(pending_);
  pending_.clear();
}

}  // namespace toe
