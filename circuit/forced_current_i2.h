// The forced current in R2 by the node rule, I2 = I1 - I3, in rectangular parts and then as a
// phasor: both paths' current I2 take its forced part from here rather than from I2pr.
#pragma once

#include "circuit/circuit_state.h"

namespace toe {

// Stores I2fRe and I2fIm from I1pr and I3pr, then I2f by the polar conversion.
void computeForcedCurrentI2(CircuitState& s);

}  // namespace toe
