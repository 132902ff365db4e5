// The powers of five that fit in 64 bits, 5^0 to 5^27: the exact decimal conversions multiply
// or divide a binary significand by them, since 10^k = 5^k * 2^k and the 2^k is a shift.
#pragma once

#include <array>
#include <cstdint>

namespace toe {

inline constexpr int LARGEST_POWER_OF_5 = 27;  // 5^27 < 2^63 < 5^28

inline constexpr std::array<std::uint64_t, LARGEST_POWER_OF_5 + 1> POWERS_OF_5 = [] {
  std::array<std::uint64_t, LARGEST_POWER_OF_5 + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

}  // namespace toe
