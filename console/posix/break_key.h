// The break key on a POSIX system: Ctrl-C, as the SIGINT that a terminal in its usual mode
// sends (or that comes from elsewhere); a terminal in raw mode delivers it as a byte instead.
#pragma once

#include <csignal>

namespace toe {

// Installs the SIGINT handler, without SA_RESTART, so that a blocked read returns EINTR.
void installBreakKeyHandler();

// Makes SIGTERM and SIGHUP press the break key too, unless they are ignored (nohup): for a run
// that must end at a point of its own choosing whatever ends it (the answer key, whose folder
// is left as its rule says, never halfway through a file).
void pressBreakKeyAtTerminationSignals();

// Whether the action is the break key's.
bool pressesBreakKey(const struct sigaction& action);

}  // namespace toe
