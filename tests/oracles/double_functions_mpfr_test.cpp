// The waveforms' exponential and sine against MPFR's values at 256 bits: the error in units
// in the last place of the double, over the arguments that the samples produce (decay
// exponents, phases growing with time), the hard ones near multiples of pi/2 and near the
// ends of the exponential's range, and huge ones.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numbers/double_functions.h"
#include "tests/support/mpfr_number.h"

namespace toe {
namespace {

constexpr mpfr_prec_t PRECISION = 256;
constexpr int ARGUMENTS_PER_CLASS = 1 << 16;

// Fixes the precision in the default constructor, so that all the numbers here carry the same 256
// bits.
class Number : public testing::MpfrNumber {
 public:
  Number() : MpfrNumber(PRECISION) {}
};

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// |ours - f(x)| in units of the last place that a double of f(x)'s size has (the denormals'
// unit below the normals).
double errorInUlps(MpfrFunction f, double x, double ours) {
  Number exact, difference;
  mpfr_set_d(exact.get(), x, MPFR_RNDN);
  f(exact.get(), exact.get(), MPFR_RNDN);
  // A zero has no leading bit to measure a unit from, so only an exact zero is accepted for it.
  if (mpfr_zero_p(exact.get())) return ours == 0 ? 0 : std::numeric_limits<double>::infinity();
  // exact = 0.1... * 2^e, its leading bit at 2^(e-1)
  const long leading = static_cast<long>(mpfr_get_exp(exact.get())) - 1;
  // For a result of 1 the leading bit is 2^0 and the unit 2^-52. Below 2^-1022 the unit stops
  // shrinking and stays at 2^-1074, the spacing of the denormals.
  const long lastPlace = std::max(leading, -1022L) - 52;
  mpfr_set_d(difference.get(), ours, MPFR_RNDN);
  mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  // Dividing by a power of two only moves the exponent, so the scaling adds no error of its own.
  mpfr_div_2si(difference.get(), difference.get(), lastPlace, MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

// The double nearest to k*pi/2.
double nearMultipleOfHalfPi(std::uint64_t k) {
  // The product is rounded to a double only at the end; with k below 2^23, the 256 bits leave the
  // earlier roundings far beneath the double's last place.
  Number multiple;
  mpfr_const_pi(multiple.get(), MPFR_RNDN);
  mpfr_mul_ui(multiple.get(), multiple.get(), k, MPFR_RNDN);
  mpfr_div_2ui(multiple.get(), multiple.get(), 1, MPFR_RNDN);
  return mpfr_get_d(multiple.get(), MPFR_RNDN);
}

struct ArgumentClass {
  const char* name;
  // A plain function pointer, so the lambdas in the tables capture nothing and draw only from the
  // generator passed in.
  double (*draw)(std::mt19937_64&);
};

double uniform(std::mt19937_64& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

// Any double from 2^low to 2^high, evenly over the binades, of either sign.
double spread(std::mt19937_64& random, int low, int high) {
  // The exponent is drawn first-class, not the value, so small binades come as often as large
  // ones. As the factor runs from 1 to 2, magnitudes reach up to 2^(high + 1): a high of -1 gives
  // values up to 1.
  const double x =
      std::ldexp(uniform(random, 1, 2), std::uniform_int_distribution(low, high)(random));
  return random() % 2 != 0 ? -x : x;
}

// The limits keep results finite and above zero: e^x overflows just past 709.782 and rounds to
// zero just below -745.133. The denormal results begin near -708.4, so the class from -745.13 to
// -700 crosses that border.
const ArgumentClass EXPONENTIAL_ARGUMENTS[] = {
    {"decays of the free response", [](std::mt19937_64& r) { return uniform(r, -50, 0); }},
    {"near zero", [](std::mt19937_64& r) { return spread(r, -60, -1); }},
    {"growth", [](std::mt19937_64& r) { return uniform(r, 0, 709.78); }},
    {"towards the denormals", [](std::mt19937_64& r) { return uniform(r, -745.13, -700); }},
    {"near multiples of ln 2",
     [](std::mt19937_64& r) {
       // e^(k ln 2) is 2^k, so this range of k runs from the smallest denormal to the top binade.
       const double k = static_cast<double>(std::uniform_int_distribution(-1074, 1023)(r));
       // One double up or down from the rounded product, where subtracting k ln 2 cancels nearly
       // all of x. For k = 0 it gives the smallest denormal of either sign.
       return std::nextafter(k * 0.6931471805599453, r() % 2 != 0 ? 1e300 : -1e300);
     }},
};

// The first range ends just past pi/4 = 0.785398. The last starts at 2^23 = 8388608, above the 8e6
// that ends the class of moderate arguments.
const ArgumentClass SINE_ARGUMENTS[] = {
    {"the reduced range", [](std::mt19937_64& r) { return uniform(r, -0.7854, 0.7854); }},
    {"a few turns", [](std::mt19937_64& r) { return uniform(r, -20, 20); }},
    {"phases of long runs", [](std::mt19937_64& r) { return uniform(r, -1e5, 1e5); }},
    {"up to the fast reduction's end", [](std::mt19937_64& r) { return uniform(r, -8e6, 8e6); }},
    {"near multiples of pi/2",
     [](std::mt19937_64& r) {
       // The largest k gives about 7.854e6, still under 8e6. For an even k the sine is almost
       // zero, so an error in the reduced argument shows in full; for an odd k it is close to 1 or
       // -1.
       const double x =
           nearMultipleOfHalfPi(std::uniform_int_distribution<std::uint64_t>(1, 5'000'000)(r));
       return r() % 2 != 0 ? -x : x;
     }},
    {"tiny and denormal", [](std::mt19937_64& r) { return spread(r, -1074, -20); }},
    {"beyond the fast reduction", [](std::mt19937_64& r) { return spread(r, 23, 1023); }},
};

void expectWithinOneUlp(const char* function, double (*ours)(double), MpfrFunction reference,
                        const ArgumentClass& arguments) {
  // Each class restarts from the same seed, so its arguments don't depend on which classes ran
  // before it.
  std::mt19937_64 random(20240601);
  double worst = 0, worstArgument = 0;
  for (int i = 0; i < ARGUMENTS_PER_CLASS; ++i) {
    const double x = arguments.draw(random);
    const double error = errorInUlps(reference, x, ours(x));
    // Only the largest error is kept, so a class reports one failure with its worst argument
    // instead of thousands.
    if (error > worst) worst = error, worstArgument = x;
  }
  // Correct rounding would give at most half a unit; the bound of one leaves room for the
  // neighbouring double. The argument is printed in hexadecimal because that form restores it
  // exactly.
  EXPECT_LE(worst, 1.0) << function << ", " << arguments.name << ": " << worst << " ulp at "
                        << std::hexfloat << worstArgument;
}

TEST(DoubleFunctions, ExponentialIsWithinOneUlp) {
  for (const ArgumentClass& arguments : EXPONENTIAL_ARGUMENTS) {
    expectWithinOneUlp("e^x", exponential, mpfr_exp, arguments);
  }
}

TEST(DoubleFunctions, SineIsWithinOneUlp) {
  for (const ArgumentClass& arguments : SINE_ARGUMENTS) {
    expectWithinOneUlp("sin x", sine, mpfr_sin, arguments);
  }
}

TEST(DoubleFunctions, ExponentialAtTheEndsOfItsRange) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(exponential(0), 1.0);
  EXPECT_EQ(exponential(709.78), std::exp(709.78)) << "the largest finite results";
  // The logarithm of the largest double is about 709.7827, between this argument and the one
  // above.
  EXPECT_EQ(exponential(709.79), infinity);
  EXPECT_EQ(exponential(infinity), infinity);
  EXPECT_EQ(exponential(-745.2), 0.0);
  EXPECT_EQ(exponential(-infinity), 0.0);
  // e^-745.1 is about 0.52 of the smallest denormal, so it rounds up to it, while e^-745.2 is
  // under half of it and rounds to zero.
  EXPECT_EQ(exponential(-745.1), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isnan(exponential(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(sine(infinity)));
}

TEST(DoubleFunctions, SineOfZeroKeepsItsSignAndOfNoNumberIsNaN) {
  const double infinity = std::numeric_limits<double>::infinity();
  // The sign needs its own check, since -0.0 == 0.0 holds and the comparison below would accept
  // either zero.
  EXPECT_TRUE(std::signbit(sine(-0.0)));
  EXPECT_EQ(sine(-0.0), 0.0);
  EXPECT_FALSE(std::signbit(sine(0.0)));
  EXPECT_TRUE(std::isnan(sine(-infinity)));
  EXPECT_TRUE(std::isnan(sine(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace toe
