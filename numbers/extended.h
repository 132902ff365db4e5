// The working precision of every formula: the 80-bit extended format, computed by the program
// itself in integers, so that every machine gives the same bits. Each operation is checked
// where it happens: an operation whose result is not a finite number stops the run right
// there, so no later operation and none of its output takes place.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

namespace toe {

// A value of the x87 double-extended format: a sign, a 15-bit biased exponent and a 64-bit
// significand whose top bit is the integer bit, written out rather than hidden. Exponent 0 holds
// zero and the denormals (value significand * 2^(1 - 16383 - 63)); exponent 0x7FFF the
// infinities and NaNs. Every bit pattern is a value of the type, as it is of the hardware's.
class Ext {
 public:
  static constexpr int EXPONENT_BIAS = 16383;
  static constexpr std::uint16_t MAX_EXPONENT = 0x7FFF;  // infinities and NaNs
  static constexpr std::uint64_t INTEGER_BIT = std::uint64_t{1} << 63;

  // Implicit, so that constants such as 2, 4 and 314 stand in formulas as they are written.
  // Every integer of up to 64 bits is exact.
  template <std::integral Integer>
  requires(!std::same_as<Integer, bool>) constexpr Ext(Integer value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return;
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    signAndExponent_ =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (EXPONENT_BIAS + 63 - shift));
  }

  // The value with these fields, bit for bit.
  static constexpr Ext fromFields(bool negative, std::uint16_t biasedExponent,
                                  std::uint64_t significand) {
    Ext x(0);
    x.significand_ = significand;
    x.signAndExponent_ =
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & MAX_EXPONENT));
    return x;
  }

  constexpr bool negative() const { return (signAndExponent_ >> 15) != 0; }
  constexpr std::uint16_t biasedExponent() const { return signAndExponent_ & MAX_EXPONENT; }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }
  constexpr bool isInfinity() const {
    return biasedExponent() == MAX_EXPONENT && significand_ == INTEGER_BIT;
  }
  // The NaNs, and the patterns that the x87 unit refuses as operands (an exponent other than
  // 0 with the integer bit clear): every operation on them is invalid.
  constexpr bool isNaN() const {
    return (biasedExponent() == MAX_EXPONENT && significand_ != INTEGER_BIT) ||
           (biasedExponent() != 0 && (significand_ & INTEGER_BIT) == 0);
  }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// The order of the magnitudes of two numbers (neither a NaN): the exponent, a denormal's being
// that of the smallest normals, then the significand.
constexpr std::strong_ordering compareMagnitudes(Ext a, Ext b) {
  auto exponent = [](Ext x) -> int { return x.biasedExponent() == 0 ? 1 : x.biasedExponent(); };
  // Compared field by field: emscripten's C++ library has no three-way comparison of pairs.
  if (exponent(a) != exponent(b)) return exponent(a) <=> exponent(b);
  return a.significand() <=> b.significand();
}

constexpr std::partial_ordering operator<=>(Ext a, Ext b) {
  if (a.isNaN() || b.isNaN()) return std::partial_ordering::unordered;
  if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
  if (a.negative() != b.negative()) {
    return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  const std::strong_ordering magnitudes = compareMagnitudes(a, b);
  return a.negative() ? 0 <=> magnitudes : magnitudes <=> 0;
}
constexpr bool operator==(Ext a, Ext b) { return (a <=> b) == 0; }

// Free functions rather than members, so that stored fields (which convert to Ext) take
// part in formulas directly.
Ext operator+(Ext a, Ext b);
Ext operator-(Ext a, Ext b);
Ext operator*(Ext a, Ext b);
// A zero divisor is a division by zero, or an invalid operation when the dividend is zero too.
Ext operator/(Ext a, Ext b);
Ext operator-(Ext a);

// The square root of a negative number is an invalid operation.
Ext sqrt(Ext x);
Ext sin(Ext radians);
Ext cos(Ext radians);
Ext atan(Ext x);
Ext abs(Ext x);

}  // namespace toe
