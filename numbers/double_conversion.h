// Between the extended format and IEEE double, by their fields alone, so that the conversions
// take no library's word for a last bit.
#pragma once

#include <cstdint>

#include "numbers/extended.h"

namespace toe {

// A double's 64 bits as an integer and back (what std::bit_cast does, which not every C++
// library has yet).
std::uint64_t bitsOfDouble(double x);
double doubleWithBits(std::uint64_t bits);

// x exactly: every double, denormals included, is an extended value. An infinity stays one;
// a NaN becomes the default NaN.
Ext extendedOf(double x);

// x rounded to the nearest double, a tie to the even one; too large a magnitude gives an
// infinity, one below the denormals' half unit gives a zero of x's sign.
double nearestDouble(Ext x);

}  // namespace toe
