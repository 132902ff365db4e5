// Chooses the console on a POSIX system from what standard input and output are.
#include "console/make_console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "console/character_set.h"
#include "console/plain_stream_console.h"
#include "console/posix/break_key.h"
#include "console/posix/byte_io.h"
#include "console/posix/raw_terminal_mode.h"
#include "console/terminal/terminal_console.h"

namespace toe {
namespace {

// The run's terminal in raw mode, on standard input and output.
class PosixTerminal final : public Terminal {
 public:
  PosixTerminal(std::unique_ptr<RawTerminalMode> rawMode, int screenFd)
      : rawMode_(std::move(rawMode)), screen_(screenFd), screenFd_(screenFd) {}

  ByteSource& keys() override { return keys_; }
  ByteSink& screen() override { return screen_; }
  bool takeContinued() override { return RawTerminalMode::takeContinued(); }
  // Asked of the screen first: the input may be another terminal, or the same one.
  int width() const override {
    for (int fd : {screenFd_, STDIN_FILENO}) {
      winsize size{};
      if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    }
    return 0;
  }

 private:
  std::unique_ptr<RawTerminalMode> rawMode_;  // destroyed last: the settings come back
  DescriptorSource keys_{STDIN_FILENO, RawTerminalMode::continueFd()};
  DescriptorSink screen_;
  int screenFd_;
};

// TERM names the terminal's kind. Unset (a service's environment) or "dumb" (an editor's shell
// buffer, a CI log) it promises no cursor movement: such a screen gets the plain stream's
// text, as a file would, and the keys are read as lines with the terminal's own echo.
bool terminalTakesEscapes() {
  const char* kind = std::getenv("TERM");
  return kind != nullptr && *kind != '\0' && std::string_view(kind) != "dumb";
}

// A closed reader and a file grown to the size limit (ulimit -f) must end a write with its
// failure, which the run reports, not kill the run silently and leave its files halfway.
void failWritesInsteadOfSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

void listenForBreakKey(TerminationSignals termination) {
  failWritesInsteadOfSignals();
  installBreakKeyHandler();
  if (termination == TerminationSignals::PressTheBreakKey) pressBreakKeyAtTerminationSignals();
}

std::unique_ptr<Console> makeConsole(StandardStream screen) {
  const int screenFd = screen == StandardStream::Error ? STDERR_FILENO : STDOUT_FILENO;
  failWritesInsteadOfSignals();
  installBreakKeyHandler();
  const TextEncoding encoding = consoleEncoding();
  const bool takesEscapes = terminalTakesEscapes();
  if (isatty(STDIN_FILENO) && takesEscapes) {
    // Keys from a person at a terminal: raw keys with our own echo, when the terminal lets
    // its settings be changed.
    if (auto rawMode = RawTerminalMode::enter(STDIN_FILENO))
      return std::make_unique<TerminalConsole>(
          std::make_unique<PosixTerminal>(std::move(rawMode), screenFd), encoding);
  }
  // Keys from a file, or lines from a terminal in its own line mode, which echoes them on the
  // screen as they are typed: the console echoes only what no terminal has shown.
  const bool screenIsTerminal = isatty(screenFd);
  const bool echoedByTerminal = isatty(STDIN_FILENO) && screenIsTerminal;
  return std::make_unique<PlainStreamConsole>(std::make_unique<DescriptorSource>(STDIN_FILENO),
                                              std::make_unique<DescriptorSink>(screenFd), encoding,
                                              screenIsTerminal && takesEscapes, !echoedByTerminal);
}

// A terminal outlives the program, and the shell's prompt follows the report; but a window
// that a menu's entry opened for this run alone closes with it, which the entry says by
// setting TOE_TRANSIENT_OWN_WINDOW=1, as nothing else tells it from a shell's terminal.
bool consoleWindowClosesAtExit() {
  const char* const own = std::getenv("TOE_TRANSIENT_OWN_WINDOW");
  return own != nullptr && std::string_view(own) == "1" && isatty(STDIN_FILENO) &&
         isatty(STDOUT_FILENO);
}

}  // namespace toe
