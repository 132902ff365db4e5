// The capacitor with complex roots, the inductor's scheme with C in place of L:
//   uc(t) = Bfree*e^(-b*t)*sin(wfree*t + fi) + Ucm*sin(wt + psic)
//   i1(t) = C*duc/dt
// with fi and Bfree from uc(0) = 0 and C*duc/dt(0) = i1(0).
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores i1(0), the phase equation anew, fiC, Bfree and the free source current (its
// rectangular parts kept for the current I2), and prints the section's six lines.
void reportCapacitorComplexRoots(RunContext& run, CircuitState& s);

}  // namespace toe
