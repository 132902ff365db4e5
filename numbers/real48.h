// The 6-byte real in which every quantity of the run is stored: a sign, an 8-bit exponent
// and a 39-bit fraction with a hidden leading 1 (40 significant bits, about 12 digits).
// Storing is the only place where a value is rounded; loading is exact.
#pragma once

#include <array>
#include <cstdint>

#include "numbers/extended.h"

namespace toe {

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  // A new field holds zero, which is six zero bytes.
  constexpr Real48() = default;

  // The store rule: values below 2^-128 in magnitude become zero (no rounding first);
  // otherwise the leading 40 bits are kept and the 41st alone rounds them, away from zero
  // on a tie; a result of 2^127 or more stops the run with the overflow stop.
  static Real48 store(Ext x);
  static constexpr Real48 fromBytes(const Bytes& bytes) { return Real48(bytes); }

  Real48& operator=(Ext x) { return *this = store(x); }

  // Loading is exact; a stored zero loads as +0.
  Ext load() const;
  operator Ext() const { return load(); }
  // Also exact: 40 significant bits and powers of two from -128 to 126 fit a double. For
  // work that needs the stored values but not the extended format, such as a graph's samples.
  double toDouble() const;

  constexpr const Bytes& bytes() const { return bytes_; }

 private:
  explicit constexpr Real48(const Bytes& bytes) : bytes_(bytes) {}

  // Byte 0 is the biased exponent, bytes 1 to 5 the fraction from its least significant
  // bit up, and the top bit of byte 5 the sign.
  Bytes bytes_{};
};

}  // namespace toe
