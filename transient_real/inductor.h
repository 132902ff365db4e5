// The inductor with real roots:
//   i3(t) = A1*e^(P1*t) + A2*e^(P2*t) + I3m*sin(wt + psi3)
//   ul(t) = L*di3/dt
// with A1, A2 from i3(0) = 0 and L*di3/dt(0) = ul(0).
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Stores i2(0), ul(0), the constants A1L and A2L (kept for the current I2), and prints the
// section's seven lines. Equal roots stop the run at the division for A2.
void reportInductorRealRoots(RunContext& run, CircuitState& s);

}  // namespace toe
