/*
 * Subtracts two phasors part by part; toPolar then reads the differences as stored in Real48.
 */
#include "circuit/forced_current_i2.h"

namespace toe {

void computeForcedCurrentI2(CircuitState& s) {
  s.I2fRe = phasorRe(s.I1pr) - phasorRe(s.I3pr);
  s.I2fIm = phasorIm(s.I1pr) - phasorIm(s.I3pr);
  toPolar(s.I2f, s.I2fRe, s.I2fIm);
}

}  // namespace toe
