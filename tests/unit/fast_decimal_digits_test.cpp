// The 128-bit route to the decimal digits against the exact wide-integer conversion: on every
// value it takes, the same digits and exponent, and it takes every value of its range.
#include "numbers/detail/fast_decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "numbers/decimal_digits.h"
#include "numbers/extended.h"

namespace toe {
namespace {

// The value significand * 2^binaryExponent, the significand's top bit set.
Ext valueOf(std::uint64_t significand, int binaryExponent) {
  return Ext::fromFields(
      false, static_cast<std::uint16_t>(Ext::EXPONENT_BIAS + 63 + binaryExponent), significand);
}

std::string shown(const DecimalDigits& d) {
  return std::string(d.digits.begin(), d.digits.end()) + "e" + std::to_string(d.exponent);
}

// Whether the value lies where the fast route must answer: from 2^-26 (about 1.5e-8) up to
// below 2^127.
bool withinRange(int binaryExponent) {
  return binaryExponent >= -26 - 63 && binaryExponent < 127 - 63;
}

// Compares the two routes on integer * 2^power (integer not 0); a failure when the fast one
// took it and differs, or left it although it lies within its range.
::testing::AssertionResult agrees(std::uint64_t integer, int power) {
  // The integer's top bit moved to bit 63, the power moved with it.
  const int normalizing = std::countl_zero(integer);
  const std::uint64_t significand = integer << normalizing;
  const int binaryExponent = power - normalizing;
  const Ext x = valueOf(significand, binaryExponent);
  const std::optional<DecimalDigits> fast = fastDecimalDigits(x);
  const auto where = [&] {
    return std::to_string(significand) + " * 2^" + std::to_string(binaryExponent);
  };
  if (!fast) {
    if (withinRange(binaryExponent)) return ::testing::AssertionFailure() << where() << " left";
    return ::testing::AssertionSuccess();
  }
  const DecimalDigits exact = exactDecimalDigits(x);
  if (fast->zero != exact.zero || fast->digits != exact.digits ||
      fast->exponent != exact.exponent) {
    return ::testing::AssertionFailure()
           << where() << ": " << shown(*fast) << " instead of " << shown(exact);
  }
  return ::testing::AssertionSuccess();
}

TEST(FastDecimalDigits, MillionsOfValuesAgreeWithTheExactConversion) {
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<int> exponent(-45 - 63, 140 - 63);
  for (int i = 0; i < 4'000'000; ++i) {
    std::uint64_t significand = random() | Ext::INTEGER_BIT;
    // Every other one a double's 53 bits, as the graphs and the table give them, with trailing
    // zeros to strip.
    if (i % 2 == 1) significand &= ~std::uint64_t{0x7FF};
    ASSERT_TRUE(agrees(significand, exponent(random)));
  }
}

TEST(FastDecimalDigits, TiesCarriesAndTheEdgesAgree) {
  const std::uint64_t all = ~std::uint64_t{0};
  const struct {
    const char* reason;
    std::uint64_t integer;  // the value is integer * 2^power
    int power;
  } cases[] = {
      {"a 19-digit integer ending in 5: a tie, to the even 4", 1'000'000'000'000'000'045u, 0},
      {"a 19-digit integer ending in 5: a tie, to the even 6", 1'000'000'000'000'000'055u, 0},
      {"one above the tie", 1'000'000'000'000'000'056u, 0},
      {"18 digits and a half: a tie", 2 * 123'456'789'012'345'678u + 1, -1},
      {"18 digits and a half, the 9 odd: up", 2 * 123'456'789'012'345'679u + 1, -1},
      {"all nines and a half: up to the next power of ten", 2 * 999'999'999'999'999'999u + 1, -1},
      {"19 nines: a tie up through every nine", 9'999'999'999'999'999'995u, 0},
      {"19 nines and a 4: down", 9'999'999'999'999'999'994u, 0},
      {"a power of ten", 1'000'000'000'000'000'000u, 0},
      {"10^27, the most fives a product holds", 7'450'580'596'923'828'125u, 27},
      {"the largest significand, the top of the range", all, 127 - 64},
      {"the largest significand, beyond the range", all, 128 - 64},
      {"the smallest value of the range", 1, -26},
      {"below the range", 1, -40},
  };
  for (const auto& c : cases) EXPECT_TRUE(agrees(c.integer, c.power)) << c.reason;
}

TEST(FastDecimalDigits, EveryPowerOfTwoAndItsNeighboursAgree) {
  for (int power = -140; power <= 200; ++power) {
    for (const std::uint64_t significand :
         {Ext::INTEGER_BIT, Ext::INTEGER_BIT + 1, ~std::uint64_t{0}, ~std::uint64_t{0} - 1}) {
      EXPECT_TRUE(agrees(significand, power));
    }
  }
}

TEST(FastDecimalDigits, PowersOfTenAndTheirNeighboursAgree) {
  std::uint64_t fives = 1;
  for (int n = 0; n <= 27; ++n, fives *= 5) {
    // 10^n = 5^n * 2^n exactly, and the values one unit in the last place either side; then
    // 10^-n's neighbourhood, 2^-n / 5^n being about (2^64 / 5^n) * 2^(-64 - n).
    const int shift = std::countl_zero(fives);
    for (const int delta : {-1, 0, 1}) {
      const auto step = static_cast<std::uint64_t>(delta);
      EXPECT_TRUE(agrees((fives << shift) + step, n - shift)) << "10^" << n << " + " << delta;
      if (n > 0) {
        EXPECT_TRUE(agrees(~std::uint64_t{0} / fives + step, -64 - n)) << "10^-" << n;
      }
    }
  }
}

TEST(FastDecimalDigits, ZeroDenormalsAndTheSpecialPatternsAreLeft) {
  EXPECT_FALSE(fastDecimalDigits(Ext(0)));
  EXPECT_FALSE(fastDecimalDigits(Ext::fromFields(false, 0, 12345)));
  EXPECT_FALSE(fastDecimalDigits(Ext::fromFields(false, Ext::MAX_EXPONENT, Ext::INTEGER_BIT)));
  EXPECT_EQ(shown(*fastDecimalDigits(Ext(-25))), "250000000000000000e1") << "the magnitude";
}

}  // namespace
}  // namespace toe
