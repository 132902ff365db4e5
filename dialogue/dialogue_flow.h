// The program's main flow: the title screen, the six inputs, the report sections of the
// path that the roots choose, the pauses, and how the run ends.
#pragma once

#include "circuit/circuit_state.h"
#include "console/console.h"
#include "report/number_input.h"

namespace toe {

// Exit status when the screen can no longer be written (sysexits' EX_IOERR).
inline constexpr int EXIT_CONSOLE_LOST = 74;
inline constexpr int EXIT_BREAK_KEY = 255;

// Runs the whole dialogue on `console` and returns the exit status: 0 after a normal run,
// the stop's code after a run-time stop, 255 after the break key.
int runDialogue(Console& console);

void showTitleScreen(Console& console);
void readInputs(CircuitState& s, NumberInput& input);
// Waits for a whole new line (Enter) and discards what was typed on it.
void waitForEnter(NumberInput& input);

}  // namespace toe
