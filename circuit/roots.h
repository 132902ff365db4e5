// The characteristic equation of the circuit after switching, from its input impedance
// Z(p) = R1 + 1/(pC) + pL*R2/(pL + R2) set to zero:
//   L*C*(R1 + R2)*p^2 + (C*R1*R2 + L)*p + R2 = 0.
#pragma once

#include "circuit/circuit_state.h"

namespace toe {

// Real for a stored discriminant of zero or more (a double root included), else Complex.
enum class RootKind { Real, Complex };

// Stores D and the roots of its kind, prints the discriminant line and the two root lines,
// and tells which report path follows.
RootKind solveCharacteristicEquation(CircuitState& s);

}  // namespace toe
