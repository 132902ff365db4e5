// The digits by multiplication, and their count, against the C library's printing of the same
// numbers.
#include "numbers/detail/sixteen_digits.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>

namespace toe {
namespace {

std::string sixteen(std::uint64_t value) {
  char out[16];
  writeSixteenDigits(value, out);
  return std::string(out, 16);
}

std::string printed(std::uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%016" PRIu64, value);
  return text;
}

TEST(SixteenDigits, EveryEightDigitHalfIsWritten) {
  // All 10^8 values of the lower half, the upper one zero, then a sample of the upper half.
  for (std::uint64_t value = 0; value < 100'000'000; value += 1) {
    char out[16];
    writeSixteenDigits(value, out);
    std::uint64_t back = 0;
    for (const char digit : out) back = back * 10 + static_cast<std::uint64_t>(digit - '0');
    ASSERT_EQ(back, value);
  }
  std::mt19937_64 random(16);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t value = random() % TEN_TO_THE_16;
    ASSERT_EQ(sixteen(value), printed(value));
  }
}

TEST(SixteenDigits, EveryFourDigitValueIsWritten) {
  for (std::uint32_t value = 0; value < 10'000; ++value) {
    char out[4];
    writeFourDigits(value, out);
    ASSERT_EQ(std::string(out, 4), printed(value).substr(12)) << value;
  }
}

TEST(SixteenDigits, TheEdgesAreWritten) {
  for (const std::uint64_t value :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{99'999'999}, std::uint64_t{100'000'000},
        std::uint64_t{1'000'000'000'000'000}, TEN_TO_THE_16 - 1}) {
    EXPECT_EQ(sixteen(value), printed(value));
  }
}

// At each power of ten and one below it, where the estimate from the bit length is one off
// at most, against the length of the C library's text; and zero, which has one digit.
TEST(DigitCount, EachPowerOfTenAndTheNumberBelowIt) {
  EXPECT_EQ(digitCount(0), 1);
  EXPECT_EQ(digitCount(UINT64_MAX), 20);
  std::uint64_t power = 1;
  for (int exponent = 0; exponent <= 19; ++exponent, power *= 10) {
    for (const std::uint64_t value : {power - 1, power, power + 1}) {
      if (value == 0) continue;
      char text[32];
      const int length = std::snprintf(text, sizeof text, "%" PRIu64, value);
      EXPECT_EQ(digitCount(value), length) << value;
    }
  }
}

}  // namespace
}  // namespace toe
