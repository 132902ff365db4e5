// The decimal digits of a number below 10^4, 10^8 or 10^16, all four, eight or sixteen of them
// with leading zeros, by multiplications alone and lookups of two digits at a time: the inner
// step of the fast conversions to decimal text; and how many digits a number has.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace toe {

inline constexpr std::uint64_t TEN_TO_THE_16 = 10'000'000'000'000'000u;

namespace detail {

// "00" to "99".
inline constexpr std::array<char, 200> DIGIT_PAIRS = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// One copy of the pair, as two bytes at once.
inline void writeTwoDigits(std::size_t value, char* out) {
  std::memcpy(out, DIGIT_PAIRS.data() + 2 * value, 2);
}

}  // namespace detail

// value < 10^4 as four digits: value / 100 in fixed point with 32 fraction bits, 2^32 / 100
// rounded up, whose whole part is the first two digits and whose fraction times 100 brings up
// the other two (exact for every such value, as a test checks them all).
inline void writeFourDigits(std::uint32_t value, char* out) {
  constexpr std::uint64_t FRACTION = (std::uint64_t{1} << 32) - 1;
  std::uint64_t fixed = std::uint64_t{value} * 42'949'673u;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 32), out);
  fixed = (fixed & FRACTION) * 100;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 32), out + 2);
}

// value < 10^8 as eight digits: value / 10^6 in fixed point with 48 fraction bits, 2^48 / 10^6
// rounded up (exact for every such value, as a test checks them all), whose whole part is the
// first two digits; each multiplication of the fraction by 100 brings the next two up. The
// four steps are written out, which a loop the compiler keeps would cost as much again.
inline void writeEightDigits(std::uint32_t value, char* out) {
  constexpr std::uint64_t FRACTION = (std::uint64_t{1} << 48) - 1;
  std::uint64_t fixed = std::uint64_t{value} * 281'474'977u;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 48), out);
  fixed = (fixed & FRACTION) * 100;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 48), out + 2);
  fixed = (fixed & FRACTION) * 100;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 48), out + 4);
  fixed = (fixed & FRACTION) * 100;
  detail::writeTwoDigits(static_cast<std::size_t>(fixed >> 48), out + 6);
}

// How many decimal digits `value` has, one for zero: from its bit length, floor(bits * log10(2))
// or one more, 1233 / 4096 being log10(2) closely enough for 64 bits.
constexpr int digitCount(std::uint64_t value) {
  constexpr std::array<std::uint64_t, 20> POWERS_OF_10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  const int bits = 64 - std::countl_zero(value | 1);
  const int estimate = (bits * 1233) >> 12;
  return estimate + ((value | 1) < POWERS_OF_10[static_cast<std::size_t>(estimate)] ? 0 : 1);
}

// value < 10^16 as sixteen digits, most significant first, into out[0..15].
inline void writeSixteenDigits(std::uint64_t value, char* out) {
  writeEightDigits(static_cast<std::uint32_t>(value / 100'000'000), out);
  writeEightDigits(static_cast<std::uint32_t>(value % 100'000'000), out + 8);
}

}  // namespace toe
