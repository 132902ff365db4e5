// Complex amplitudes. A sinusoid m*sin(wt + psi) is held as its peak amplitude m and its
// initial phase psi in degrees, and an impedance as its modulus and angle; angles are never
// reduced to a standard range.
#pragma once

#include "numbers/extended.h"
#include "numbers/real48.h"

namespace toe {

struct Phasor {
  Real48 mag;  // peak amplitude, or modulus of an impedance
  Real48 deg;  // angle in degrees
};

// The source's angular frequency in rad/s: exactly 314, not 100*pi. The graphs' doubles take
// the same whole number.
inline constexpr int SOURCE_OMEGA = 314;
inline constexpr Ext w = SOURCE_OMEGA;
// The extended values nearest to 180/pi (57.2957795130823208767...) and pi/180
// (0.0174532925199432957691...), as their fields: sign, biased exponent, significand.
inline constexpr Ext RAD_TO_DEG = Ext::fromFields(false, 0x4004, 0xe52ee0d31e0fbdc3);
inline constexpr Ext DEG_TO_RAD = Ext::fromFields(false, 0x3ff9, 0x8efa351294e9c8ae);

// Fills `result` from rectangular parts in four stores: the magnitude; the angle in
// radians, arctan(im / re); that angle in degrees; and, for a negative real part, a
// half-turn added, so the angle lies in -90..90 for re > 0 and 90..270 for re < 0.
// A zero real part stops the run at the division.
void toPolar(Phasor& result, const Real48& re, const Real48& im);

// The rectangular parts of a stored phasor, in extended precision for the caller's formula.
Ext phasorRe(const Phasor& x);
Ext phasorIm(const Phasor& x);

}  // namespace toe
