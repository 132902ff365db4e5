// A student who solves the circuit by hand, independently of the program: the circuit's own
// formulas (complex amplitudes, the characteristic equation, the constants from the initial
// conditions) in long double, written down the ways students write them: each number rounded
// to a few significant digits and the next step worked out from the numbers written (or from
// calculator digits), angles in -180..180 or not, (-A, fi + 180) for (A, fi), phasors in polar
// or rectangular form, a typographic minus. A mistake may be made on purpose and carried on.
#pragma once

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

namespace toe::testing {

using Real = long double;
using Complex = std::complex<Real>;

struct CircuitValues {
  Real L, C, R1, R2, A, B;
};

struct Handwriting {
  int significant = 3;              // of every number but an angle
  int angleDecimals = 1;            // of every angle, in degrees
  bool halfTurnAngles = true;       // angles written in -180..180
  bool negativeAmplitudes = false;  // (A, fi) written as (-A, fi + 180)
  bool rectangularPhasors = false;  // "0.899+j2.858" for "2.996*ej72.57"
  std::string minus = "-";          // or the typographic minus "\u2212"
  bool carried = true;              // each step from the numbers written before
  bool seriesZab = false;           // the mistake Zab = R2 + jXL, carried on
};

// One value as the student writes it, named as the answer file names it.
struct StudentValue {
  std::string name;
  enum class Kind { Number, Angle, Phasor, Root, Line } kind;
  std::vector<Real> numbers;     // a phasor: magnitude and angle; a root: its two parts
  std::vector<bool> angle = {};  // for a line: which of its numbers are angles
};

class IndependentStudent {
 public:
  explicit IndependentStudent(Handwriting hand) : hand_(std::move(hand)) {}

  std::vector<StudentValue> solve(const CircuitValues& c) const {
    std::vector<StudentValue> written;
    const Real w = 314;
    const Real a = c.L * c.C * (c.R1 + c.R2), b = c.C * c.R1 * c.R2 + c.L;
    const Real D = number(written, "D", b * b - 4 * a * c.R2);
    const Real XL = number(written, "XL", w * c.L);
    const Complex jXL(0, XL);
    const Complex Zab =
        phasor(written, "Zab", hand_.seriesZab ? c.R2 + jXL : c.R2 * jXL / (c.R2 + jXL));
    const Real XC = number(written, "XC", 1 / (w * c.C));
    const Complex Zvx = phasor(written, "Zvx", c.R1 + Zab - Complex(0, XC));
    const Complex I1 = phasor(written, "I1pr", std::polar(c.A, radians(c.B)) / Zvx);
    const Complex Uc = phasor(written, "Ucpr", I1 * Complex(0, -XC));
    const Complex Ul = phasor(written, "Ulpr", I1 * Zab);
    const Complex I2 = phasor(written, "I2pr", Ul / c.R2);
    const Complex I3 = phasor(written, "I3pr", Ul / jXL);
    // No energy at switching: the source drives R1 and R2 alone.
    const Real i20 = number(written, "i2(0)", c.A * std::sin(radians(c.B)) / (c.R1 + c.R2));
    const Real ul0 = number(written, "ul(0)", i20 * c.R2);
    const Real i3pr0 = number(written, "i3pr(0)", I3.imag());
    const Real ulpr0 = number(written, "ulpr(0)", (jXL * I3).imag());
    const Real ulFree = number(written, "ulsv(0)", ul0 - ulpr0);
    if (D >= 0) {
      const Real P1 = number(written, "P1", (-b + std::sqrt(D)) / (2 * a));
      const Real P2 = number(written, "P2", (-b - std::sqrt(D)) / (2 * a));
      // A1 + A2 = -x(0) forced, P1*A1 + P2*A2 = the free derivative at 0, by Cramer's rule.
      const auto constants = [&](Real forced, Real free, Real element, const char* one,
                                 const char* two) {
        const Real det = P2 - P1, rhs = free / element;
        return std::pair<Real, Real>{number(written, one, (-forced * P2 - rhs) / det),
                                     number(written, two, (rhs + forced * P1) / det)};
      };
      const auto [A1L, A2L] = constants(i3pr0, ulFree, c.L, "A1L", "A2L");
      line(written, "i3(t)", {A1L, A2L}, I3);
      line(written, "ul(t)", {rounded(c.L * P1 * A1L), rounded(c.L * P2 * A2L)}, Ul);
      const Real i10 = number(written, "i1(0)", i20);
      const Real ucpr0 = number(written, "ucpr(0)", Uc.imag());
      const Real i1pr0 = number(written, "i1pr(0)", (Uc / Complex(0, -XC)).imag());
      const Real i1Free = number(written, "i1sv(0)", i10 - i1pr0);
      const auto [A1C, A2C] = constants(ucpr0, i1Free, c.C, "A1C", "A2C");
      line(written, "Uc(t)", {A1C, A2C}, Uc);
      const Real k1 = rounded(c.C * P1 * A1C), k2 = rounded(c.C * P2 * A2C);
      line(written, "i1(t)", {k1, k2}, I1);
      line(written, "I2(t)", {rounded(k1 - A1L), rounded(k2 - A2L)}, I2);
      return written;
    }
    const Real damping = rounded(b / (2 * a)), ringing = rounded(std::sqrt(-D) / (2 * a));
    root(written, "P1", -damping, ringing);
    root(written, "P2", -damping, -ringing);
    const Complex p(-damping, ringing);
    // A*sin(fi) = -x(0) forced and A*(p's real part*sin(fi) + its imaginary part*cos(fi))
    // = the free derivative at 0, divided: ctg(fi) from an equation of three numbers.
    const auto damped = [&](Real forced, Real free, Real element, const char* equation,
                            const char* angleName, const char* amplitudeName) {
      const Real left = rounded(free / -forced), damp = rounded(-element * damping),
                 ctg = rounded(element * ringing);
      written.push_back({equation, StudentValue::Kind::Line, {left, damp, ctg}, {0, 0, 0}});
      // The arccotangent in 0..180 degrees.
      Real fi = roundedAngle(degrees(std::atan2(Real(1), (left - damp) / ctg)));
      Real amplitude = rounded(-forced / std::sin(radians(fi)));
      if (hand_.negativeAmplitudes) {
        amplitude = -amplitude;
        fi += 180;
      }
      fi = shownAngle(fi);
      written.push_back({angleName, StudentValue::Kind::Angle, {fi}});
      written.push_back({amplitudeName, StudentValue::Kind::Number, {amplitude}});
      return std::pair<Real, Real>{amplitude, fi};
    };
    const auto [Afree, fiL] = damped(i3pr0, ulFree, c.L, "eqL", "fiL", "Afree");
    sinusoids(written, "i3(t)", std::polar(Afree, radians(fiL)), I3, Afree < 0);
    const Complex ulDamped = roundedPolar(c.L * std::polar(Afree, radians(fiL)) * p);
    sinusoids(written, "Ul(t)", ulDamped, Ul, false);
    const Real i10 = number(written, "i1(0)", i20);
    const Real ucpr0 = number(written, "ucpr(0)", Uc.imag());
    const Real i1pr0 = number(written, "i1pr(0)", (Uc / Complex(0, -XC)).imag());
    const Real i1Free = number(written, "i1sv(0)", i10 - i1pr0);
    const auto [Bfree, fiC] = damped(ucpr0, i1Free, c.C, "eqC", "fiC", "Bfree");
    sinusoids(written, "Uc(t)", std::polar(Bfree, radians(fiC)), Uc, Bfree < 0);
    const Complex i1Damped = roundedPolar(c.C * std::polar(Bfree, radians(fiC)) * p);
    sinusoids(written, "I1(t)", i1Damped, I1, false);
    sinusoids(written, "I2(t)", roundedPolar(i1Damped - std::polar(Afree, radians(fiL))), I2,
              false);
    return written;
  }

  // The answer file of `values`, a value a line.
  std::string answerFile(const std::vector<StudentValue>& values) const {
    std::string text = "# решено вручную\n";
    for (const StudentValue& value : values) text += value.name + " = " + textOf(value) + "\n";
    return text;
  }

  // The numbers of a value as the student writes them.
  std::string textOf(const StudentValue& value) const {
    using Kind = StudentValue::Kind;
    switch (value.kind) {
      case Kind::Number:
        return written(value.numbers[0], false);
      case Kind::Angle:
        return written(value.numbers[0], true);
      case Kind::Root:
        return written(value.numbers[0], false) + (value.numbers[1] < 0 ? hand_.minus : "+") + "j" +
               written(std::fabs(value.numbers[1]), false);
      case Kind::Phasor:
        if (hand_.rectangularPhasors) {
          const Complex z = std::polar(value.numbers[0], radians(value.numbers[1]));
          return written(z.real(), false) + (z.imag() < 0 ? " " + hand_.minus + " j" : " + j") +
                 written(std::fabs(z.imag()), false);
        }
        return written(value.numbers[0], false) + "*ej" + written(value.numbers[1], true);
      case Kind::Line:
        break;
    }
    std::string text;
    for (std::size_t k = 0; k < value.numbers.size(); ++k) {
      text += (k == 0 ? "" : "  ") + written(value.numbers[k], value.angle[k]);
    }
    return text;
  }

  static Real radians(Real degrees) { return degrees * PI / 180; }
  static Real degrees(Real radians) { return radians * 180 / PI; }

 private:
  static constexpr Real PI = 3.141592653589793238462643383279502884L;

  Real rounded(Real x) const {
    if (!hand_.carried || x == 0) return x;
    const Real unit =
        std::pow(Real(10), std::floor(std::log10(std::fabs(x))) - (hand_.significant - 1));
    return std::round(x / unit) * unit;
  }
  Real roundedAngle(Real degrees) const {
    if (!hand_.carried) return degrees;
    const Real unit = std::pow(Real(10), -hand_.angleDecimals);
    return std::round(degrees / unit) * unit;
  }
  Real shownAngle(Real degrees) const {
    if (!hand_.halfTurnAngles) return degrees;
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
  }
  Complex roundedPolar(Complex z) const {
    if (hand_.rectangularPhasors) return {rounded(z.real()), rounded(z.imag())};
    return std::polar(rounded(std::abs(z)), radians(roundedAngle(degrees(std::arg(z)))));
  }

  Real number(std::vector<StudentValue>& values, const char* name, Real x) const {
    values.push_back({name, StudentValue::Kind::Number, {rounded(x)}});
    return values.back().numbers[0];
  }
  void root(std::vector<StudentValue>& values, const char* name, Real re, Real im) const {
    values.push_back({name, StudentValue::Kind::Root, {re, im}});
  }
  Complex phasor(std::vector<StudentValue>& values, const char* name, Complex z) const {
    const Complex kept = roundedPolar(z);
    values.push_back(
        {name, StudentValue::Kind::Phasor, {std::abs(kept), shownAngle(degrees(std::arg(kept)))}});
    return kept;
  }
  // A forced term M*sin(wt + psi), or (-M, psi + 180).
  std::pair<Real, Real> forcedTerm(Complex z, bool negative) const {
    Real amplitude = std::abs(z), angle = degrees(std::arg(z));
    if (negative) {
      amplitude = -amplitude;
      angle += 180;
    }
    return {amplitude, shownAngle(angle)};
  }
  void line(std::vector<StudentValue>& values, const char* name, std::vector<Real> coefficients,
            Complex forced) const {
    const auto [amplitude, angle] = forcedTerm(forced, hand_.negativeAmplitudes);
    coefficients.push_back(amplitude);
    coefficients.push_back(angle);
    values.push_back({name, StudentValue::Kind::Line, coefficients, {0, 0, 0, 1}});
  }
  // A damped sinusoid and a forced one; `asWritten` keeps a damped amplitude's own sign.
  void sinusoids(std::vector<StudentValue>& values, const char* name, Complex damped,
                 Complex forced, bool negativeDamped) const {
    const auto [A, fi] = forcedTerm(damped, negativeDamped);
    const auto [M, psi] = forcedTerm(forced, hand_.negativeAmplitudes);
    values.push_back({name, StudentValue::Kind::Line, {A, fi, M, psi}, {0, 1, 0, 1}});
  }

  std::string written(Real x, bool isAngle) const {
    int decimals = hand_.angleDecimals;
    if (!isAngle) {
      const int exponent = x == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(x))));
      decimals = std::max(0, hand_.significant - 1 - exponent);
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, x);
    std::string result = text;
    if (result.starts_with('-')) result = hand_.minus + result.substr(1);
    return result;
  }

  Handwriting hand_;
};

}  // namespace toe::testing
