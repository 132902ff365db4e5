// The forced regime by the complex-amplitude method: the impedances, and the forced
// amplitudes of the source current, the capacitor voltage, the voltage of section a-b and
// the currents in R2 and L.
#pragma once

#include "circuit/circuit_state.h"

namespace toe {

// Stores the impedances and forced values and prints the section's eight lines.
void computeSteadyState(CircuitState& s);

}  // namespace toe
