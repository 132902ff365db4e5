// The inductor with complex roots:
//   i3(t) = Afree*e^(-b*t)*sin(wfree*t + fi) + I3m*sin(wt + psi3)
//   ul(t) = L*di3/dt
// with fi and Afree from i3(0) = 0 and L*di3/dt(0) = ul(0).
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores the initial values, the phase equation, fiL and Afree (kept for the current I2)
// and the free voltage UlFree, and prints the section's seven lines.
void reportInductorComplexRoots(RunContext& run, CircuitState& s);

}  // namespace toe
