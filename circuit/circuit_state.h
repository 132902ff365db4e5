// The one record of a run: every input and every computed quantity, each stored as a
// Real48. A report section reads what earlier sections stored and stores its own fields;
// nothing is reset, and the fields of the path not taken are never written.
//
// Every formula that fills a field is part of the output, not only its value: the order of
// its operations, their grouping and their count decide the last bits of what is stored and
// the step that a stop's address names. So a formula is written as the solution writes it and
// never refactored algebraically, not even into an equal expression.
#pragma once

#include "circuit/phasor.h"
#include "numbers/real48.h"

namespace toe {

struct CircuitState {
  // Typed in: inductance (H), capacitance (F), resistances (ohm), source amplitude and
  // initial phase (degrees) of e(t) = A*sin(wt + B).
  Real48 L, C, R1, R2, A, B;

  // Discriminant of L*C*(R1 + R2)*p^2 + (C*R1*R2 + L)*p + R2 = 0 and its roots (1/s).
  Real48 D;
  Real48 P1, P2;                  // real roots
  Real48 P1re, P1im, P2re, P2im;  // complex roots
  Real48 b, wfree;                // damping and free angular frequency of complex roots

  // Steady state. Section a-b is R2 in parallel with jwL; the input impedance adds R1 and
  // the capacitor's -jXc. The suffix pr marks a forced value.
  Real48 R2wL, Z2LRe, Z2LIm;
  Phasor Z2L, Zab;
  Real48 ZabRe, ZabIm, Xc, ZvxRe, ZvxIm;
  Phasor Zvx;
  Phasor I1pr, Ucpr, Ulpr, I2pr, I3pr;

  // Values just after switching, and the forced current in R2 found as I1pr - I3pr.
  Real48 i2_0, ul_0, i1_0;
  Real48 I2fRe, I2fIm;
  Phasor I2f;

  // Real roots: the constants of A1*e^(P1*t) + A2*e^(P2*t) for the inductor current (L) and
  // the capacitor voltage (C), from the values at t = 0 of the forced terms.
  Real48 i3pr_0, P1L, P2L, ulpr_0, A2L, A1L;
  Real48 ucpr_0, P1C, P2C, i1pr_0, A2C, A1C, i1A1, i1A2;

  // Complex roots: the phase equation eqLeft = eqDamp + eqCtg*ctg(fi), its angle fi (in
  // radians) and amplitude, and the free response of the derivative as a phasor.
  Real48 eqDamp, eqCtg, eqLeft;
  Real48 fiL, Afree, UlFreeSin, UlFreeCos, UlfMag, UlFreeRe, UlFreeIm;
  Phasor UlFree;
  Real48 fiC, Bfree, I1FreeSin, I1FreeCos, I1fMag, I1FreeRe, I1FreeIm;
  Phasor I1Free;
  Real48 I2FreeRe, I2FreeIm;
  Phasor I2Free;
};

}  // namespace toe
