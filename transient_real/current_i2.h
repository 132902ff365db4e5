// The current in R2 with real roots, by the node rule i2 = i1 - i3: each exponential
// coefficient is that of i1(t) less the inductor's constant, and the forced term is
// I1pr - I3pr.
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores I2f and prints the section's two lines.
void reportCurrentI2RealRoots(RunContext& run, CircuitState& s);

}  // namespace toe
