// The one record of a run: every input and every computed quantity, each stored as a
// Real48. A report section reads what earlier sections stored and stores its own fields;
// nothing is reset, and the fields of the path not taken are never written.
#pragma once

#include "dialogue/real48.h"

namespace toe {

struct CircuitState {
  // Typed in: inductance (H), capacitance (F), resistances (ohm), source amplitude and
  // initial phase (degrees) of e(t) = A*sin(wt + B).
  Real48 L, C, R1, R2, A, B;

  // Discriminant of L*C*(R1 + R2)*p^2 + (C*R1*R2 + L)*p + R2 = 0 and its roots (1/s).
  Real48 D;
  Real48 P1, P2;                    // real roots
  Real48 P1re, P1im, P2re, P2im;    // complex roots
  Real48 b, wfree;                  // damping and free angular frequency of complex roots
};

}  // namespace toe
