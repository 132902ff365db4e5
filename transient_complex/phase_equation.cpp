#include "transient_complex/phase_equation.h"

#include "report/text_output.h"

namespace toe {

void writePhaseEquation(const CircuitState& s) {
  writeNumberLine("", {{s.eqLeft, 8, 3, "="}, {s.eqDamp, 8, 3, "+"}, {s.eqCtg, 8, 3, "*ctg(fi)"}});
}

void solvePhaseEquation(const CircuitState& s, const Real48& forcedAtZero, Real48& fi,
                        Real48& amplitude, std::string_view amplitudeLabel) {
  fi = atan(s.eqCtg / (s.eqLeft - s.eqDamp));
  writeText("Угол fi=");
  writeReal(fi * RAD_TO_DEG, 6, 2);
  amplitude = (-forcedAtZero) / sin(fi);
  writeText(amplitudeLabel);
  writeReal(amplitude, 10, 4);
  writeLineEnd();
}

void addFreeTerms(const Real48& sinFactor, const Real48& cosFactor, const Real48& fi, Real48& re,
                  Real48& im, Phasor& sum) {
  re = sinFactor * cos(fi) + cosFactor * cos((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  im = sinFactor * sin(fi) + cosFactor * sin((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  toPolar(sum, re, im);
}

void writeFreeResponseLine(std::string_view label, const Real48& amplitude, const Real48& fi,
                           const Phasor& forced) {
  writeNumberLine(label, {{amplitude, 10, 4, "*e(-bt)sin(wt+"},
                          {fi * RAD_TO_DEG, 6, 2, ")+"},
                          {forced.mag, 8, 3, "*sin(wt+"},
                          {forced.deg, 8, 3, ")"}});
}

void writeDampedLine(std::string_view label, const Phasor& free, Ext forcedMag, Ext forcedDeg) {
  writeNumberLine(label, {{free.mag, 8, 3, "*e(-bt)*sin(wt+"},
                          {free.deg, 6, 2, ")+"},
                          {forcedMag, 8, 3, "*sin(wt+"},
                          {forcedDeg, 8, 3, ")"}});
}

}  // namespace toe
