// Chooses the console on Windows, and readies the process for the run: this is the first
// thing the program does, before any number is read or computed.
#include <io.h>
#include <windows.h>

#include "console/break_key.h"
#include "console/make_console.h"
#include "console/plain_stream_console.h"
#include "console/windows_console.h"
#include "console/windows_extended_precision.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace toe {
namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;

HANDLE handleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// Keys from a file or a pipe with the screen on a console. The plain stream clears the screen
// with ESC [ H ESC [ 2 J, which a console obeys only while it processes terminal sequences,
// so that is switched on for the run and the console's mode given back at the end.
class PlainStreamOnConsoleScreen final : public Console {
 public:
  explicit PlainStreamOnConsoleScreen(HANDLE output)
      : output_(output), stream_(INPUT_FD, OUTPUT_FD, TextEncoding::fromLocale(), true) {
    GetConsoleMode(output_, &savedMode_);
    SetConsoleMode(output_, savedMode_ | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                                ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  ~PlainStreamOnConsoleScreen() override { SetConsoleMode(output_, savedMode_); }
  PlainStreamOnConsoleScreen(const PlainStreamOnConsoleScreen&) = delete;
  PlainStreamOnConsoleScreen& operator=(const PlainStreamOnConsoleScreen&) = delete;

  void clearScreen() override { stream_.clearScreen(); }
  void waitForKey() override { stream_.waitForKey(); }
  std::optional<std::string> readLine() override { return stream_.readLine(); }
  void write(std::string_view text) override { stream_.write(text); }
  void flush() override { stream_.flush(); }

 private:
  HANDLE output_;
  DWORD savedMode_ = 0;
  PlainStreamConsole stream_;
};

}  // namespace

std::unique_ptr<Console> makeConsole() {
  useFullExtendedPrecision();
  installBreakKeyHandler();
  const bool inputIsConsole = isConsole(handleOf(INPUT_FD));
  const bool outputIsConsole = isConsole(handleOf(OUTPUT_FD));
  if (inputIsConsole && outputIsConsole) {
    return std::make_unique<WindowsConsole>(INPUT_FD, OUTPUT_FD);
  }
  if (outputIsConsole) return std::make_unique<PlainStreamOnConsoleScreen>(handleOf(OUTPUT_FD));
  return std::make_unique<PlainStreamConsole>(INPUT_FD, OUTPUT_FD, TextEncoding::fromLocale(),
                                              false);
}

}  // namespace toe
