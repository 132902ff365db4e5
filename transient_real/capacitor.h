// The capacitor with real roots:
//   uc(t) = A1*e^(P1*t) + A2*e^(P2*t) + Ucm*sin(wt + psic)
//   i1(t) = C*duc/dt
// with A1, A2 from uc(0) = 0 and C*duc/dt(0) = i1(0).
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores i1(0), the constants A1C and A2C and the i1(t) coefficients, and prints the
// section's six lines.
void reportCapacitorRealRoots(RunContext& run, CircuitState& s);

}  // namespace toe
