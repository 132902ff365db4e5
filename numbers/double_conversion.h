// Between the extended format and IEEE double, by their fields alone, so that the conversions
// take no library's word for a last bit.
#pragma once

#include "numbers/extended.h"

namespace toe {

// x exactly: every double, denormals included, is an extended value. An infinity stays one;
// a NaN becomes the default NaN.
Ext extendedOf(double x);

// x rounded to the nearest double, a tie to the even one; too large a magnitude gives an
// infinity, one below the denormals' half unit gives a zero of x's sign.
double nearestDouble(Ext x);

}  // namespace toe
