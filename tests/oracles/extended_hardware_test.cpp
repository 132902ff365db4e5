// Each operation of the software extended arithmetic against the x87 unit, bit for bit: over
// random bit patterns and over the classes of operands where one rule of rounding or of the
// range decides the last bit. Where the unit's result is an infinity or a NaN, the checked
// operator must stop with the code that the unit's exception flags name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/extended.h"
#include "tests/support/extended_operations.h"
#include "tests/support/extended_values.h"
#include "tests/support/random_bits.h"
#include "tests/support/stop_code.h"
#include "tests/support/x87.h"

namespace toe {
namespace {

using extended::Unsigned128;
using x87::Operation;
using Pair = std::pair<Ext, Ext>;

constexpr int PAIRS_PER_CLASS = 1 << 17;  // of each operation
constexpr int BIAS = Ext::EXPONENT_BIAS;
constexpr int TOP_EXPONENT = Ext::MAX_EXPONENT - 1;  // of the largest finite values
constexpr std::uint64_t ALL_ONES = ~std::uint64_t{0};

// Operands drawn from a fixed-seed generator, so that a failure is found again.
class Operands : public testing::RandomBits {
 public:
  using RandomBits::RandomBits;

  Ext anyPattern() { return Ext::fromFields(oneIn(2), static_cast<std::uint16_t>(bits()), bits()); }

  // A normalized significand: all random, or a few leading bits then zeros (exact results
  // and ties become likely), or leading ones before random bits (carries run far).
  std::uint64_t significand() {
    const int kept = between(1, 64);
    const std::uint64_t leading = ALL_ONES << (64 - kept);
    switch (between(0, 3)) {
      case 0:
        return Ext::INTEGER_BIT | (bits() & leading);
      case 1:
        return leading | bits();
      default:
        return Ext::INTEGER_BIT | bits();
    }
  }

  // A finite value near 2^(biasedExponent - BIAS); an exponent below the normals makes a
  // denormal, one above them the largest binade.
  Ext finite(int biasedExponent) { return finite(biasedExponent, significand()); }
  Ext finite(int biasedExponent, std::uint64_t normalized) {
    const bool negative = oneIn(2);
    if (biasedExponent > TOP_EXPONENT) biasedExponent = TOP_EXPONENT;
    if (biasedExponent >= 1) {
      return Ext::fromFields(negative, static_cast<std::uint16_t>(biasedExponent), normalized);
    }
    const int shift = 1 - biasedExponent;
    return Ext::fromFields(negative, 0, shift >= 64 ? 0 : normalized >> shift);
  }
  Ext anyFinite() { return finite(between(-64, TOP_EXPONENT)); }

  // Zero, a denormal (now and then a pseudo-denormal, which the unit reads as the normal it
  // stands for) or one of the smallest normals.
  Ext tiny() {
    if (oneIn(16)) return Ext::fromFields(oneIn(2), 0, Ext::INTEGER_BIT | bits());
    return finite(between(-64, 2));
  }
};

// The value with its exponent moved by `by`, kept within the finite range.
Ext scaled(Ext x, int by) {
  const int exponent = x.biasedExponent() + by;
  if (exponent < 1 || exponent > TOP_EXPONENT) return x;
  return Ext::fromFields(x.negative(), static_cast<std::uint16_t>(exponent), x.significand());
}

// An integer of `bits` bits (the top one set), odd, as an extended value.
Ext oddInteger(Operands& from, int bits) {
  const std::uint64_t top = std::uint64_t{1} << (bits - 1);
  return Ext((from.bits() & (top - 1)) | top | 1);
}

// Exponents of two operands whose product or quotient has the biased exponent `target`.
std::pair<int, int> exponentsFor(Operation operation, Operands& from, int target) {
  if (operation == Operation::Multiply) {
    const int a = from.between(std::max(1, target - TOP_EXPONENT + BIAS),
                               std::min(TOP_EXPONENT, target + BIAS - 1));
    return {a, target + BIAS - a};
  }
  const int b = from.between(std::max(1, BIAS - target + 1),
                             std::min(TOP_EXPONENT, TOP_EXPONENT + BIAS - target));
  return {target + b - BIAS, b};
}

// A product or quotient of the given order of magnitude, of random significands.
Pair resultNear(Operation operation, Operands& from, int target) {
  const auto [a, b] = exponentsFor(operation, from, target);
  return {from.finite(a), from.finite(b)};
}

// A sum whose exact value lies at, just below or just above the half-way point between two
// neighbours: the bits of b that fall below a's last place are 100..0, 011..1 or 100..01.
Pair sumNearTie(Operands& from, int exponent) {
  const Ext a = from.finite(exponent);
  const int gap = from.between(1, 64);
  std::uint64_t significand = from.significand();
  if (gap == 64) {
    significand = Ext::INTEGER_BIT;  // b is exactly half of a's last place
  } else {
    const std::uint64_t half = std::uint64_t{1} << (gap - 1);
    const std::uint64_t below = (half << 1) - 1;
    const std::uint64_t patterns[] = {half, half - 1, half | 1};
    significand = (significand & ~below) | patterns[from.between(0, 2)] | Ext::INTEGER_BIT;
  }
  return {a, from.finite(a.biasedExponent() - gap, significand)};
}

// a / b near the half-way point q / 2^65 for an odd 65-bit q: a is q * b / 2^65 truncated to
// 64 bits, then moved by a unit or not.
Pair quotientNearTie(Operands& from) {
  const std::uint64_t b = Ext::INTEGER_BIT | from.bits();
  const std::uint64_t halfQ = Ext::INTEGER_BIT | from.bits();  // q = 2 * halfQ + 1
  // floor(q * b / 2^65) = floor((halfQ * b + floor(b / 2)) / 2^64), which fits 128 bits.
  const Unsigned128 product = Unsigned128{halfQ} * b + (b >> 1);
  std::uint64_t a = static_cast<std::uint64_t>(product >> 64);
  if ((a & Ext::INTEGER_BIT) == 0) a = static_cast<std::uint64_t>(product >> 63);
  a += static_cast<std::uint64_t>(from.between(-1, 1));
  if ((a & Ext::INTEGER_BIT) == 0) a = ALL_ONES;  // it wrapped past 2^64
  const auto [aExponent, bExponent] =
      exponentsFor(Operation::Divide, from, from.between(1, TOP_EXPONENT));
  return {from.finite(aExponent, a), from.finite(bExponent, b)};
}

// A radicand whose root lies near the half-way point r for an odd 65-bit r: the leading 64
// bits of r^2, moved by a unit or not, and an even power of two.
Ext radicandNearTie(Operands& from) {
  const std::uint64_t halfR = Ext::INTEGER_BIT | from.bits();  // r = 2 * halfR + 1
  // floor(r^2 / 2^66) = floor((halfR^2 + halfR) / 2^64).
  const Unsigned128 square = Unsigned128{halfR} * halfR + halfR;
  const auto top = static_cast<std::uint64_t>(square >> 64);
  Ext radicand = Ext(top);
  switch (from.between(0, 2)) {
    case 0:
      radicand = testing::nextTowardZero(radicand);
      break;
    case 1:
      radicand = Ext(top + 1);  // top is below 2^64 - 1, as halfR^2 + halfR is below 2^128 - 2^64
      break;
  }
  return scaled(radicand, 2 * from.between(-8000, 8000));
}

struct OperandClass {
  const char* name;
  Pair (*draw)(Operation, Operands&);
};

const OperandClass CLASSES[] = {
    {"random bit patterns",
     [](Operation, Operands& from) -> Pair {
       return {from.anyPattern(), from.anyPattern()};
     }},
    {"finite operands with results in range",
     [](Operation operation, Operands& from) -> Pair {
       switch (operation) {
         case Operation::Multiply:
         case Operation::Divide:
           return resultNear(operation, from, from.between(1, TOP_EXPONENT));
         default: {
           const int exponent = from.between(1, TOP_EXPONENT);
           return {from.finite(exponent), from.finite(exponent + from.between(-70, 70))};
         }
       }
     }},
    {"denormals and the smallest normals",
     [](Operation operation, Operands& from) -> Pair {
       switch (operation) {
         case Operation::Multiply:
         case Operation::Divide:
           return {from.tiny(),
                   from.oneIn(4) ? from.tiny() : from.finite(BIAS + from.between(-70, 70))};
         default:
           return {from.tiny(), from.tiny()};
       }
     }},
    {"results at the edge of the denormals",
     [](Operation operation, Operands& from) -> Pair {
       switch (operation) {
         case Operation::Multiply:
         case Operation::Divide:
           return resultNear(operation, from, from.between(-66, 2));
         default: {
           // Close magnitudes of small exponent: what is left after cancelling is tiny.
           const int exponent = from.between(1, 66);
           return {from.finite(exponent), from.finite(exponent + from.between(-1, 1))};
         }
       }
     }},
    {"results just below and above overflow",
     [](Operation operation, Operands& from) -> Pair {
       switch (operation) {
         case Operation::Multiply:
         case Operation::Divide:
           return resultNear(operation, from, from.between(TOP_EXPONENT - 1, TOP_EXPONENT + 1));
         case Operation::SquareRoot:
           return {from.finite(from.between(TOP_EXPONENT - 2, TOP_EXPONENT)), Ext(0)};
         default:
           if (from.oneIn(2)) return sumNearTie(from, TOP_EXPONENT);
           return {from.finite(TOP_EXPONENT - from.between(0, 1)),
                   from.finite(TOP_EXPONENT - from.between(0, 70))};
       }
     }},
    {"exact half-way ties and their neighbours",
     [](Operation operation, Operands& from) -> Pair {
       switch (operation) {
         case Operation::Multiply: {
           // Odd factors of 32 to 34 bits: a product of 65 bits is a tie, one of 66 is a
           // quarter away from one.
           const Ext a = oddInteger(from, from.between(32, 33));
           const Ext b = oddInteger(from, from.between(32, 34));
           const auto [aExponent, bExponent] =
               exponentsFor(operation, from, from.between(-64, TOP_EXPONENT + 1));
           return {from.finite(aExponent, a.significand()),
                   from.finite(bExponent, b.significand())};
         }
         case Operation::Divide:  // a quotient is never exactly half-way; near it is the test
           return quotientNearTie(from);
         case Operation::SquareRoot:
           return {radicandNearTie(from), Ext(0)};
         default:
           return sumNearTie(from, from.between(1, TOP_EXPONENT));
       }
     }},
    {"total and near cancellation",
     [](Operation operation, Operands& from) -> Pair {
       const Ext a = from.anyFinite();
       if (operation == Operation::SquareRoot) {
         const std::uint64_t root = from.bits() >> from.between(32, 63);  // exact roots
         return {scaled(Ext(root * root + static_cast<std::uint64_t>(from.between(0, 1))),
                        2 * from.between(-8000, 8000)),
                 Ext(0)};
       }
       // b equal to a but for its last bits: x - x, x + (-x) and quotients next to 1.
       const int changed = from.between(0, 64);
       const std::uint64_t mask = changed == 64 ? ALL_ONES : (std::uint64_t{1} << changed) - 1;
       std::uint64_t significand = (a.significand() & ~mask) | (from.bits() & mask);
       int exponent = a.biasedExponent();
       if (from.oneIn(4)) {  // across a power of two: just below a's binade
         exponent -= 1;
         significand |= ~mask;
       }
       Ext b = exponent >= 1 ? Ext::fromFields(a.negative(), static_cast<std::uint16_t>(exponent),
                                               significand | Ext::INTEGER_BIT)
                             : a;
       // Opposite signs for the sum, equal ones for the difference: the values cancel.
       if (operation == Operation::Add) b = extended::negate(b);
       return {a, b};
     }},
    {"huge exponent gaps",
     [](Operation operation, Operands& from) -> Pair {
       if (operation != Operation::Add && operation != Operation::Subtract) {
         return {from.anyFinite(), from.anyFinite()};  // results that overflow or vanish
       }
       const int gaps[] = {from.between(62, 70), from.between(125, 131),
                           from.between(0, TOP_EXPONENT)};
       const Ext a = from.anyFinite();
       const Ext b = from.finite(a.biasedExponent() - gaps[from.between(0, 2)]);
       return from.oneIn(2) ? Pair{a, b} : Pair{b, a};
     }},
};

// Zeros, infinities, NaNs and the ends of the ranges, each against each.
std::vector<Ext> specialValues() {
  const Ext positive[] = {
      Ext(0),
      extended::infinity(false),
      testing::EXTENDED_MAX,
      testing::nextTowardZero(testing::EXTENDED_MAX),
      testing::EXTENDED_MIN_NORMAL,
      testing::nextTowardZero(testing::EXTENDED_MIN_NORMAL),  // the largest denormal
      testing::EXTENDED_DENORMAL_MIN,
      Ext(1),
      testing::nextTowardZero(Ext(1)),
      Ext(3),
      Ext::fromFields(false, Ext::MAX_EXPONENT, 0xC000000000000001),  // a quiet NaN
      Ext::fromFields(false, Ext::MAX_EXPONENT, 0x8000000000000001),  // a signaling NaN
      Ext::fromFields(false, 0x3FFF, 0x4000000000000000),             // an unnormal
      Ext::fromFields(false, 0, 0x8000000000000000),                  // a pseudo-denormal
  };
  std::vector<Ext> values;
  for (Ext x : positive) {
    values.push_back(x);
    values.push_back(extended::negate(x));
  }
  return values;
}

bool isFinite(Ext x) { return !x.isNaN() && !x.isInfinity(); }

std::string fields(Ext x) {
  std::ostringstream text;
  PrintTo(x, &text);
  return text.str();
}

// Compares the operation on each pair, and reports the first differences in full.
class Comparison {
 public:
  explicit Comparison(Operation operation) : operation_(operation) {}

  void check(const char* className, Ext a, Ext b) {
    ++pairs_;
    const x87::Flagged hardware = x87::withFlags(operation_, a, b);
    const Ext ours = testing::inSoftware(operation_, a, b);
    if (!testing::sameBits(ours, hardware.value)) {
      report(className, a, b, "result " + fields(ours) + ", the unit's " + fields(hardware.value));
    }
    const bool operandsFinite = isFinite(a) && (operation_ == Operation::SquareRoot || isFinite(b));
    if (!operandsFinite) return;
    const std::optional<StopCode> expected = x87::stopFor(hardware.flags);
    const std::optional<StopCode> stop =
        testing::stopCodeOf([&] { testing::checked(operation_, a, b); });
    if (stop != expected) {
      report(className, a, b,
             "stop " + std::to_string(stop ? static_cast<int>(*stop) : 0) +
                 ", the unit's flags call for " +
                 std::to_string(expected ? static_cast<int>(*expected) : 0));
    }
  }

  int pairs() const { return pairs_; }
  int differences() const { return differences_; }

 private:
  void report(const char* className, Ext a, Ext b, const std::string& what) {
    if (++differences_ <= 10) {
      ADD_FAILURE() << className << ": " << fields(a) << " and " << fields(b) << ": " << what;
    }
  }

  Operation operation_;
  int pairs_ = 0;
  int differences_ = 0;
};

struct OperationCase {
  const char* name;
  Operation operation;
};
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

class AgainstTheUnit : public ::testing::TestWithParam<OperationCase> {};

TEST_P(AgainstTheUnit, BitForBitAndTheSameStop) {
  const Operation operation = GetParam().operation;
  Comparison comparison(operation);
  const std::vector<Ext> special = specialValues();
  for (Ext a : special) {
    for (Ext b : special) comparison.check("special values", a, b);
  }
  Operands from(0x5EED0000u + static_cast<unsigned>(operation));
  for (const OperandClass& operandClass : CLASSES) {
    for (int i = 0; i < PAIRS_PER_CLASS; ++i) {
      const auto [a, b] = operandClass.draw(operation, from);
      comparison.check(operandClass.name, a, b);
    }
  }
  RecordProperty("pairs", comparison.pairs());
  std::printf("[ compared ] %s: %d operand pairs against the x87 unit, %d differing\n",
              GetParam().name, comparison.pairs(), comparison.differences());
  EXPECT_EQ(comparison.differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, AgainstTheUnit,
                         ::testing::Values(OperationCase{"add", Operation::Add},
                                           OperationCase{"subtract", Operation::Subtract},
                                           OperationCase{"multiply", Operation::Multiply},
                                           OperationCase{"divide", Operation::Divide},
                                           OperationCase{"squareRoot", Operation::SquareRoot}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace toe
