// The program's main flow: the title screen, the six inputs, the report sections of the
// path that the roots choose, the pauses, and how the run ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "circuit/circuit_state.h"
#include "console/console.h"
#include "dialogue/exit_status.h"
#include "report/printed_number.h"
#include "solution/roots.h"

namespace toe {

// The record of a run whose report was printed to its end, and the path its roots chose.
struct FinishedReport {
  CircuitState state;
  RootKind roots = RootKind::Real;
};

// The six values of a run as it stored them.
struct TypedValues {
  Real48 L, C, R1, R2, A, B;
};

// How a run ended.
enum class RunEnd {
  Complete,     // the report was printed to its end
  Stopped,      // a run-time stop, or an internal fault
  BreakKey,     // Ctrl-C
  ConsoleLost,  // the screen could no longer be written
};

struct RunOutcome {
  RunEnd end = RunEnd::Complete;
  // The exit status that goes with the end: the stop's code after a run-time stop.
  int status = statusCode(ExitStatus::Normal);
  // The line that ended a stopped run, without its line end: the stop's message, the internal
  // fault's, or "^C". Empty after a normal run.
  std::string lastWords;
  // The run ended waiting for Enter, so the person has had the time to read its last screen.
  bool endedWaitingForEnter = false;
  // Only after a normal run: what the report was printed from.
  std::optional<FinishedReport> report;
  // Once the run has read all six values, after a stop too: the circuit whose solution a
  // check compares a student's with.
  std::optional<TypedValues> typed;
};

// Runs the whole dialogue on `console`, in a context of its own; every number the report prints
// is added to `record` too, unless it is nullptr.
RunOutcome runDialogue(Console& console, std::vector<PrintedNumber>* record = nullptr);

// Keeps the last screen of a run until a key is pressed, for a console window that closes when
// the program ends.
void holdTheLastScreen(Console& console);

}  // namespace toe
