#include "transient_complex/phase_equation.h"

#include "report/text_output.h"

namespace toe {

void writePhaseEquation(const CircuitState& s) {
  writeReal(s.eqLeft, 8, 3);
  writeChar('=');
  writeReal(s.eqDamp, 8, 3);
  writeChar('+');
  writeReal(s.eqCtg, 8, 3);
  writeText("*ctg(fi)");
  writeLineEnd();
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

void addFreeTerms(const Real48& sinFactor, const Real48& cosFactor, const Real48& fi,
                  Real48& re, Real48& im, Phasor& sum) {
  re = sinFactor * cos(fi) + cosFactor * cos((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  im = sinFactor * sin(fi) + cosFactor * sin((fi * RAD_TO_DEG + 90) * DEG_TO_RAD);
  toPolar(sum, re, im);
}

void writeFreeResponseLine(std::string_view label, const Real48& amplitude, const Real48& fi,
                           const Phasor& forced) {
  writeText(label);
  writeReal(amplitude, 10, 4);
  writeText("*e(-bt)sin(wt+");
  writeReal(fi * RAD_TO_DEG, 6, 2);
  writeText(")+");
  writeReal(forced.mag, 8, 3);
  writeText("*sin(wt+");
  writeReal(forced.deg, 8, 3);
  writeChar(')');
  writeLineEnd();
}

void writeDampedLine(std::string_view label, const Phasor& free, Ext forcedMag, Ext forcedDeg) {
  writeText(label);
  writeReal(free.mag, 8, 3);
  writeText("*e(-bt)*sin(wt+");
  writeReal(free.deg, 6, 2);
  writeText(")+");
  writeReal(forcedMag, 8, 3);
  writeText("*sin(wt+");
  writeReal(forcedDeg, 8, 3);
  writeChar(')');
  writeLineEnd();
}

}  // namespace toe
