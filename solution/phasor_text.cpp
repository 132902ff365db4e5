/*
 * Prints a phasor inline, its angle in degrees, leaving the line end to the caller.
 */
#include "solution/phasor_text.h"

#include "report/run_context.h"

namespace toe {

void writePhasor(RunContext& run, const Phasor& x, int width, int decimals) {
  run.writeReal(x.mag, width, decimals);
  run.writeText("*ej");
  run.writeReal(x.deg, width, decimals);
}

}  // namespace toe
