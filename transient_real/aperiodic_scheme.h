// The scheme that the inductor and the capacitor share on the real-root path. The element's
// own quantity x (the inductor current i3, the capacitor voltage uc) is
//   x(t) = A1*e^(P1*t) + A2*e^(P2*t) + Xm*sin(wt + psi),   x(0) = 0,
// and the quantity of its derivative, y = E*dx/dt (ul = L*di3/dt, i1 = C*duc/dt), has a known
// value y(0). So, with E the element's L or C,
//   A1 + A2 + xpr(0) = 0,   P1*E*A1 + P2*E*A2 + ypr(0) = y(0).
#pragma once

#include <string_view>

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// The fields of one element: what the scheme reads and what it stores.
struct AperiodicElement {
  const Real48& element;           // E: L or C
  const Phasor& forced;            // the forced value of x: I3pr or Ucpr
  const Real48& derivativeAtZero;  // y(0): ul(0) or i1(0)
  Real48& forcedAtZero;            // xpr(0): i3pr_0 or ucpr_0
  Real48& P1E;                     // P1*E
  Real48& P2E;                     // P2*E
  Real48& forcedDerivativeAtZero;  // ypr(0): ulpr_0 or i1pr_0
  Real48& A2;
  Real48& A1;
};

// Prints "A1=" and "A2=", each as 9:3, storing the forced values at t = 0, the roots times E
// and the constants A2 and A1. Equal roots stop the run at the division for A2: there is no
// separate formula for a double root.
void solveAperiodicConstants(RunContext& run, const CircuitState& s, const AperiodicElement& e);

// The two time functions, each number as 9:3:
//   label A1*ep1t+ A2*ep2t+ Xm*sin(wt+ psi)
//   derivativeLabel P1E*A1*ep1t+ P2E*A2*ep2t+ Xm*E*w*sin(wt+ psi+90)
// The coefficients of the derivative are printed unrounded, so a negative root times a zero
// constant shows "-0.000".
void writeAperiodicFunctions(RunContext& run, const AperiodicElement& e, std::string_view label,
                             std::string_view derivativeLabel);

}  // namespace toe
