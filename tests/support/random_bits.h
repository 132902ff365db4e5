// Random draws for operands and arguments, from a fixed seed, so that a failure is found again
// with the same draws.
#pragma once

#include <cstdint>
#include <random>

namespace toe::testing {

class RandomBits {
 public:
  explicit RandomBits(std::uint64_t seed) : random_(seed) {}

  std::uint64_t bits() { return random_(); }
  // A whole number from `low` to `high`, both included.
  int between(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool oneIn(int n) { return random_() % static_cast<std::uint64_t>(n) == 0; }

 private:
  std::mt19937_64 random_;
};

}  // namespace toe::testing
