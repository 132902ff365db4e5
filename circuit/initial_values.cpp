/*
 * Evaluates formulas for the instant of switching and returns them unstored; initialVoltageAb
 * reads i2_0, so that field must be filled first.
 */
#include "circuit/initial_values.h"

namespace toe {

Ext initialSourceCurrent(const CircuitState& s) {
  return (s.A * sin(s.B * DEG_TO_RAD)) / (s.R1 + s.R2);
}

Ext initialVoltageAb(const CircuitState& s) { return s.i2_0 * s.R2; }

void computeForcedCurrentI2(CircuitState& s) {
  s.I2fRe = phasorRe(s.I1pr) - phasorRe(s.I3pr);
  s.I2fIm = phasorIm(s.I1pr) - phasorIm(s.I3pr);
  toPolar(s.I2f, s.I2fRe, s.I2fIm);
}

}  // namespace toe
