// Sine, cosine and arctangent carried with 320 bits: Ziv's second step, for the rare result that
// the 128-bit evaluation leaves too near the half-way point between two extended values to
// round safely. Slow beside the first step, and as rare as one argument in 2^39. The hardest
// cases of the extended format lie far closer to a half-way point than 128 bits can see but
// far from what 320 bits can (a value's distance from one is bounded by about twice the
// format's precision), so this result is the correctly rounded one.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/extended.h"

namespace toe::detail {

// The argument of sine and cosine as the reduction leaves it: |x| itself when small enough,
// else the fraction of |x| * 2/pi beyond the nearest whole quadrant, 384 bits from 2^-1 down,
// its magnitude and sign (negative when the quadrant above is the nearer one).
struct PreciseReduction {
  bool byQuadrants = false;
  Ext magnitude{0};  // when not byQuadrants
  std::array<std::uint64_t, 6> fraction{};
  bool negative = false;
  int quadrant = 0;  // how many quarter turns, 0 to 3, the sine is moved by
};

// sin(r + quadrant * pi/2), correctly rounded, with the sign of `negative` applied on top.
Ext preciseSineInQuadrant(const PreciseReduction& reduced, bool negative);
// atan(x) for a finite, nonzero, positive x, correctly rounded.
Ext preciseArctangent(Ext x);

// The three functions by their second step alone, whatever the first would have found (they
// live beside the first step, which they share the reduction with): what the second step is
// tested by over the whole domain.
Ext sinSecondStep(Ext x);
Ext cosSecondStep(Ext x);
Ext atanSecondStep(Ext x);

}  // namespace toe::detail
