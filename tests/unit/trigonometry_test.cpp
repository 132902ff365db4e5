#include "numbers/trigonometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "tests/support/extended_values.h"

namespace toe {
namespace {

using testing::ext;
using testing::ld;

struct Case {
  const char* reason;
  long double x;
  long double sine, cosine;  // correctly rounded, from the exact series in 80-digit decimals
};

const Case CASES[] = {
    {"one half", 0x8p-4L, 0xf57743a2582f7f44p-65L, 0xe0a94032dbea7ceep-64L},
    {"one", 0x8p-3L, 0xd76aa47848677021p-64L, 0x8a51407da8345c92p-64L},
    {"two: second quadrant", 0x8p-2L, 0xe8c7b7568da22efdp-64L, -0xd51132ba9b902522p-65L},
    {"the extended value nearest to pi", 0xc.90fdaa22168c235p-2L, -0xece675d1fc8f8cbbp-128L, -1.0L},
    {"ten: fourth turn", 0xap+0L, -0x8b44f7af9a7a92cep-64L, -0xd6cd64486358f905p-64L},
    {"tiny: sine is the argument", 0x8p-67L, 0x8p-67L, 1.0L},
};

TEST(Trigonometry, CorrectlyRoundedValues) {
  for (const auto& c : CASES) {
    EXPECT_EQ(sinExtended(ext(c.x)), ext(c.sine)) << c.reason;
    EXPECT_EQ(cosExtended(ext(c.x)), ext(c.cosine)) << c.reason;
    EXPECT_EQ(sinExtended(ext(-c.x)), ext(-c.sine)) << c.reason << ": sine is odd";
    EXPECT_EQ(cosExtended(ext(-c.x)), ext(c.cosine)) << c.reason << ": cosine is even";
  }
}

// Arguments at which a C library's result is one unit off; here the nearest value.
TEST(Trigonometry, WhereLibrariesAreOneUnitOff) {
  EXPECT_EQ(sinExtended(ext(0xc.9dfbd6f05c5e38bp-2L)), ext(-0xcfe15f54939591a0p-70L));
  EXPECT_EQ(cosExtended(ext(0xc.bd3033c26f87ad6p-3L)), ext(-0xb0c6a33227967452p-69L));
  EXPECT_EQ(cosExtended(ext(0xc.95e3575b6aeba41p-3L)), ext(-0x9cb59d610a982820p-72L));
  EXPECT_EQ(cosExtended(ext(0xc.1b229fd22db891cp-3L)), ext(0xeb94c7f314ee92b5p-68L));
}

TEST(Trigonometry, ZeroKeepsItsSign) {
  EXPECT_TRUE(sinExtended(ext(-0.0L)).negative());
  EXPECT_EQ(cosExtended(ext(-0.0L)), ext(1.0L));
}

// Over the angles a report meets, within one unit of the GNU C library's value, which is
// accurate to within a unit. (Other libraries, as the one for Windows, can be units off; where
// long double is not the extended format, the library's units are other ones.)
TEST(Trigonometry, WithinOneUnitOfTheLibrary) {
#if !defined(__GLIBC__) || LDBL_MANT_DIG != 64
  GTEST_SKIP() << "no C library accurate enough to compare with";
#endif
  std::mt19937_64 random(3);
  for (int i = 0; i < 100000; ++i) {
    const int exponent = static_cast<int>(random() % 9) - 66;  // |x| from 2^-3 to 2^6
    const long double x = std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent);
    for (const auto& [ours, library] : {std::pair{ld(sinExtended(ext(x))), std::sin(x)},
                                        std::pair{ld(cosExtended(ext(x))), std::cos(x)}}) {
      const long double unit = std::nextafter(std::fabs(library), 10.0L) - std::fabs(library);
      ASSERT_LE(std::fabs(ours - library), unit) << static_cast<double>(x);
    }
  }
}

// Huge arguments are reduced with every digit of 2/pi they need: the results still lie on
// the unit circle, and a whole number of turns later is the same angle to rounding.
TEST(Trigonometry, HugeArgumentsAreReducedExactly) {
  const long double huge[] = {1e10L, 1e30L, 3e36L, 1e300L, 1e4000L, 0x1p16383L};
  for (long double x : huge) {
    const long double s = ld(sinExtended(ext(x))), c = ld(cosExtended(ext(x)));
    EXPECT_LE(std::fabs(s * s + c * c - 1), 1e-18L) << static_cast<double>(x);
  }
  // The values that the C library's own exact reduction gives too.
  EXPECT_EQ(sinExtended(ext(1e10L)), ext(-0xf.99a63c4b5271a66p-5L));
  EXPECT_EQ(cosExtended(ext(1e30L)), ext(0xe.139806596ed9f94p-4L));
}

}  // namespace
}  // namespace toe
