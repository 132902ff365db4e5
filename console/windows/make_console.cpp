// Chooses the console on Windows, and readies the process for the run (the break key): this is
// the first thing the program does, before any number is read.
#include "console/make_console.h"

#include "console/character_set.h"
#include "console/plain_stream_console.h"
#include "console/windows/break_key.h"
#include "console/windows/byte_io.h"
#include "console/windows/handles.h"
#include "console/windows/windows_console.h"

namespace toe {
namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;
constexpr int ERROR_FD = 2;

std::unique_ptr<PlainStreamConsole> plainStream(int screenFd, bool outputIsConsole) {
  return std::make_unique<PlainStreamConsole>(std::make_unique<HandleSource>(INPUT_FD),
                                              std::make_unique<HandleSink>(screenFd),
                                              consoleEncoding(), outputIsConsole);
}

// Keys from a file or a pipe with the screen on a console: the plain stream, but its clear is
// done by the console's own calls. The terminal sequence that clears a POSIX terminal is obeyed
// only by consoles that process such sequences, which older Windows and Wine do not.
class PlainStreamOnConsoleScreen final : public Console {
 public:
  explicit PlainStreamOnConsoleScreen(int screenFd)
      : output_(handleOf(screenFd)), stream_(plainStream(screenFd, true)) {}

  void clearScreen() override {
    stream_->flush();
    clearConsoleScreen(output_);
  }
  void waitForKey() override { stream_->waitForKey(); }
  std::optional<std::string> readLine() override { return stream_->readLine(); }
  void write(std::string_view text) override { stream_->write(text); }
  void flush() override { stream_->flush(); }

 private:
  HANDLE output_;
  std::unique_ptr<PlainStreamConsole> stream_;
};

}  // namespace

// Windows stops a process from outside with no signal: a closed window ends it, and the
// system deletes what it held (its temporary files are made so).
void listenForBreakKey(TerminationSignals) { installBreakKeyHandler(); }

std::unique_ptr<Console> makeConsole(StandardStream screen) {
  installBreakKeyHandler();
  const int screenFd = screen == StandardStream::Error ? ERROR_FD : OUTPUT_FD;
  const bool inputIsConsole = isConsole(handleOf(INPUT_FD));
  const bool outputIsConsole = isConsole(handleOf(screenFd));
  if (inputIsConsole && outputIsConsole) {
    return std::make_unique<WindowsConsole>(INPUT_FD, screenFd);
  }
  if (outputIsConsole) return std::make_unique<PlainStreamOnConsoleScreen>(screenFd);
  return plainStream(screenFd, false);
}

bool consoleWindowClosesAtExit() {
  if (!isConsole(handleOf(INPUT_FD)) || !isConsole(handleOf(OUTPUT_FD))) return false;
  // cmd or PowerShell share the console and keep it open; a double click gives the program a
  // console of its own, listed with this one process.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace toe
