// The break key on a POSIX system: Ctrl-C, as the SIGINT that a terminal in its usual mode
// sends (or that comes from elsewhere); a terminal in raw mode delivers it as a byte instead.
#pragma once

namespace toe {

// Installs the SIGINT handler, without SA_RESTART, so that a blocked read returns EINTR.
void installBreakKeyHandler();

}  // namespace toe
