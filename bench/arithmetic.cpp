// What each operation of the working precision costs: operations per second of the software
// arithmetic, beside the x87 unit's own instruction where the machine has one, over operands
// of the sizes a report computes with. A benchmark to read, not a test: nothing is judged.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "numbers/decimal_digits.h"
#include "numbers/detail/extended_arithmetic.h"
#include "numbers/extended.h"
#include "numbers/real48.h"
#include "numbers/trigonometry.h"
#if defined(__x86_64__)
#include "tests/support/x87.h"
#endif

namespace {

using toe::Ext;

// The clock is read once per round of this many operations, so the cost of reading it is spread
// thin.
constexpr int COUNT = 4096;            // operand pairs, reused in every round
constexpr double SECONDS_EACH = 0.25;  // of rounds, per measurement

// Operands of either sign from 2^-20 to 2^20; the angles within a few hundred radians.
struct Operands {
  std::vector<Ext> a, b, angles;
};

// The fixed seed repeats the random sequence on each run, so rates from separate runs can be
// compared.
Operands makeOperands() {
  std::mt19937_64 random(7);
  // Both exponent bounds are included: for -20 and 20 the span is 41, and the remainder 0..40
  // gives -20..20.
  auto value = [&](int lowestExponent, int highestExponent) {
    const int span = highestExponent - lowestExponent + 1;
    const int exponent = lowestExponent + static_cast<int>(random() % static_cast<unsigned>(span));
    // The integer bit is explicit in this format; forcing it on keeps each operand normalised and
    // nonzero, so the division rows never meet a zero divisor.
    return Ext::fromFields(random() % 2 == 0,
                           static_cast<std::uint16_t>(Ext::EXPONENT_BIAS + exponent),
                           Ext::INTEGER_BIT | random());
  };
  Operands operands;
  for (int i = 0; i < COUNT; ++i) {
    operands.a.push_back(value(-20, 20));
    operands.b.push_back(value(-20, 20));
    // The top exponent, 8, gives a magnitude from 256 to just under 512.
    operands.angles.push_back(value(-4, 8));
  }
  return operands;
}

// A volatile store may not be dropped, so the sums, and the operations behind them, stay needed.
volatile std::uint64_t resultSink;

// Rounds of `operation` over every index until the time is up; the results go to a sink that
// the compiler must keep.
template <typename Operation>
double perSecond(Operation operation) {
  using Clock = std::chrono::steady_clock;
  // Unsigned, so the running sum wraps around without undefined behaviour; its value has no
  // meaning.
  std::uint64_t sink = 0;
  long long done = 0;
  const Clock::time_point start = Clock::now();
  double elapsed = 0;
  // The loop ends only once SECONDS_EACH has passed, so the division below never sees zero. Ten
  // rounds in 0.25 s would give 40960 / 0.25 = 163840 per second.
  do {
    for (int i = 0; i < COUNT; ++i) sink += operation(i);
    done += COUNT;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < SECONDS_EACH);
  resultSink = sink;
  return static_cast<double>(done) / elapsed;
}

// Mixes two fields of the result into one integer that the sink can add up.
std::uint64_t bitsOf(Ext x) { return x.significand() ^ x.biasedExponent(); }

#if defined(__x86_64__)
// The "+t" constraint keeps x at the top of the x87 stack for both reading and writing. fsin and
// fcos need a magnitude below 2^63, which the angles stay far under.
long double hardwareSine(long double x) {
  __asm__("fsin" : "+t"(x));
  return x;
}
long double hardwareCosine(long double x) {
  __asm__("fcos" : "+t"(x));
  return x;
}
// fpatan takes the arctangent of the second stack entry over the top one and pops once. With 1
// pushed above x that is arctan(x / 1), and the stack returns to the depth the constraints
// declare.
long double hardwareArctangent(long double x) {
  long double result;
  __asm__("fld1\n\tfpatan" : "=t"(result) : "0"(x));
  return result;
}
std::uint64_t bitsOf(long double x) { return bitsOf(toe::x87::fromHardware(x)); }
#endif

// A hardware rate of 0 means none was measured and prints dashes. Otherwise 2e6 software and 50e6
// hardware print 2.00, 50.00 and a ratio of 25.0.
void row(const char* name, double software, double hardware) {
  if (hardware > 0) {
    std::printf("  %-24s %10.2f %10.2f %8.1f\n", name, software / 1e6, hardware / 1e6,
                hardware / software);
  } else {
    std::printf("  %-24s %10.2f %10s %8s\n", name, software / 1e6, "-", "-");
  }
}

}  // namespace

int main() {
  namespace ext = toe::extended;
  const Operands operands = makeOperands();
  const std::vector<Ext>&a = operands.a, &b = operands.b, &angles = operands.angles;
  // Stays all zero without an x87 unit; the indices follow the order of the first eight rows
  // below.
  double hardware[8] = {};
#if defined(__x86_64__)
  // Operands are converted before timing starts, but bitsOf converts each result back inside the
  // timed loop, so the hardware rates include that step.
  std::vector<long double> x, y, t;
  for (int i = 0; i < COUNT; ++i) {
    x.push_back(toe::x87::toHardware(a[static_cast<std::size_t>(i)]));
    y.push_back(toe::x87::toHardware(b[static_cast<std::size_t>(i)]));
    t.push_back(toe::x87::toHardware(angles[static_cast<std::size_t>(i)]));
  }
  auto at = [](const std::vector<long double>& v, int i) { return v[static_cast<std::size_t>(i)]; };
  hardware[0] = perSecond([&](int i) { return bitsOf(at(x, i) + at(y, i)); });
  hardware[1] = perSecond([&](int i) { return bitsOf(at(x, i) - at(y, i)); });
  hardware[2] = perSecond([&](int i) { return bitsOf(at(x, i) * at(y, i)); });
  hardware[3] = perSecond([&](int i) { return bitsOf(at(x, i) / at(y, i)); });
  hardware[4] = perSecond([&](int i) {
    // fsqrt of a negative operand gives a NaN, so the sign is dropped first, as the software row
    // does with magnitude.
    long double root = at(x, i) < 0 ? -at(x, i) : at(x, i);
    __asm__("fsqrt" : "+t"(root));
    return bitsOf(root);
  });
  hardware[5] = perSecond([&](int i) { return bitsOf(hardwareSine(at(t, i))); });
  hardware[6] = perSecond([&](int i) { return bitsOf(hardwareCosine(at(t, i))); });
  hardware[7] = perSecond([&](int i) { return bitsOf(hardwareArctangent(at(x, i))); });
#endif
  auto in = [](const std::vector<Ext>& v, int i) { return v[static_cast<std::size_t>(i)]; };
  std::printf("millions of operations per second: the software arithmetic%s\n",
#if defined(__x86_64__)
              ", the x87 unit, and how many times faster the unit is"
#else
              " (no x87 unit here)"
#endif
  );
  std::printf("  %-24s %10s %10s %8s\n", "", "software", "x87", "ratio");
  row("add", perSecond([&](int i) { return bitsOf(ext::add(in(a, i), in(b, i))); }), hardware[0]);
  row("subtract", perSecond([&](int i) { return bitsOf(ext::subtract(in(a, i), in(b, i))); }),
      hardware[1]);
  row("multiply", perSecond([&](int i) { return bitsOf(ext::multiply(in(a, i), in(b, i))); }),
      hardware[2]);
  row("divide", perSecond([&](int i) { return bitsOf(ext::divide(in(a, i), in(b, i))); }),
      hardware[3]);
  row("square root",
      perSecond([&](int i) { return bitsOf(ext::squareRoot(ext::magnitude(in(a, i)))); }),
      hardware[4]);
  row("sine", perSecond([&](int i) { return bitsOf(toe::sinExtended(in(angles, i))); }),
      hardware[5]);
  row("cosine", perSecond([&](int i) { return bitsOf(toe::cosExtended(in(angles, i))); }),
      hardware[6]);
  row("arctangent", perSecond([&](int i) { return bitsOf(toe::atanExtended(in(a, i))); }),
      hardware[7]);
  // One byte of the result is enough for the sink; adding 0ull widens it to an unsigned 64-bit
  // integer.
  row("Real48 store",
      perSecond([&](int i) { return toe::Real48::store(in(a, i)).bytes()[0] + 0ull; }), 0);
  // Stored ahead of the measurement, so that the next row times the load alone.
  std::vector<toe::Real48> stored;
  for (int i = 0; i < COUNT; ++i) stored.push_back(toe::Real48::store(in(a, i)));
  row("Real48 load",
      perSecond([&](int i) { return bitsOf(stored[static_cast<std::size_t>(i)].load()); }), 0);
  // Index 17 is the last of the eighteen digits.
  row("18 decimal digits", perSecond([&](int i) {
        return static_cast<std::uint64_t>(toe::toDecimalDigits(in(a, i)).digits[17]);
      }),
      0);
  return 0;
}
