// The circuit's sections checked against physics rather than against their own formulas:
// polar conversion by quadrant, the steady state against complex arithmetic, and the
// initial conditions that the integration constants must satisfy over many circuits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "report/run_context.h"
#include "solution/initial_values.h"
#include "solution/roots.h"
#include "solution/steady_state.h"
#include "tests/support/extended_values.h"
#include "tests/support/fake_console.h"
#include "tests/support/stop_code.h"
#include "transient_complex/capacitor.h"
#include "transient_complex/current_i2.h"
#include "transient_complex/inductor.h"
#include "transient_complex/phase_equation.h"
#include "transient_real/capacitor.h"
#include "transient_real/current_i2.h"
#include "transient_real/inductor.h"

namespace toe {
namespace {

using testing::ext;
using testing::FakeConsole;
using testing::stopCodeOf;
using Complex = std::complex<long double>;

// Reads the number back from its Real48 form, so the checks see what the report stored, with its
// rounding, and not the extended value it was computed from.
long double value(const Real48& r) { return testing::ld(r.load()); }

// EXPECT_NEAR works in double; these checks need the extended format.
void expectWithin(long double actual, long double expected, long double tolerance,
                  const char* what) {
  // A NaN fails here too, because every comparison with it is false. The message prints doubles,
  // so two values that differ only beyond a double's digits look alike in it.
  EXPECT_LE(std::fabs(actual - expected), tolerance)
      << what << ": " << static_cast<double>(actual) << " vs " << static_cast<double>(expected);
}

class WithConsole : public ::testing::Test {
 protected:
  // Declared before run, which is built on it: members are constructed in the order of
  // declaration.
  FakeConsole screen;
  RunContext run{screen, nullptr};
};

// The expected deg runs from -90 up to 270, not within -180 to 180 as std::arg gives: a negative
// real part adds 180 to the arctangent. For (-3, -4) that is 53.13 + 180 = 233.13, and for (-3, 4)
// it is -53.13 + 180 = 126.87.
struct PolarCase {
  long double re, im, mag, deg;
};

TEST(ToPolar, AngleByQuadrant) {
  const PolarCase cases[] = {
      {3, 4, 5, 53.130102354155978703L},
      {3, -4, 5, -53.130102354155978703L},
      {-3, 4, 5, 126.869897645844021297L},
      {-3, -4, 5, 233.130102354155978703L},
      {-3, 0, 3, 180},
      {3, 0, 3, 0},
  };
  for (const auto& c : cases) {
    Phasor p;
    toPolar(p, Real48::store(ext(c.re)), Real48::store(ext(c.im)));
    // Compared exactly: 9 + 16 and its root 5 have no rounding in either format. The angle needs a
    // tolerance, since a Real48 near 233 has a spacing of about 2.3e-10.
    EXPECT_EQ(value(p.mag), c.mag) << c.re << "," << c.im;
    expectWithin(value(p.deg), c.deg, 1e-9L, "angle");
  }
}

TEST(ToPolar, ZeroRealPartStopsAfterTheMagnitude) {
  Phasor p;
  EXPECT_EQ(stopCodeOf([&] { toPolar(p, Real48(), Real48::store(4)); }), StopCode::DivisionByZero);
  EXPECT_EQ(value(p.mag), 4.0L) << "the magnitude is stored before the division";
  // With both parts zero the quotient is 0/0, which stops with InvalidOperation, not
  // DivisionByZero.
  EXPECT_EQ(stopCodeOf([&] { toPolar(p, Real48(), Real48()); }), StopCode::InvalidOperation);
}

TEST_F(WithConsole, ReactanceUsesOmegaOf314) {
  CircuitState s;
  s.L = ext(0.01L);
  s.C = ext(0.001L);
  s.R1 = 10;
  s.R2 = 10;
  s.A = 100;
  s.B = 30;
  computeSteadyState(run, s);
  // 314 * 0.01 is 3.14, while 2*pi*50 would give 3.1416, far outside the tolerance. The 1e-11
  // leaves room for the Real48 rounding of both L and the product.
  expectWithin(value(s.Z2LIm), 3.14L, 1e-11L, "w*L");
}

// A circuit drawn at random over the range of a course's problems.
CircuitState randomCircuit(std::mt19937_64& random) {
  auto logUniform = [&](long double low, long double high) {
    std::uniform_real_distribution<double> u(0, 1);
    // Gives every decade the same chance: with u = 0.5 the range 1 to 1000 yields about 31.6,
    // where a plain uniform draw would seldom go below 10.
    return ext(low * std::pow(high / low, static_cast<long double>(u(random))));
  };
  CircuitState s;
  s.L = logUniform(1e-3L, 1);
  s.C = logUniform(1e-6L, 1e-2L);
  s.R1 = logUniform(1, 1000);
  s.R2 = logUniform(1, 1000);
  s.A = logUniform(1, 1000);
  // Reaches past a full turn both ways, so the source's angle also arrives unreduced.
  s.B = ext(std::uniform_real_distribution<double>(-400, 400)(random));
  return s;
}

// Compares directions, not numbers: 233.13 and -126.87 differ by 360 and are at distance 0, while
// 179.9 and -179.9 are 0.2 apart, not 359.8.
long double angleDistanceModulo360(long double a, long double b) {
  const long double d = std::fmod(std::fabs(a - b), 360.0L);
  return std::min(d, 360 - d);
}

// The caller names the scale because the expected value is often zero, where a tolerance relative
// to it would allow no error. The sums below pass the total size of their terms.
void expectNearRelative(long double actual, long double expected, long double scale,
                        const char* what) {
  expectWithin(actual, expected, 1e-8L * scale, what);
}

TEST_F(WithConsole, SteadyStateAgreesWithComplexArithmetic) {
  std::mt19937_64 random(23);
  for (int i = 0; i < 300; ++i) {
    CircuitState s = randomCircuit(random);
    computeSteadyState(run, s);
    // Takes the parameters as stored in s, so the rounding of the inputs is common to both sides
    // and only the calculation is compared.
    const long double wL = 314 * value(s.L), xc = 1 / (314 * value(s.C));
    // R2 and the inductor in parallel; R1 and the capacitor are in series with them. Both branches
    // share the voltage ul, which gives the last two rows their currents.
    const Complex zab = value(s.R2) * Complex(0, wL) / Complex(value(s.R2), wL);
    const Complex zvx = value(s.R1) + Complex(0, -xc) + zab;
    const Complex e = std::polar(value(s.A), value(s.B) * std::acos(-1.0L) / 180);
    const Complex i1 = e / zvx, uc = i1 * Complex(0, -xc), ul = i1 * zab;
    const struct {
      const char* name;
      const Phasor& phasor;
      Complex expected;
    } rows[] = {{"Zab", s.Zab, zab},
                {"Zvx", s.Zvx, zvx},
                {"I1pr", s.I1pr, i1},
                {"Ucpr", s.Ucpr, uc},
                {"Ulpr", s.Ulpr, ul},
                {"I2pr", s.I2pr, ul / value(s.R2)},
                {"I3pr", s.I3pr, ul / Complex(0, wL)}};
    for (const auto& row : rows) {
      expectNearRelative(value(row.phasor.mag), std::abs(row.expected), std::abs(row.expected),
                         row.name);
      EXPECT_LT(angleDistanceModulo360(value(row.phasor.deg),
                                       std::arg(row.expected) * 180 / std::acos(-1.0L)),
                1e-7L)
          << row.name;
    }
  }
}

// Runs a whole report on a random circuit; false when a stop ended it.
bool runReport(RunContext& run, CircuitState& s, RootKind& kind) {
  // The state and kind live outside the lambda, so a stop leaves them partly filled. The caller
  // may use them only when the result is true.
  const auto stop = stopCodeOf([&] {
    kind = solveCharacteristicEquation(run, s);
    computeSteadyState(run, s);
    if (kind == RootKind::Real) {
      reportInductorRealRoots(run, s);
      reportCapacitorRealRoots(run, s);
      reportCurrentI2RealRoots(run, s);
    } else {
      reportInductorComplexRoots(run, s);
      reportCapacitorComplexRoots(run, s);
      reportCurrentI2ComplexRoots(run, s);
    }
  });
  return !stop;
}

// I2f = I1pr - I3pr loses digits where the two nearly cancel, so the tolerance is taken
// relative to I1pr.
void expectForcedI2(const CircuitState& s) {
  // The error of the difference is about as large as that of I1pr, so its angle error grows by
  // this ratio: with 10 for I1pr and 0.1 for I2pr, the 1e-6 degrees become 1e-4.
  const long double cancellation = value(s.I1pr.mag) / value(s.I2pr.mag);
  expectNearRelative(value(s.I2f.mag), value(s.I2pr.mag), value(s.I1pr.mag), "|I2f| = |I2pr|");
  EXPECT_LT(angleDistanceModulo360(value(s.I2f.deg), value(s.I2pr.deg)), 1e-6L * cancellation);
}

// At t = 0 both exponentials are 1, so each initial condition is a plain sum of the two constants
// and the forced value. Current in L and voltage on C start from zero.
void checkRealConstants(const CircuitState& s) {
  const long double A1L = value(s.A1L), A2L = value(s.A2L), i3pr0 = value(s.i3pr_0);
  const long double P1L = value(s.P1L), P2L = value(s.P2L);
  const long double scaleI3 = std::fabs(A1L) + std::fabs(A2L) + std::fabs(i3pr0);
  expectNearRelative(A1L + A2L + i3pr0, 0, scaleI3, "i3(0) = 0");
  // No factor L appears in the sum: for it to be a voltage, P1L and P2L must already carry L. In
  // the same way P1C and P2C carry C, which makes the later sum a current.
  const long double scaleUl = std::fabs(P1L * A1L) + std::fabs(P2L * A2L) +
                              std::fabs(value(s.ulpr_0)) + std::fabs(value(s.ul_0));
  expectNearRelative(P1L * A1L + P2L * A2L + value(s.ulpr_0), value(s.ul_0), scaleUl,
                     "L*di3/dt(0) = ul(0)");

  const long double A1C = value(s.A1C), A2C = value(s.A2C), ucpr0 = value(s.ucpr_0);
  const long double P1C = value(s.P1C), P2C = value(s.P2C);
  expectNearRelative(A1C + A2C + ucpr0, 0, std::fabs(A1C) + std::fabs(A2C) + std::fabs(ucpr0),
                     "uc(0) = 0");
  const long double scaleI1 = std::fabs(P1C * A1C) + std::fabs(P2C * A2C) +
                              std::fabs(value(s.i1pr_0)) + std::fabs(value(s.i1_0));
  expectNearRelative(P1C * A1C + P2C * A2C + value(s.i1pr_0), value(s.i1_0), scaleI1,
                     "C*duc/dt(0) = i1(0)");

  // i2 = ul / R2: the I2 line's exponential coefficients are those of ul(t) over R2.
  const long double R2 = value(s.R2);
  // Since i2 = i1 - i3, the i3 coefficient is taken from that of i1 before comparing with the
  // voltage term over R2.
  expectNearRelative(value(s.i1A1) - A1L, P1L * A1L / R2, scaleUl / R2, "I2 first term");
  expectNearRelative(value(s.i1A2) - A2L, P2L * A2L / R2, scaleUl / R2, "I2 second term");
  expectForcedI2(s);
}

void checkComplexConstants(const CircuitState& s) {
  const long double fiL = value(s.fiL), fiC = value(s.fiC);
  const long double Afree = value(s.Afree), Bfree = value(s.Bfree);
  // The angle stays within a quarter turn of zero and the amplitude takes the sign instead: with
  // i3pr_0 = 1 and fiL = pi/6, Afree must be -2, as -2 * 0.5 + 1 = 0.
  EXPECT_LE(std::fabs(fiL), std::acos(-1.0L) / 2) << "no quadrant correction";
  expectNearRelative(Afree * std::sin(fiL) + value(s.i3pr_0), 0, std::fabs(Afree), "i3(0) = 0");
  expectNearRelative(Bfree * std::sin(fiC) + value(s.ucpr_0), 0, std::fabs(Bfree), "uc(0) = 0");
  // The capacitor's equation is the one left in the shared fields.
  const long double eqCtg = value(s.eqCtg), eqLeft = value(s.eqLeft);
  // Holds for fiC only, because the capacitor's section runs after the inductor's and replaces the
  // coefficients. Swapping those two calls in runReport would break this check.
  const long double right = value(s.eqDamp) + eqCtg * std::cos(fiC) / std::sin(fiC);
  expectNearRelative(right, eqLeft, std::fabs(eqLeft) + std::fabs(value(s.eqDamp)),
                     "the phase equation");
  // The voltage across R2 is that across L.
  const long double R2 = value(s.R2);
  // I2Free = I1Free - Afree at fiL: relative to the larger of the two.
  const long double freeScale = std::max(value(s.I1Free.mag), std::fabs(Afree));
  expectNearRelative(value(s.I2Free.mag), value(s.UlFree.mag) / R2, freeScale,
                     "|I2Free| = |UlFree| / R2");
  // A small I2Free left from two larger currents has a less certain angle, so the limit widens by
  // the same ratio as in expectForcedI2.
  EXPECT_LT(angleDistanceModulo360(value(s.I2Free.deg), value(s.UlFree.deg)),
            1e-6L * freeScale / value(s.I2Free.mag));
  expectNearRelative(value(s.UlfMag), value(s.Ulpr.mag), value(s.Ulpr.mag), "forced ul");
  expectNearRelative(value(s.I1fMag), value(s.I1pr.mag), value(s.I1pr.mag), "forced i1");
  expectForcedI2(s);
}

TEST_F(WithConsole, ConstantsSatisfyTheInitialConditionsOverManyCircuits) {
  std::mt19937_64 random(31);
  int realRuns = 0, complexRuns = 0;
  for (int i = 0; i < 2000; ++i) {
    CircuitState s = randomCircuit(random);
    RootKind kind{};
    // A circuit whose run stops is skipped, not failed; the two counts after the loop keep the
    // test from passing with hardly any circuit checked.
    if (!runReport(run, s, kind)) continue;
    SCOPED_TRACE(::testing::Message()
                 << "L=" << value(s.L) << " C=" << value(s.C) << " R1=" << value(s.R1)
                 << " R2=" << value(s.R2) << " A=" << value(s.A) << " B=" << value(s.B));
    if (kind == RootKind::Real) {
      checkRealConstants(s);
      ++realRuns;
    } else {
      checkComplexConstants(s);
      ++complexRuns;
    }
  }
  EXPECT_GT(realRuns, 100) << "the spread must reach both paths";
  EXPECT_GT(complexRuns, 100) << "the spread must reach both paths";
}

TEST_F(WithConsole, ZeroPhaseAngleLeavesTheAngleLineOpen) {
  CircuitState s;
  s.eqCtg = 0;  // ctg(fi) has no weight: fi is zero and sin(fi) too
  s.eqLeft = 1;
  // Must not be zero: the amplitude divides it by sin(fi) = 0, and 0/0 would stop with
  // InvalidOperation instead.
  s.i3pr_0 = 1;
  EXPECT_EQ(stopCodeOf([&] { solvePhaseEquation(run, s, s.i3pr_0, s.fiL, s.Afree, "  A="); }),
            StopCode::DivisionByZero);
  // The angle is already printed when the stop comes, but neither the "  A=" label nor a line end
  // follows it.
  EXPECT_EQ(screen.screen, "Угол fi=  0.00");
}

}  // namespace
}  // namespace toe

namespace toe {
namespace {

// The kind of roots follows the stored discriminant: the complex example scaled down until
// its discriminant (-0.4 times the scale squared) is too small for a Real48 is real.
TEST_F(WithConsole, ADiscriminantTooSmallToStoreIsZeroAndReal) {
  CircuitState s;
  // D = (R1*R2*C + L)^2 - 4*L*C*(R1 + R2)*R2 = 4e-42 - 4.4e-41 = -4e-41, whose size is below the
  // smallest Real48, about 2.9e-39. L and C themselves still fit.
  s.L = ext(1e-21L);
  s.C = ext(1e-24L);
  s.R1 = 10;
  s.R2 = 100;
  EXPECT_EQ(solveCharacteristicEquation(run, s), RootKind::Real);
  EXPECT_EQ(value(s.D), 0.0L);
  // rfind from position 0 can match only at the start, so this tests the first line and leaves the
  // rest of the output open.
  EXPECT_EQ(screen.screen.rfind("Корни уравнения действительные, дискреминант D=    0.000\r\n", 0),
            0u);
}

}  // namespace
}  // namespace toe
