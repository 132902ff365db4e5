// The program's main flow: the title screen, the six inputs, the report sections of the
// path that the roots choose, the pauses, and how the run ends.
#pragma once

#include "console/console.h"

namespace toe {

// Runs the whole dialogue on `console` and returns the exit status: 0 after a normal run,
// the stop's code after a run-time stop, 255 after the break key, and 74 when the screen can
// no longer be written.
int runDialogue(Console& console);

}  // namespace toe
