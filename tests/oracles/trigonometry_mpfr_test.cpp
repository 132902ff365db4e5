// Sine, cosine and arctangent against MPFR's correctly rounded values at the extended format's
// precision and exponent range, denormals included: over the phases that the report turns
// into radians, arguments near the multiples of pi/2, huge and tiny ones. On x86-64 the x87
// unit's fpatan, which an arctangent by the hardware would use, is counted against the same
// values.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/phasor.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/precise_trigonometry.h"
#include "numbers/extended.h"
#include "numbers/real48.h"
#include "numbers/trigonometry.h"
#include "tests/support/extended_values.h"
#include "tests/support/mpfr_number.h"
#include "tests/support/random_bits.h"
#if defined(__x86_64__)
#include "tests/support/x87.h"
#endif

static_assert(ULONG_MAX >= UINT64_MAX, "a significand crosses to MPFR as an unsigned long");

namespace toe {
namespace {

constexpr int ARGUMENTS_PER_CLASS = 1 << 15;              // of each function
constexpr int SECOND_STEP_ARGUMENTS_PER_CLASS = 1 << 13;  // slower by far
constexpr int BIAS = Ext::EXPONENT_BIAS;
constexpr int TOP_EXPONENT = Ext::MAX_EXPONENT - 1;
constexpr mpfr_prec_t PRECISION = 64;

// An MPFR number at the extended format's precision unless told otherwise.
class Number : public testing::MpfrNumber {
 public:
  explicit Number(mpfr_prec_t precision = PRECISION) : MpfrNumber(precision) {}
};

// x exactly, for a finite x.
void set(mpfr_ptr out, Ext x) {
  const int exponent = x.biasedExponent() == 0 ? 1 : x.biasedExponent();
  mpfr_set_ui_2exp(out, x.significand(), exponent - BIAS - 63, MPFR_RNDN);
  if (x.negative()) mpfr_neg(out, out, MPFR_RNDN);
}

// A value of 64 bits or fewer (a denormal has fewer), by its fields.
Ext fromNumber(mpfr_ptr y) {
  const bool negative = mpfr_signbit(y) != 0;
  if (mpfr_zero_p(y)) return Ext::fromFields(negative, 0, 0);
  const mpfr_exp_t exponent = mpfr_get_exp(y);  // y = 0.1xxx (binary) * 2^exponent
  Number scaled;
  mpfr_mul_2si(scaled.get(), y, 64 - exponent, MPFR_RNDN);  // an integer of 64 bits
  mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
  std::uint64_t significand = mpfr_get_ui(scaled.get(), MPFR_RNDN);
  long biased = exponent - 1 + BIAS;
  if (biased <= 0) {  // a denormal: its last place is that of the smallest normals
    significand >>= 1 - biased;
    biased = 0;
  }
  return Ext::fromFields(negative, static_cast<std::uint16_t>(biased), significand);
}

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The correctly rounded extended value of f(x): MPFR's exponent range is set to the
// format's, so that one rounding gives the denormals their own last place.
Ext correctlyRounded(MpfrFunction f, Ext x) {
  Number argument, result;
  set(argument.get(), x);
  int inexact = f(result.get(), argument.get(), MPFR_RNDN);
  inexact = mpfr_check_range(result.get(), inexact, MPFR_RNDN);
  mpfr_subnormalize(result.get(), inexact, MPFR_RNDN);
  return fromNumber(result.get());
}

class Arguments : public testing::RandomBits {
 public:
  using RandomBits::RandomBits;

  // A random significand of either sign at 2^(biasedExponent - BIAS); below the normals, a
  // denormal.
  Ext at(int biasedExponent) {
    const std::uint64_t significand = Ext::INTEGER_BIT | bits();
    if (biasedExponent >= 1) {
      return Ext::fromFields(oneIn(2), static_cast<std::uint16_t>(biasedExponent), significand);
    }
    const int shift = 1 - biasedExponent;
    return Ext::fromFields(oneIn(2), 0, shift >= 64 ? 1 : significand >> shift);
  }
  // Magnitudes spread evenly over the binades from 2^low to 2^high.
  Ext spread(int low, int high) { return at(BIAS + between(low, high)); }
};

// The next value away from zero of a finite x.
Ext nextAwayFromZero(Ext x) {
  if (x.significand() == ~std::uint64_t{0}) {
    return Ext::fromFields(x.negative(), static_cast<std::uint16_t>(x.biasedExponent() + 1),
                           Ext::INTEGER_BIT);
  }
  const std::uint64_t above = x.significand() + 1;
  // The largest denormal steps up into the smallest normal.
  const bool normal = x.biasedExponent() != 0 || (above & Ext::INTEGER_BIT) != 0;
  return Ext::fromFields(x.negative(), normal ? std::max<std::uint16_t>(x.biasedExponent(), 1) : 0,
                         above);
}

// A phase as the report keeps it, a stored field in degrees, in radians as its formulas
// convert it.
Ext reportPhase(Arguments& from) {
  Ext degrees(0);
  switch (from.between(0, 2)) {
    case 0:  // whole and hundredths of degrees, as a phase is typed or printed
      degrees = extended::divide(Ext(from.between(-36'000'000, 36'000'000)), Ext(100));
      break;
    case 1:  // any stored value up to a million degrees
      degrees = from.spread(-10, 19);
      break;
    default:  // a computed angle with a quarter turn added
      degrees = extended::add(from.spread(-10, 9), Ext(90));
      break;
  }
  return extended::multiply(Real48::store(degrees).load(), DEG_TO_RAD);
}

// The extended value nearest to k * pi/2, moved by up to three units in the last place.
Ext nearMultipleOfHalfPi(Arguments& from) {
  const bool huge = from.oneIn(4);
  const std::uint64_t k =
      huge ? from.bits() | 1 : static_cast<std::uint64_t>(from.between(1, 1'000'000));
  Number halfPi(320), multiple(320), nearest;
  mpfr_const_pi(halfPi.get(), MPFR_RNDN);
  mpfr_div_2ui(halfPi.get(), halfPi.get(), 1, MPFR_RNDN);
  mpfr_mul_ui(multiple.get(), halfPi.get(), k, MPFR_RNDN);
  mpfr_set(nearest.get(), multiple.get(), MPFR_RNDN);
  Ext x = fromNumber(nearest.get());
  for (int step = from.between(-3, 3); step != 0; step += step < 0 ? 1 : -1) {
    x = step < 0 ? testing::nextTowardZero(x) : nextAwayFromZero(x);
  }
  return from.oneIn(2) ? extended::negate(x) : x;
}

struct ArgumentClass {
  const char* name;
  Ext (*draw)(Arguments&);
};

const ArgumentClass SINE_AND_COSINE[] = {
    {"phases of the report, in radians", reportPhase},
    {"near multiples of pi/2", nearMultipleOfHalfPi},
    {"moderate arguments", [](Arguments& from) { return from.spread(-10, 10); }},
    {"large arguments", [](Arguments& from) { return from.spread(10, TOP_EXPONENT - BIAS); }},
    {"tiny arguments and denormals", [](Arguments& from) { return from.spread(-BIAS - 64, -20); }},
};

const ArgumentClass ARCTANGENT[] = {
    // What the report takes the arctangent of: a quotient of two stored parts.
    {"quotients of the report",
     [](Arguments& from) {
       return extended::divide(Real48::store(from.spread(-20, 20)).load(),
                               Real48::store(from.spread(-20, 20)).load());
     }},
    {"near the table's sixteenths",
     [](Arguments& from) {
       Ext x = extended::divide(Ext(from.between(1, 16)), Ext(16));
       for (int step = from.between(0, 3); step > 0; --step) {
         x = from.oneIn(2) ? testing::nextTowardZero(x) : nextAwayFromZero(x);
       }
       return from.oneIn(2) ? extended::negate(x) : x;
     }},
    {"moderate arguments", [](Arguments& from) { return from.spread(-6, 6); }},
    {"large arguments", [](Arguments& from) { return from.spread(5, TOP_EXPONENT - BIAS); }},
    {"tiny arguments and denormals", [](Arguments& from) { return from.spread(-BIAS - 64, -5); }},
};

struct FunctionCase {
  const char* name;
  Ext (*ours)(Ext);
  MpfrFunction reference;
  std::span<const ArgumentClass> classes;
  Ext (*hardware)(Ext) = nullptr;  // the x87 unit's, whose misses are counted, not judged
  int argumentsPerClass = ARGUMENTS_PER_CLASS;
};
void PrintTo(const FunctionCase& c, std::ostream* out) { *out << c.name; }

std::string fields(Ext x) {
  std::ostringstream text;
  PrintTo(x, &text);
  return text.str();
}

class AgainstMpfr : public ::testing::TestWithParam<FunctionCase> {
 protected:
  static void SetUpTestSuite() {
    // 2^-16445, the smallest denormal, is 0.1 (binary) * 2^-16444; the largest finite value
    // is below 2^16384.
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
  }
};

TEST_P(AgainstMpfr, CorrectlyRounded) {
  const FunctionCase& function = GetParam();
  Arguments from(0x3A7B + static_cast<std::uint64_t>(function.name[0]));
  int arguments = 0, differences = 0;
  for (const ArgumentClass& argumentClass : function.classes) {
    int hardwareMisses = 0;
    for (int i = 0; i < function.argumentsPerClass; ++i) {
      const Ext x = argumentClass.draw(from);
      ++arguments;
      const Ext ours = function.ours(x), reference = correctlyRounded(function.reference, x);
      if (!testing::sameBits(ours, reference) && ++differences <= 10) {
        ADD_FAILURE() << argumentClass.name << ": " << function.name << " of " << fields(x)
                      << " is " << fields(ours) << ", correctly rounded " << fields(reference);
      }
      if (function.hardware && !testing::sameBits(function.hardware(x), reference))
        ++hardwareMisses;
    }
    if (function.hardware) {
      std::printf("[ counted  ] the x87 unit's %s, %s: %d of %d not correctly rounded\n",
                  function.name, argumentClass.name, hardwareMisses, function.argumentsPerClass);
    }
  }
  RecordProperty("arguments", arguments);
  std::printf("[ compared ] %s: %d arguments against MPFR, %d differing\n", function.name,
              arguments, differences);
  // Every result is correctly rounded: a value near a half-way point is decided by the second
  // step.
  EXPECT_EQ(differences, 0);
}

// Arguments whose result lies within 2^-62 of its last place's half-way point, where 128 bits
// of working precision alone cannot tell which way to round. For |x| = m * 2^(-63-k) between
// 2^-34 and 2^-16 the result is x less a small departure D (x^3/6 for the sine, x^3/3 for the
// arctangent), or 1 less D = x^2/2 for the cosine, D in units of the result's last place.
// D grows with m, by less than 2^-62 a step where k is near 31: so for each half-integer h
// that D passes in a binade, the m where D crosses h (found by bisection, on MPFR's values)
// and its neighbour below give results within 2^-62 of a half-way point, the closest hardly
// 2^-64 away. Each is kept only if MPFR confirms how near it is.
std::vector<Ext> nearHalfWayPoints(const FunctionCase& function) {
  const bool nearOne = function.reference == mpfr_cos;
  constexpr mpfr_prec_t WIDE = 256;
  std::vector<Ext> found;
  for (int k = 16; k <= 34; ++k) {
    const int ulpExponent = nearOne ? -64 : -63 - k;
    // D(m) and the distance of the result from the nearest half-way point, in last places.
    const auto departure = [&](std::uint64_t m, mpfr_ptr d, mpfr_ptr fromHalf) {
      Number x(WIDE), y(WIDE);
      mpfr_set_ui_2exp(x.get(), m, -63 - k, MPFR_RNDN);
      function.reference(y.get(), x.get(), MPFR_RNDN);
      mpfr_mul_2si(y.get(), y.get(), -ulpExponent, MPFR_RNDN);  // in last places
      if (nearOne) {
        mpfr_set_ui_2exp(d, 1, -ulpExponent, MPFR_RNDN);
        mpfr_sub(d, d, y.get(), MPFR_RNDN);
      } else {
        mpfr_mul_2si(x.get(), x.get(), -ulpExponent, MPFR_RNDN);
        mpfr_sub(d, x.get(), y.get(), MPFR_RNDN);
      }
      mpfr_floor(fromHalf, y.get());
      mpfr_sub(fromHalf, y.get(), fromHalf, MPFR_RNDN);
      mpfr_sub_d(fromHalf, fromHalf, 0.5, MPFR_RNDN);
    };
    // From an eighth of the binade on, so that the result stays in the argument's binade.
    const std::uint64_t low = Ext::INTEGER_BIT | (Ext::INTEGER_BIT >> 3), high = ~std::uint64_t{0};
    Number dLow(WIDE), dHigh(WIDE), d(WIDE), fromHalf(WIDE);
    departure(low, dLow.get(), fromHalf.get());
    departure(high, dHigh.get(), fromHalf.get());
    // Where a step moves D by more than 2^-52 on average, no m comes near enough.
    Number span(WIDE);
    mpfr_sub(span.get(), dHigh.get(), dLow.get(), MPFR_RNDN);
    if (mpfr_cmp_d(span.get(), std::ldexp(1.0, 63 - 52)) > 0) continue;
    for (double h = std::floor(mpfr_get_d(dLow.get(), MPFR_RNDD)) + 0.5;
         mpfr_cmp_d(dHigh.get(), h) > 0; h += 1) {
      if (mpfr_cmp_d(dLow.get(), h) > 0) continue;
      std::uint64_t below = low, above = high;  // D(below) <= h < D(above)
      while (above - below > 1) {
        const std::uint64_t middle = below + (above - below) / 2;
        departure(middle, d.get(), fromHalf.get());
        (mpfr_cmp_d(d.get(), h) <= 0 ? below : above) = middle;
      }
      for (const std::uint64_t m : {below, above}) {
        departure(m, d.get(), fromHalf.get());
        mpfr_abs(fromHalf.get(), fromHalf.get(), MPFR_RNDN);
        if (mpfr_cmp_d(fromHalf.get(), std::ldexp(1.0, -62)) >= 0) continue;
        const auto biased = static_cast<std::uint16_t>(BIAS - k);
        found.push_back(Ext::fromFields(false, biased, m));
        found.push_back(Ext::fromFields(true, biased, m));
      }
    }
  }
  return found;
}

TEST_P(AgainstMpfr, CorrectlyRoundedNearHalfWayPoints) {
  const FunctionCase& function = GetParam();
  const std::vector<Ext> arguments = nearHalfWayPoints(function);
  ASSERT_GE(arguments.size(), 10u) << "the construction must find its arguments";
  int differences = 0;
  for (const Ext x : arguments) {
    const Ext ours = function.ours(x), reference = correctlyRounded(function.reference, x);
    if (!testing::sameBits(ours, reference) && ++differences <= 10) {
      ADD_FAILURE() << function.name << " of " << fields(x) << " is " << fields(ours)
                    << ", correctly rounded " << fields(reference);
    }
  }
  std::printf("[ compared ] %s: %zu arguments near half-way points, %d differing\n", function.name,
              arguments.size(), differences);
}

// fpatan, as the C library's atanl uses it on x86-64.
#if defined(__x86_64__)
Ext (*const HARDWARE_ARCTANGENT)(Ext) = x87::arctangent;
#else
Ext (*const HARDWARE_ARCTANGENT)(Ext) = nullptr;
#endif

INSTANTIATE_TEST_SUITE_P(
    Functions, AgainstMpfr,
    ::testing::Values(FunctionCase{"sine", sinExtended, mpfr_sin, SINE_AND_COSINE},
                      FunctionCase{"cosine", cosExtended, mpfr_cos, SINE_AND_COSINE},
                      FunctionCase{"arctangent", atanExtended, mpfr_atan, ARCTANGENT,
                                   HARDWARE_ARCTANGENT},
                      // The second step, which the first hands over to only near a half-way
                      // point, over the whole domain: it must be right wherever it is asked.
                      FunctionCase{"sine_second_step", detail::sinSecondStep, mpfr_sin,
                                   SINE_AND_COSINE, nullptr, SECOND_STEP_ARGUMENTS_PER_CLASS},
                      FunctionCase{"cosine_second_step", detail::cosSecondStep, mpfr_cos,
                                   SINE_AND_COSINE, nullptr, SECOND_STEP_ARGUMENTS_PER_CLASS},
                      FunctionCase{"arctangent_second_step", detail::atanSecondStep, mpfr_atan,
                                   ARCTANGENT, nullptr, SECOND_STEP_ARGUMENTS_PER_CLASS}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace toe
