// The values just after switching, which both transient paths need. The circuit holds no
// energy at switching: no capacitor voltage and no inductor current. So the source current
// passes through R1, C and R2 alone, and e(0) = A*sin(B) gives
//   i1(0) = i2(0) = A*sin(B) / (R1 + R2),   ul(0) = R2*i2(0).
// Also the forced current in R2 by the node rule, I2 = I1 - I3.
#pragma once

#include "circuit/circuit_state.h"

namespace toe {

// Stores i2(0) and ul(0) and prints their lines, "i2(0)=" as 9:4 and "ul(0)=" as 8:3.
void reportInitialValuesAb(CircuitState& s);
// Stores i1(0) and prints its line, "i1(0)=" as 9:4.
void reportInitialSourceCurrent(CircuitState& s);
// Stores I2fRe and I2fIm from I1pr and I3pr, then I2f by the polar conversion.
void computeForcedCurrentI2(CircuitState& s);

}  // namespace toe
