// The x87 precision control on Windows: the program's start must leave 64-bit significands,
// whatever the runtime set before.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/make_console.h"
#include "console/windows/extended_precision.h"

namespace toe {
namespace {

// Puts the precision field (bits 8 and 9) as a Windows runtime might leave it.
void setPrecisionField(std::uint16_t field) {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  word = static_cast<std::uint16_t>((word & ~0x0300) | field);
  __asm__ volatile("fldcw %0" : : "m"(word));
}
constexpr std::uint16_t PRECISION_53 = 0x0200;

// 1 + 2^-63 is exact with 64 significand bits and rounds back to 1 with 53. The operands are
// volatile so that the sum is computed now, by the x87 unit, and not folded by the compiler.
bool lastSignificandBitSurvives() {
  volatile long double one = 1.0L;
  volatile long double lastBit = 0x1p-63L;
  volatile long double sum = one + lastBit;
  return sum != one;
}

TEST(X87Precision, TheProbeTellsTheTwoSettingsApart) {
  setPrecisionField(PRECISION_53);
  EXPECT_EQ(x87SignificandBits(), 53);
  EXPECT_FALSE(lastSignificandBitSurvives());
  useFullExtendedPrecision();
  EXPECT_EQ(x87SignificandBits(), 64);
  EXPECT_TRUE(lastSignificandBitSurvives());
}

TEST(X87Precision, TheProgramsConsoleSetupRestoresFullSignificands) {
  // makeConsole is the first call of main; nothing is computed before it.
  setPrecisionField(PRECISION_53);
  const auto console = makeConsole();
  EXPECT_EQ(x87SignificandBits(), 64);
  EXPECT_TRUE(lastSignificandBitSurvives());
}

}  // namespace
}  // namespace toe
