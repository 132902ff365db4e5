// The report's section of the roots, printed: the characteristic equation of the circuit after
// switching, from its input impedance Z(p) = R1 + 1/(pC) + pL*R2/(pL + R2) set to zero:
//   L*C*(R1 + R2)*p^2 + (C*R1*R2 + L)*p + R2 = 0.
#pragma once

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "report/run_context.h"

namespace toe {

// Prints the discriminant line and the two root lines, storing D and the roots of its kind,
// and tells which report path follows.
RootKind solveCharacteristicEquation(RunContext& run, CircuitState& s);

}  // namespace toe
