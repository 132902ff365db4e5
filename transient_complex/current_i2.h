// The current in R2 with complex roots, by the node rule i2 = i1 - i3: the free parts share
// e^(-b*t) and wfree, so their difference is a difference of phasors, and the forced part
// is I1pr - I3pr.
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores I2Free and I2f and prints the section's two lines.
void reportCurrentI2ComplexRoots(RunContext& run, CircuitState& s);

}  // namespace toe
