// The report's lines of the values just after switching, printed, which both transient paths need.
// The circuit holds no energy at switching: no capacitor voltage and no inductor current. So the
// source current passes through R1, C and R2 alone, and e(0) = A*sin(B) gives
//   i1(0) = i2(0) = A*sin(B) / (R1 + R2),   ul(0) = R2*i2(0).
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Prints the lines of i2(0) and ul(0), "i2(0)=" as 9:4 and "ul(0)=" as 8:3, storing both.
void reportInitialValuesAb(RunContext& run, CircuitState& s);
// Prints the line of i1(0), "i1(0)=" as 9:4, storing it.
void reportInitialSourceCurrent(RunContext& run, CircuitState& s);

}  // namespace toe
