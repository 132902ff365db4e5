// The report's section of the forced regime, printed: by the complex-amplitude method: the
// impedances, and the forced amplitudes of the source current, the capacitor voltage, the voltage
// of section a-b and the currents in R2 and L.
#pragma once

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// Prints the section's eight lines, storing the impedances and forced values.
void computeSteadyState(RunContext& run, CircuitState& s);

}  // namespace toe
