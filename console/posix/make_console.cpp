#include "console/make_console.h"

#include <unistd.h>

#include <csignal>

#include "console/break_key.h"
#include "console/plain_stream_console.h"
#include "console/posix/terminal_console.h"

namespace toe {

std::unique_ptr<Console> makeConsole() {
  // A closed reader must end the run through a failed write, not kill it silently.
  std::signal(SIGPIPE, SIG_IGN);
  installBreakKeyHandler();
  const TextEncoding encoding = TextEncoding::fromLocale();
  if (isatty(STDIN_FILENO)) {
    // Keys from a person at a terminal: raw keys with our own echo, when the terminal lets
    // its settings be changed.
    if (auto rawMode = RawTerminalMode::enter(STDIN_FILENO))
      return std::make_unique<TerminalConsole>(std::move(rawMode), STDIN_FILENO, STDOUT_FILENO,
                                               encoding);
  }
  return std::make_unique<PlainStreamConsole>(STDIN_FILENO, STDOUT_FILENO, encoding,
                                              isatty(STDOUT_FILENO));
}

}  // namespace toe
