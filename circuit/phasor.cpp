/*
 * Converts between rectangular parts and magnitude with degrees; arctan alone cannot tell opposite
 * quadrants apart: re = -1, im = 1 gives -45, then 135.
 */
#include "circuit/phasor.h"

namespace toe {

void toPolar(Phasor& result, const Real48& re, const Real48& im) {
  result.mag = sqrt(re * re + im * im);
  result.deg = atan(im / re);  // radians, for the moment
  result.deg = result.deg * RAD_TO_DEG;
  if (re < 0) result.deg = result.deg + 180;
}

Ext phasorRe(const Phasor& x) { return x.mag * cos(x.deg * DEG_TO_RAD); }

Ext phasorIm(const Phasor& x) { return x.mag * sin(x.deg * DEG_TO_RAD); }

}  // namespace toe
