// A student who solves the circuit by hand, independently of the program: the circuit's own
// formulas (complex amplitudes, the characteristic equation, the constants from the initial
// conditions) in long double, written down the ways students write them: each number rounded
// to a few significant digits and the next step worked out from the numbers written (or from
// calculator digits), angles in -180..180 or not, (-A, fi + 180) for (A, fi), phasors in polar,
// exponential or rectangular form, time functions as bare numbers or term by term with their
// exponents' rates or roots' names, cosines for sines, the report's own labels, a typographic
// minus; by the routes students take (A2 from A1, I2pr by the node rule, i2(t) as ul(t)/R2, the
// forced terms by the element laws). A mistake may be made on purpose and carried on.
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

  // How the numbers are written.
  enum class Polar { Report, Exponential, AngleSign };
  Polar polar = Polar::Report;  // "9.17*ej31.7", "9.17*e^(j31.7°)" and its kin, "9.17∠31.7°"
  bool imaginaryFirst = false;  // a rectangular number as "2.858j + 0.899"
  bool conjugateFirst = false;  // P1 = -b - j*wfree, P2 = -b + j*wfree
  bool reportLabels = false;  // A1 and A2, the unnamed phase equation, "Угол fi = 25.1  A = …"
  enum class Line { Numbers, Rates, RootNames };
  Line line = Line::Numbers;  // "-3.44 1.28 8.76 14.3", "-3.44*e^(-115t) + …", "…*e^(p1t) + …"
  bool cosines = false;       // a line's forced sinusoid as a cosine, its phase 90 less
  bool termsReordered = false;  // the sinusoid first, then the exponentials the other way round

  // The routes taken.
  bool secondFromFirst = false;      // A2 = -xpr(0) - A1; A from the derivative's equation
  bool byNodeRule = false;           // I2pr = I1pr - I3pr
  bool byVoltage = false;            // i2(t) = ul(t)/R2
  bool forcedByElementLaws = false;  // ul(t)'s forced term I3pr*jXL, i1(t)'s Ucpr*jwC

  // A slip made in one value as it is worked out, carried on: its first number (a phasor's
  // magnitude, a line's first coefficient) times `slipFactor`.
  std::string slipIn;
  Real slipFactor = 1;
};

// One value as the student writes it, named as the answer file names it.
struct StudentValue {
  std::string name;
  enum class Kind { Number, Angle, Phasor, Root, Line, Equation } kind;
  std::vector<Real> numbers;     // a phasor: magnitude and angle; a root: its two parts
  std::vector<bool> angle = {};  // for a line: which of its numbers are angles
  // For a time function: the rates its terms are written with, the roots P1 and P2, or -b and
  // wfree for a damped sinusoid.
  std::vector<Real> rates = {};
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
    Complex I2, I3;
    if (hand_.byNodeRule) {
      I3 = phasor(written, "I3pr", Ul / jXL);
      I2 = phasor(written, "I2pr", I1 - I3);
    } else {
      I2 = phasor(written, "I2pr", Ul / c.R2);
      I3 = phasor(written, "I3pr", Ul / jXL);
    }
    // No energy at switching: the source drives R1 and R2 alone.
    const Real i20 = number(written, "i2(0)", c.A * std::sin(radians(c.B)) / (c.R1 + c.R2));
    const Real ul0 = number(written, "ul(0)", i20 * c.R2);
    const Real i3pr0 = number(written, "i3pr(0)", I3.imag());
    const Real ulpr0 = number(written, "ulpr(0)", (jXL * I3).imag());
    const Real ulFree = number(written, "ulsv(0)", ul0 - ulpr0);
    // The forced terms of ul(t) and i1(t): the phasors found before, or by the element laws.
    const Complex ulForced = hand_.forcedByElementLaws ? roundedPolar(jXL * I3) : Ul;
    if (D >= 0) {
      const Real P1 = number(written, "P1", (-b + std::sqrt(D)) / (2 * a));
      const Real P2 = number(written, "P2", (-b - std::sqrt(D)) / (2 * a));
      // A1 + A2 = -x(0) forced, P1*A1 + P2*A2 = the free derivative at 0, by Cramer's rule, or
      // A2 from A1 by the first.
      const auto constants = [&](Real forced, Real free, Real element, const char* one,
                                 const char* two) {
        const Real det = P2 - P1, rhs = free / element;
        const Real first = number(written, one, (-forced * P2 - rhs) / det);
        const Real second = hand_.secondFromFirst ? -forced - first : (rhs + forced * P1) / det;
        return std::pair<Real, Real>{first, number(written, two, second)};
      };
      const auto [A1L, A2L] = constants(i3pr0, ulFree, c.L, "A1L", "A2L");
      line(written, "i3(t)", {A1L, A2L}, I3, {P1, P2});
      const Real u1 = slipped("ul(t)", rounded(c.L * P1 * A1L)), u2 = rounded(c.L * P2 * A2L);
      line(written, "ul(t)", {u1, u2}, ulForced, {P1, P2});
      const Real i10 = number(written, "i1(0)", i20);
      const Real ucpr0 = number(written, "ucpr(0)", Uc.imag());
      const Real i1pr0 = number(written, "i1pr(0)", (Uc / Complex(0, -XC)).imag());
      const Real i1Free = number(written, "i1sv(0)", i10 - i1pr0);
      const auto [A1C, A2C] = constants(ucpr0, i1Free, c.C, "A1C", "A2C");
      line(written, "Uc(t)", {A1C, A2C}, Uc, {P1, P2});
      const Real k1 = rounded(c.C * P1 * A1C), k2 = rounded(c.C * P2 * A2C);
      const Complex i1Forced =
          hand_.forcedByElementLaws ? roundedPolar(Uc * Complex(0, w * c.C)) : I1;
      line(written, "i1(t)", {k1, k2}, i1Forced, {P1, P2});
      if (hand_.byVoltage) {
        line(written, "I2(t)", {rounded(u1 / c.R2), rounded(u2 / c.R2)},
             roundedPolar(ulForced / c.R2), {P1, P2});
      } else {
        line(written, "I2(t)", {rounded(k1 - A1L), rounded(k2 - A2L)}, I2, {P1, P2});
      }
      return written;
    }
    const Real damping = rounded(b / (2 * a)), ringing = rounded(std::sqrt(-D) / (2 * a));
    root(written, "P1", -damping, hand_.conjugateFirst ? -ringing : ringing);
    root(written, "P2", -damping, hand_.conjugateFirst ? ringing : -ringing);
    const Complex p(-damping, ringing);
    // A*sin(fi) = -x(0) forced and A*(p's real part*sin(fi) + its imaginary part*cos(fi))
    // = the free derivative at 0, divided: ctg(fi) from an equation of three numbers.
    const auto damped = [&](Real forced, Real free, Real element, const char* equation,
                            const char* angleName, const char* amplitudeName) {
      const Real left = rounded(free / -forced), damp = rounded(-element * damping),
                 ctg = rounded(element * ringing);
      written.push_back({equation, StudentValue::Kind::Equation, {left, damp, ctg}});
      // The arccotangent in 0..180 degrees.
      Real fi = roundedAngle(degrees(std::atan2(Real(1), (left - damp) / ctg)));
      const Real s = std::sin(radians(fi));
      // The amplitude from A*sin(fi) = -x(0), or from the derivative's equation.
      Real amplitude =
          rounded(hand_.secondFromFirst
                      ? free / (element * (-damping * s + ringing * std::cos(radians(fi))))
                      : -forced / s);
      amplitude = slipped(amplitudeName, amplitude);
      if (hand_.negativeAmplitudes) {
        amplitude = -amplitude;
        fi += 180;
      }
      fi = shownAngle(fi);
      written.push_back({angleName, StudentValue::Kind::Angle, {fi}});
      written.push_back({amplitudeName, StudentValue::Kind::Number, {amplitude}});
      return std::pair<Real, Real>{amplitude, fi};
    };
    const std::vector<Real> rates = {-damping, ringing};
    const auto [Afree, fiL] = damped(i3pr0, ulFree, c.L, "eqL", "fiL", "Afree");
    sinusoids(written, "i3(t)", std::polar(Afree, radians(fiL)), I3, Afree < 0, rates);
    const Complex ulDamped = roundedPolar(c.L * std::polar(Afree, radians(fiL)) * p);
    sinusoids(written, "Ul(t)", ulDamped, ulForced, false, rates);
    const Real i10 = number(written, "i1(0)", i20);
    const Real ucpr0 = number(written, "ucpr(0)", Uc.imag());
    const Real i1pr0 = number(written, "i1pr(0)", (Uc / Complex(0, -XC)).imag());
    const Real i1Free = number(written, "i1sv(0)", i10 - i1pr0);
    const auto [Bfree, fiC] = damped(ucpr0, i1Free, c.C, "eqC", "fiC", "Bfree");
    sinusoids(written, "Uc(t)", std::polar(Bfree, radians(fiC)), Uc, Bfree < 0, rates);
    const Complex i1Damped = roundedPolar(c.C * std::polar(Bfree, radians(fiC)) * p);
    const Complex i1Forced =
        hand_.forcedByElementLaws ? roundedPolar(Uc * Complex(0, w * c.C)) : I1;
    sinusoids(written, "I1(t)", i1Damped, i1Forced, false, rates);
    if (hand_.byVoltage) {
      sinusoids(written, "I2(t)", roundedPolar(ulDamped / c.R2), roundedPolar(ulForced / c.R2),
                false, rates);
    } else {
      sinusoids(written, "I2(t)", roundedPolar(i1Damped - std::polar(Afree, radians(fiL))), I2,
                false, rates);
    }
    return written;
  }

  // The answer file of `values`, a value a line: with the report's labels, fi and its
  // amplitude share a line, as the report prints them.
  std::string answerFile(const std::vector<StudentValue>& values) const {
    std::string text = "# решено вручную\n";
    for (std::size_t k = 0; k < values.size(); ++k) {
      const StudentValue& value = values[k];
      const bool labelled = hand_.reportLabels && (value.name == "fiL" || value.name == "fiC") &&
                            k + 1 < values.size();
      if (labelled) {
        text += "\u0423\u0433\u043e\u043b fi = " + textOf(value, k) + "  " +
                (value.name == "fiL" ? "A" : "B") + " = " + textOf(values[k + 1], k + 1) + "\n";
        ++k;
        continue;
      }
      text += nameOf(value) + textOf(value, k) + "\n";
    }
    return text;
  }

  // The numbers of a value as the student writes them; `variant` picks among the forms of one
  // kind, so that a solution holds several of them.
  std::string textOf(const StudentValue& value, std::size_t variant = 0) const {
    using Kind = StudentValue::Kind;
    switch (value.kind) {
      case Kind::Number:
        return written(value.numbers[0], false);
      case Kind::Angle:
        return written(value.numbers[0], true);
      case Kind::Root:
        return rectangular(value.numbers[0], value.numbers[1]);
      case Kind::Phasor:
        if (hand_.rectangularPhasors) {
          const Complex z = std::polar(value.numbers[0], radians(value.numbers[1]));
          return rectangular(z.real(), z.imag());
        }
        return polarText(value.numbers[0], value.numbers[1], variant);
      case Kind::Equation:
        if (hand_.line == Handwriting::Line::Numbers && !hand_.reportLabels) break;
        return written(value.numbers[0], false) + " = " + written(value.numbers[1], false) +
               afterSign(value.numbers[2]) + "*ctg(fi)";
      case Kind::Line:
        if (hand_.line == Handwriting::Line::Numbers) break;
        return termsOf(value, variant);
    }
    std::string text;
    for (std::size_t k = 0; k < value.numbers.size(); ++k) {
      text +=
          (k == 0 ? "" : "  ") + written(value.numbers[k], !value.angle.empty() && value.angle[k]);
    }
    return text;
  }

  static Real radians(Real degrees) { return degrees * PI / 180; }
  static Real degrees(Real radians) { return radians * 180 / PI; }

 private:
  static constexpr Real PI = 3.141592653589793238462643383279502884L;

  std::string nameOf(const StudentValue& value) const {
    if (!hand_.reportLabels) return value.name + " = ";
    if (value.name == "A1L" || value.name == "A1C") return "A1 = ";
    if (value.name == "A2L" || value.name == "A2C") return "A2 = ";
    if (value.name == "eqL" || value.name == "eqC") return "";
    return value.name + " = ";
  }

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
  Real slipped(const std::string& name, Real x) const {
    return name == hand_.slipIn ? x * hand_.slipFactor : x;
  }

  Real number(std::vector<StudentValue>& values, const char* name, Real x) const {
    values.push_back({name, StudentValue::Kind::Number, {rounded(slipped(name, x))}});
    return values.back().numbers[0];
  }
  void root(std::vector<StudentValue>& values, const char* name, Real re, Real im) const {
    values.push_back({name, StudentValue::Kind::Root, {re, im}});
  }
  Complex phasor(std::vector<StudentValue>& values, const char* name, Complex z) const {
    const Complex kept = roundedPolar(slipped(name, 1) * z);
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
            Complex forced, std::vector<Real> roots) const {
    const auto [amplitude, angle] = forcedTerm(forced, hand_.negativeAmplitudes);
    coefficients.push_back(amplitude);
    coefficients.push_back(angle);
    values.push_back({name, StudentValue::Kind::Line, coefficients, {0, 0, 0, 1}, roots});
  }
  // A damped sinusoid and a forced one; `asWritten` keeps a damped amplitude's own sign.
  void sinusoids(std::vector<StudentValue>& values, const char* name, Complex damped,
                 Complex forced, bool negativeDamped, std::vector<Real> rates) const {
    const auto [A, fi] = forcedTerm(damped, negativeDamped);
    const auto [M, psi] = forcedTerm(forced, hand_.negativeAmplitudes);
    values.push_back({name, StudentValue::Kind::Line, {A, fi, M, psi}, {0, 1, 0, 1}, rates});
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
  // " + 1.28" or " - 1.28": a term after the first.
  std::string afterSign(Real x, bool isAngle = false) const {
    return (x < 0 ? " " + hand_.minus + " " : " + ") + written(std::fabs(x), isAngle);
  }

  std::string rectangular(Real re, Real im) const {
    if (hand_.imaginaryFirst) {
      // "5.72j + 1.79": the sum's sign spaced, so that it is not the j's number's own.
      return written(im, false) + "j" + afterSign(re);
    }
    return written(re, false) + (im < 0 ? hand_.minus : "+") + "j" + written(std::fabs(im), false);
  }

  // Magnitude and angle in one of the forms of the kind asked for.
  std::string polarText(Real magnitude, Real angle, std::size_t variant) const {
    const std::string m = written(magnitude, false);
    switch (hand_.polar) {
      case Handwriting::Polar::Report:
        break;
      case Handwriting::Polar::AngleSign:
        return m + "\u2220" + written(angle, true) + "\u00B0";
      case Handwriting::Polar::Exponential: {
        // The sign before the j, or after it; brackets, braces or none; e^ or exp.
        const std::string sign = angle < 0 ? hand_.minus : "";
        const std::string a = written(std::fabs(angle), true);
        switch (variant % 6) {
          case 0:
            return m + "*e^(" + sign + "j" + a + "\u00B0)";
          case 1:
            return m + "\u00B7e^(" + sign + "j*" + a + ")";
          case 2:
            return m + "*exp(" + sign + "j" + a + ")";
          case 3:
            return m + " e^{j(" + written(angle, true) + ")}";
          case 4:
            return m + "*e^" + sign + "j" + a;
          default:
            return m + "e^(" + sign + a + "j)";
        }
      }
    }
    return m + "*ej" + written(angle, true);
  }

  // A time function term by term, with its exponents' rates or its roots' names.
  std::string termsOf(const StudentValue& value, std::size_t variant) const {
    const std::vector<Real>& n = value.numbers;
    const bool names = hand_.line == Handwriting::Line::RootNames;
    // The forced sinusoid, as a sine or as a cosine 90 degrees less.
    const std::string forced = written(n[2], false) + (hand_.cosines ? "*cos(" : "*sin(") +
                               (names ? "wt" : "314t") +
                               afterSign(hand_.cosines ? n[3] - 90 : n[3], true) + ")";
    std::vector<std::string> terms;
    if (value.angle[1]) {
      // A*e^(-bt)*sin(wfree*t + fi).
      terms.push_back(written(n[0], false) +
                      (names ? "*e(-bt)*sin(wt"
                             : "*e^(" + written(value.rates[0], false) + "t)*sin(" +
                                   written(value.rates[1], false) + "t") +
                      afterSign(n[1], true) + ")");
    } else {
      for (std::size_t k = 0; k < 2; ++k) {
        const std::string exponent =
            names ? (variant % 2 == 0 ? "*e^(p" + std::to_string(k + 1) + "t)"
                                      : "*ep" + std::to_string(k + 1) + "t")
                  : (variant % 2 == 0 ? "*e^(" + written(value.rates[k], false) + "t)"
                                      : "*exp(" + written(value.rates[k], false) + "*t)");
        terms.push_back(written(n[k], false) + exponent);
      }
      if (hand_.termsReordered) std::swap(terms[0], terms[1]);
    }
    if (hand_.termsReordered) {
      terms.insert(terms.begin(), forced);
    } else {
      terms.push_back(forced);
    }
    std::string text;
    for (std::size_t k = 0; k < terms.size(); ++k) {
      // A negative coefficient after the first term stands as the sum's minus.
      if (k > 0 && terms[k].starts_with(hand_.minus)) {
        text += " " + hand_.minus + " " + terms[k].substr(hand_.minus.size());
      } else {
        text += (k == 0 ? "" : " + ") + terms[k];
      }
    }
    return text;
  }

  Handwriting hand_;
};

}  // namespace toe::testing
