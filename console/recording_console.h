// A console that keeps, beside its screen, the text that the plain stream would have written
// for the same keys: the program's own text as written, each line read as it was stored and
// then CR LF, a form feed for each clear, and nothing of the title screen's key. A screen that
// is a terminal shows the run with its own echo and control sequences; this record is the
// report a user saves from it, the same bytes as `toe-transient < keys > report.txt` in a
// UTF-8 locale.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/byte_stream.h"
#include "console/console.h"

namespace toe {

class RecordingConsole final : public Console {
 public:
  // `record` receives the UTF-8 text at each flush, and before every wait for the user, so it
  // is never behind the screen.
  RecordingConsole(std::unique_ptr<Console> screen, std::unique_ptr<ByteSink> record);
  ~RecordingConsole() override;

  // Each call goes to the screen first; only what the screen took is recorded, so a break key
  // that stops a write stops it in the record as well.
  void clearScreen() override;
  void waitForKey() override;
  std::optional<std::string> readLine() override;
  void write(std::string_view text) override;
  void flush() override;

 private:
  void flushRecord();

  std::unique_ptr<Console> screen_;
  std::unique_ptr<ByteSink> record_;
  std::string pending_;
  bool recordLost_ = false;
};

}  // namespace toe
