// The scheme that the inductor and the capacitor share on the complex-root path. A free
// response M*e^(-b*t)*sin(wfree*t + fi) must cancel the forced value at t = 0, so
// M*sin(fi) = -forced(0); dividing the derivative condition by that gives the phase equation
//   eqLeft = eqDamp + eqCtg*ctg(fi),
// solved for fi without quadrant correction: the sign of M takes the place of a half-turn.
#pragma once

#include <string_view>

#include "circuit/circuit_state.h"

namespace toe {

// "eqLeft=eqDamp+eqCtg*ctg(fi)", each number as 8:3.
void writePhaseEquation(const CircuitState& s);

// Stores fi (radians) and the amplitude M = -forcedAtZero / sin(fi), and writes the angle
// line: "Угол fi=" fi in degrees, then `amplitudeLabel` and M. The angle is on the screen
// before M is computed, so a zero fi stops the run with the line left open.
void solvePhaseEquation(const CircuitState& s, const Real48& forcedAtZero, Real48& fi,
                        Real48& amplitude, std::string_view amplitudeLabel);

// The free response of the derivative, e^(-b*t)*(sinFactor*sin(wfree*t + fi) +
// cosFactor*cos(wfree*t + fi)), as the sum of two phasors at fi and at fi + 90 degrees.
void addFreeTerms(const Real48& sinFactor, const Real48& cosFactor, const Real48& fi, Real48& re,
                  Real48& im, Phasor& sum);

// "label" M 10:4 "*e(-bt)sin(wt+" fi 6:2 ")+" forced magnitude 8:3 "*sin(wt+" angle 8:3 ")"
void writeFreeResponseLine(std::string_view label, const Real48& amplitude, const Real48& fi,
                           const Phasor& forced);

// "label" M 8:3 "*e(-bt)*sin(wt+" theta 6:2 ")+" forced magnitude 8:3 "*sin(wt+" angle 8:3 ")"
void writeDampedLine(std::string_view label, const Phasor& free, Ext forcedMag, Ext forcedDeg);

}  // namespace toe
