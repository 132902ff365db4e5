#include "transient_complex/phase_equation.h"

#include "report/run_context.h"

namespace toe {
namespace {

// "eqLeft=eqDamp+eqCtg*ctg(fi)", each number as 8:3.
void writePhaseEquation(RunContext& run, const CircuitState& s) {
  run.writeNumberLine("",
                      {{s.eqLeft, 8, 3, "="}, {s.eqDamp, 8, 3, "+"}, {s.eqCtg, 8, 3, "*ctg(fi)"}});
}

// The free response of the derivative, e^(-b*t)*(sinFactor*sin(wfree*t + fi) +
// cosFactor*cos(wfree*t + fi)), as the sum of two phasors at fi and at fi + 90 degrees.
void addFreeTerms(const Real48& sinFactor, const Real48& cosFactor, const Real48& fi, Real48& re,
                  Real48& im, Phasor& sum) {
  re = sinFactor * cos(fi) + cosFactor * cos((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  im = sinFactor * sin(fi) + cosFactor * sin((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  toPolar(sum, re, im);
}

// "label" M 10:4 "*e(-bt)sin(wt+" fi 6:2 ")+" forced magnitude 8:3 "*sin(wt+" angle 8:3 ")"
void writeFreeResponseLine(RunContext& run, std::string_view label, const Real48& amplitude,
                           const Real48& fi, const Phasor& forced) {
  run.writeNumberLine(label, {{amplitude, 10, 4, "*e(-bt)sin(wt+"},
                              {fi * RAD_TO_DEG, 6, 2, ")+"},
                              {forced.mag, 8, 3, "*sin(wt+"},
                              {forced.deg, 8, 3, ")"}});
}

}  // namespace

void solvePhaseEquation(RunContext& run, const CircuitState& s, const Real48& forcedAtZero,
                        Real48& fi, Real48& amplitude, std::string_view amplitudeLabel) {
  fi = atan(s.eqCtg / (s.eqLeft - s.eqDamp));
  run.writeText("Угол fi=");
  run.writeReal(fi * RAD_TO_DEG, 6, 2);
  amplitude = (-forcedAtZero) / sin(fi);
  run.writeText(amplitudeLabel);
  run.writeReal(amplitude, 10, 4);
  run.writeLineEnd();
}

void writeDampedLine(RunContext& run, std::string_view label, const Phasor& free, Ext forcedMag,
                     Ext forcedDeg) {
  run.writeNumberLine(label, {{free.mag, 8, 3, "*e(-bt)*sin(wt+"},
                              {free.deg, 6, 2, ")+"},
                              {forcedMag, 8, 3, "*sin(wt+"},
                              {forcedDeg, 8, 3, ")"}});
}

void reportOscillatingElement(RunContext& run, CircuitState& s, const OscillatingElement& e,
                              std::string_view amplitudeLabel, std::string_view label,
                              std::string_view derivativeLabel) {
  // (y(0) - ypr(0)) / (-xpr(0)) = -E*b + E*wfree*ctg(fi); a zero source stops the run at this
  // division, before the equation is printed.
  e.forcedAtZero = e.forced.mag * sin(e.forced.deg * DEG_TO_RAD);
  s.eqDamp = (-e.element) * s.b;
  s.eqCtg = e.element * s.wfree;
  e.forcedDerivativeAtZero = e.element * w * e.forced.mag * cos(e.forced.deg * DEG_TO_RAD);
  s.eqLeft = (e.derivativeAtZero - e.forcedDerivativeAtZero) / (-e.forcedAtZero);
  writePhaseEquation(run, s);
  solvePhaseEquation(run, s, e.forcedAtZero, e.fi, e.amplitude, amplitudeLabel);
  writeFreeResponseLine(run, label, e.amplitude, e.fi, e.forced);

  // y = E*dx/dt: the damping gives the sine term, the oscillation the cosine term.
  e.freeSin = e.amplitude * (-1) * e.element * s.b;
  e.freeCos = e.amplitude * e.element * s.wfree;
  e.derivativeForcedMag = e.element * w * e.forced.mag;
  addFreeTerms(e.freeSin, e.freeCos, e.fi, e.freeRe, e.freeIm, e.free);
  writeDampedLine(run, derivativeLabel, e.free, e.derivativeForcedMag, e.forced.deg + 90);
}

}  // namespace toe
