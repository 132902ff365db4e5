// The program's main flow: the title screen, the six inputs, the report sections of the
// path that the roots choose, the pauses, and how the run ends.
#pragma once

#include <optional>
#include <string>

#include "circuit/circuit_state.h"
#include "circuit/roots.h"
#include "console/console.h"

namespace toe {

// The status of a run ended by the break key, Ctrl-C (as the course's program ended).
inline constexpr int EXIT_BREAK_KEY = 255;

// The record of a run whose report was printed to its end, and the path its roots chose.
struct FinishedReport {
  CircuitState state;
  RootKind roots = RootKind::Real;
};

struct RunOutcome {
  // The exit status: 0 after a normal run, the stop's code after a run-time stop, 255 after
  // the break key, and 74 when the screen can no longer be written.
  int status = 0;
  // The line that ended a stopped run, without its line end: "Runtime error 200 at
  // 0004:000C." or "^C". Empty after a normal run.
  std::string lastWords;
  // The run ended waiting for Enter, so the person has had the time to read its last screen.
  bool endedWaitingForEnter = false;
  // Only after a normal run: what the report was printed from.
  std::optional<FinishedReport> report;
};

// Runs the whole dialogue on `console`.
RunOutcome runDialogue(Console& console);

// Keeps the last screen of a run until a key is pressed, for a console window that closes when
// the program ends.
void holdTheLastScreen(Console& console);

}  // namespace toe
