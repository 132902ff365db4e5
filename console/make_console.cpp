#include "console/make_console.h"

#include <unistd.h>

#include <csignal>

#include "console/break_key.h"
#include "console/plain_stream_console.h"

namespace toe {

std::unique_ptr<Console> makeConsole() {
  // A closed reader must end the run through a failed write, not kill it silently.
  std::signal(SIGPIPE, SIG_IGN);
  installBreakKeyHandler();
  return std::make_unique<PlainStreamConsole>(STDIN_FILENO, STDOUT_FILENO,
                                              TextEncoding::fromLocale(), isatty(STDOUT_FILENO));
}

}  // namespace toe
