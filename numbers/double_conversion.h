// Between the extended format and IEEE double, by their fields alone, so that the conversions
// take no library's word for a last bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "numbers/extended.h"

namespace toe {

// A double's 64 bits as an integer and back (what std::bit_cast does, which not every C++
// library has yet: emscripten's has not). Inline, since the sines and the table's cells take
// them in their inner steps.
inline std::uint64_t bitsOfDouble(double x) {
  static_assert(sizeof(double) == sizeof(std::uint64_t));
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline double doubleWithBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// x exactly: every double, denormals included, is an extended value. An infinity stays one;
// a NaN becomes the default NaN.
Ext extendedOf(double x);

// x rounded to the nearest double, a tie to the even one; too large a magnitude gives an
// infinity, one below the denormals' half unit gives a zero of x's sign.
double nearestDouble(Ext x);

}  // namespace toe
