// The scheme that the inductor and the capacitor share on the complex-root path. A free
// response M*e^(-b*t)*sin(wfree*t + fi) must cancel the forced value at t = 0, so
// M*sin(fi) = -forced(0); dividing the derivative condition by that gives the phase equation
//   eqLeft = eqDamp + eqCtg*ctg(fi),
// solved for fi without quadrant correction: the sign of M takes the place of a half-turn.
#pragma once

#include <string_view>

#include "circuit/circuit_state.h"
#include "report/run_context.h"

namespace toe {

// The fields of one element: what the scheme reads and what it stores. x is the element's own
// quantity (i3, uc), y = E*dx/dt the quantity of its derivative (ul, i1).
struct OscillatingElement {
  const Real48& element;           // E: L or C
  const Phasor& forced;            // the forced value of x: I3pr or Ucpr
  const Real48& derivativeAtZero;  // y(0): ul(0) or i1(0)
  Real48& forcedAtZero;            // xpr(0): i3pr_0 or ucpr_0
  Real48& forcedDerivativeAtZero;  // ypr(0): ulpr_0 or i1pr_0
  Real48& fi;                      // fiL or fiC, in radians
  Real48& amplitude;               // Afree or Bfree
  Real48& freeSin;                 // the free derivative's sine factor: -amplitude*E*b
  Real48& freeCos;                 // and its cosine factor: amplitude*E*wfree
  Real48& derivativeForcedMag;     // E*w*Xm
  Real48& freeRe;                  // the free derivative as a phasor, its rectangular parts
  Real48& freeIm;
  Phasor& free;  // and the phasor itself
};

// Prints the element's part of its section after its initial values: the equation, the angle
// line, "label" x(t) and "derivativeLabel" y(t), storing the forced values at t = 0, the
// phase equation, fi, the amplitude and the free derivative.
void reportOscillatingElement(RunContext& run, CircuitState& s, const OscillatingElement& e,
                              std::string_view amplitudeLabel, std::string_view label,
                              std::string_view derivativeLabel);

// Prints the angle line, "Угол fi=" fi in degrees, then `amplitudeLabel` and M, storing fi
// (radians) and the amplitude M = -forcedAtZero / sin(fi). The angle is on the screen before
// M is computed, so a zero fi stops the run with the line left open.
void solvePhaseEquation(RunContext& run, const CircuitState& s, const Real48& forcedAtZero,
                        Real48& fi, Real48& amplitude, std::string_view amplitudeLabel);

// "label" M 8:3 "*e(-bt)*sin(wt+" theta 6:2 ")+" forced magnitude 8:3 "*sin(wt+" angle 8:3 ")"
void writeDampedLine(RunContext& run, std::string_view label, const Phasor& free, Ext forcedMag,
                     Ext forcedDeg);

}  // namespace toe
