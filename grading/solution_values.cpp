#include "grading/solution_values.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "circuit/phasor.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

using enum ValueForm;
constexpr ValuePart PLAIN = ValuePart::Plain, PHASE = ValuePart::Phase, PHASOR = ValuePart::Phasor,
                    COMPLEX = ValuePart::Complex, SINUSOID = ValuePart::Sinusoid;
constexpr Shown ON_THE_WAY = Shown::OnTheWay;
using Sources = std::span<const Numbers>;

// A complex number in rectangular parts, for the formulas that add phasors.
struct Cx {
  Ext re, im;
};
Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
Cx operator*(Cx a, Cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Cx scaled(Cx a, Ext k) { return {a.re * k, a.im * k}; }

Cx fromPolar(Ext magnitude, Ext degrees) {
  const Ext radians = degrees * DEG_TO_RAD;
  return {magnitude * cos(radians), magnitude * sin(radians)};
}

Ext magnitudeOf(Cx z) { return sqrt(z.re * z.re + z.im * z.im); }

// The angle in degrees as the report's polar conversion gives it, arctan(im / re) with a
// half-turn added for a negative real part, so -90..270; the arctangent of the smaller ratio,
// so that a real part of zero gives its limit, +-90, rather than a stop.
Ext angleOf(Cx z) {
  if (z.re.isZero() && z.im.isZero()) return 0;
  if (compareMagnitudes(z.re, z.im) >= 0) {
    const Ext angle = atan(z.im / z.re) * RAD_TO_DEG;
    return z.re < 0 ? angle + 180 : angle;
  }
  const Ext angle = Ext(z.im < 0 ? -90 : 90) - atan(z.re / z.im) * RAD_TO_DEG;
  return angle < -90 ? angle + 360 : angle;
}

Numbers numbers(std::initializer_list<Ext> values) {
  Numbers result;
  for (const Ext value : values) result.at[result.count++] = value;
  return result;
}
Numbers polar(Cx z) { return numbers({magnitudeOf(z), angleOf(z)}); }
Numbers joined(Numbers a, Numbers b) {
  for (std::size_t k = 0; k < b.count; ++k) a.at[a.count++] = b[k];
  return a;
}

Cx asPhasor(const Numbers& n, std::size_t first) { return fromPolar(n[first], n[first + 1]); }

// The coefficients of the characteristic equation L*C*(R1 + R2)*p^2 + (C*R1*R2 + L)*p + R2.
Ext coefficientOfP(const CircuitInputs& in) { return in.C * in.R1 * in.R2 + in.L; }
Ext coefficientOfP2(const CircuitInputs& in) { return in.L * in.C * (in.R1 + in.R2); }

// The real roots, the one formed with +sqrt(D) first, from D as the solution writes them: a
// root that is a difference of near terms is as sensitive to D as the student's is.
std::pair<Ext, Ext> realRoots(const Circuit& c, Ext D) {
  const Ext b = coefficientOfP(c.inputs), twiceA = coefficientOfP2(c.inputs) * 2;
  const Ext root = D < 0 ? Ext(0) : sqrt(D);
  std::pair<Ext, Ext> roots{(-b + root) / twiceA, (-b - root) / twiceA};
  if (c.order == RootOrder::Swapped) std::swap(roots.first, roots.second);
  return roots;
}

// The complex root with the positive imaginary part, -b + j*wfree.
Cx complexRoot(const Circuit& c, Ext D) {
  const Ext twiceP2 = coefficientOfP2(c.inputs) * 2;
  return {-coefficientOfP(c.inputs) / twiceP2, (D > 0 ? Ext(0) : sqrt(-D)) / twiceP2};
}

// The two constants of A1*e^(P1*t) + A2*e^(P2*t) from x(0) = 0 and E*dx/dt(0) = y(0):
//   A1 + A2 = -xpr(0),   P1*A1 + P2*A2 = (y(0) - ypr(0)) / E = free / E.
Ext firstConstant(Ext P1, Ext P2, Ext forcedAtZero, Ext freeAtZero, Ext element) {
  return (freeAtZero / element + P2 * forcedAtZero) / (P1 - P2);
}
Ext secondConstant(Ext P1, Ext P2, Ext forcedAtZero, Ext freeAtZero, Ext element) {
  return (freeAtZero / element + P1 * forcedAtZero) / (P2 - P1);
}

// The angle fi of  left = damping + ctg*ctg(fi),  as the report takes it, in -90..90: the
// sign of the amplitude then takes up the half-turn.
Ext phaseOf(const Numbers& equation) {
  const Ext angle = angleOf({equation[0] - equation[1], equation[2]});
  return angle > 90 ? angle - 180 : angle;
}

// The derivative's free term, E*d/dt of A*e^(-bt)*sin(wfree*t + fi): E*A*P1*e^(j*fi).
Numbers derivativeOfFree(Ext element, Ext amplitude, Ext phase, const Numbers& root) {
  return polar(scaled(fromPolar(amplitude, phase) * Cx{root[0], root[1]}, element));
}

// A line that holds its sources' numbers as they are, in their order.
Numbers sourcesAsTheyAre(Sources s, const Circuit&) {
  Numbers line;
  for (const Numbers& source : s) line = joined(line, source);
  return line;
}

// The first line of both paths.
constexpr SolutionValue DISCRIMINANT[] = {
    {"D",
     "дискриминант характеристического уравнения",
     Number,
     {PLAIN},
     {},
     [](Sources, const Circuit& c) {
       const Ext b = coefficientOfP(c.inputs);
       return numbers({b * b - coefficientOfP2(c.inputs) * 4 * c.inputs.R2});
     }},
};

// The roots, real or complex.
constexpr SolutionValue REAL_ROOTS[] = {
    {"P1",
     "первый корень",
     Number,
     {PLAIN},
     {"D"},
     [](Sources s, const Circuit& c) { return numbers({realRoots(c, s[0][0]).first}); }},
    {"P2",
     "второй корень",
     Number,
     {PLAIN},
     {"D"},
     [](Sources s, const Circuit& c) { return numbers({realRoots(c, s[0][0]).second}); }},
};

constexpr SolutionValue COMPLEX_ROOTS[] = {
    {"P1",
     "первый корень",
     ComplexNumber,
     {COMPLEX},
     {"D"},
     [](Sources s, const Circuit& c) {
       const Cx root = complexRoot(c, s[0][0]);
       return numbers({root.re, root.im});
     }},
    {"P2",
     "второй корень",
     ComplexNumber,
     {COMPLEX},
     {"D"},
     [](Sources s, const Circuit& c) {
       const Cx root = complexRoot(c, s[0][0]);
       return numbers({root.re, -root.im});
     }},
};

// The impedances, the forced values and the initial values of the a-b section, the same
// on both paths.
constexpr SolutionValue STEADY_STATE[] = {
    {"XL",
     "сопротивление индуктивности wL",
     Number,
     {PLAIN},
     {},
     [](Sources, const Circuit& c) { return numbers({w * c.inputs.L}); },
     ON_THE_WAY},
    // R2 * jXL / (R2 + jXL).
    {"Zab",
     "сопротивление участка a-b",
     Phasor,
     {PHASOR},
     {"XL"},
     [](Sources s, const Circuit& c) {
       const Ext R2 = c.inputs.R2, XL = s[0][0];
       return numbers({R2 * XL / magnitudeOf({R2, XL}), Ext(90) - angleOf({R2, XL})});
     }},
    {"XC",
     "сопротивление ёмкости 1/(wC)",
     Number,
     {PLAIN},
     {},
     [](Sources, const Circuit& c) { return numbers({Ext(1) / (w * c.inputs.C)}); },
     ON_THE_WAY},
    // R1 + Zab - jXC.
    {"Zvx",
     "входное сопротивление",
     Phasor,
     {PHASOR},
     {"Zab", "XC"},
     [](Sources s, const Circuit& c) {
       return polar(Cx{c.inputs.R1, -s[1][0]} + asPhasor(s[0], 0));
     }},
    // E / Zvx.
    {"I1pr",
     "принуждённый ток I1",
     Phasor,
     {PHASOR},
     {"Zvx"},
     [](Sources s, const Circuit& c) {
       return numbers({c.inputs.A / s[0][0], c.inputs.B - s[0][1]});
     }},
    // The capacitor's voltage lags its current by 90 degrees.
    {"Ucpr",
     "принуждённое напряжение на ёмкости",
     Phasor,
     {PHASOR},
     {"I1pr", "XC"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0] * s[1][0], s[0][1] - 90});
     }},
    {"Ulpr",
     "принуждённое напряжение на участке a-b",
     Phasor,
     {PHASOR},
     {"I1pr", "Zab"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0] * s[1][0], s[0][1] + s[1][1]});
     }},
    {"I2pr",
     "принуждённый ток I2 в R2",
     Phasor,
     {PHASOR},
     {"Ulpr"},
     [](Sources s, const Circuit& c) {
       return numbers({s[0][0] / c.inputs.R2, s[0][1]});
     }},
    // The inductor's current lags its voltage by 90 degrees.
    {"I3pr",
     "принуждённый ток индуктивности I3",
     Phasor,
     {PHASOR},
     {"Ulpr", "XL"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0] / s[1][0], s[0][1] - 90});
     }},
    // No energy at switching: neither current in L nor charge on C, so the source drives
    // R1 and R2 alone.
    {"i2(0)",
     "ток i2 в момент коммутации",
     Number,
     {PLAIN},
     {},
     [](Sources, const Circuit& c) {
       const CircuitInputs& in = c.inputs;
       return numbers({in.A * sin(in.B * DEG_TO_RAD) / (in.R1 + in.R2)});
     }},
    {"ul(0)",
     "напряжение на индуктивности в момент коммутации",
     Number,
     {PLAIN},
     {"i2(0)"},
     [](Sources s, const Circuit& c) { return numbers({s[0][0] * c.inputs.R2}); }},
    {"i3pr(0)",
     "принуждённый ток индуктивности при t = 0",
     Number,
     {PLAIN},
     {"I3pr"},
     [](Sources s, const Circuit&) { return numbers({s[0][0] * sin(s[0][1] * DEG_TO_RAD)}); },
     ON_THE_WAY},
    // L*di3pr/dt at t = 0.
    {"ulpr(0)",
     "принуждённое напряжение на индуктивности при t = 0",
     Number,
     {PLAIN},
     {"I3pr", "XL"},
     [](Sources s, const Circuit&) {
       return numbers({s[1][0] * s[0][0] * cos(s[0][1] * DEG_TO_RAD)});
     },
     ON_THE_WAY},
    {"ulсв(0)",
     "свободная составляющая ul(0) - ulpr(0)",
     Number,
     {PLAIN},
     {"ul(0)", "ulpr(0)"},
     [](Sources s, const Circuit&) { return numbers({s[0][0] - s[1][0]}); },
     ON_THE_WAY,
     {},
     "ulsv(0)"},
};

// The inductor's constants and time functions, with real roots and with complex ones.
constexpr SolutionValue INDUCTOR_REAL_ROOTS[] = {
    {"A1L",
     "постоянная A1 тока индуктивности",
     Number,
     {PLAIN},
     {"P1", "P2", "i3pr(0)", "ulсв(0)"},
     [](Sources s, const Circuit& c) {
       return numbers({firstConstant(s[0][0], s[1][0], s[2][0], s[3][0], c.inputs.L)});
     }},
    {"A2L",
     "постоянная A2 тока индуктивности",
     Number,
     {PLAIN},
     {"P1", "P2", "i3pr(0)", "ulсв(0)"},
     [](Sources s, const Circuit& c) {
       return numbers({secondConstant(s[0][0], s[1][0], s[2][0], s[3][0], c.inputs.L)});
     }},
    {"i3(t)",
     "ток индуктивности",
     Line,
     {PLAIN, PLAIN, SINUSOID},
     {"A1L", "A2L", "I3pr"},
     sourcesAsTheyAre},
    // L*di3/dt: each exponential gains its root, the sinusoid wL and 90 degrees.
    {"ul(t)",
     "напряжение на индуктивности",
     Line,
     {PLAIN, PLAIN, SINUSOID},
     {"P1", "A1L", "P2", "A2L", "XL", "I3pr"},
     [](Sources s, const Circuit& c) {
       const Ext L = c.inputs.L;
       return numbers(
           {s[0][0] * L * s[1][0], s[2][0] * L * s[3][0], s[4][0] * s[5][0], s[5][1] + 90});
     }},
};

constexpr SolutionValue INDUCTOR_COMPLEX_ROOTS[] = {
    // (ul(0) - ulpr(0)) / (-i3pr(0)) = -L*b + L*wfree*ctg(fi).
    {"eqL",
     "уравнение угла fi тока индуктивности",
     Line,
     {PLAIN, PLAIN, PLAIN},
     {"ulсв(0)", "i3pr(0)", "P1"},
     [](Sources s, const Circuit& c) {
       const Ext L = c.inputs.L;
       return numbers({s[0][0] / -s[1][0], L * s[2][0], L * s[2][1]});
     }},
    {"fiL",
     "угол fi тока индуктивности",
     Number,
     {PHASE},
     {"eqL"},
     [](Sources s, const Circuit&) { return numbers({phaseOf(s[0])}); }},
    // From i3(0) = 0: A*sin(fi) = -i3pr(0).
    {"Afree",
     "амплитуда A свободного тока индуктивности",
     Number,
     {PLAIN},
     {"fiL", "i3pr(0)"},
     [](Sources s, const Circuit&) { return numbers({-s[1][0] / sin(s[0][0] * DEG_TO_RAD)}); },
     Shown::InTheReport,
     "fiL"},
    {"i3(t)",
     "ток индуктивности",
     Line,
     {SINUSOID, SINUSOID},
     {"Afree", "fiL", "I3pr"},
     sourcesAsTheyAre},
    {"Ul(t)",
     "напряжение на индуктивности",
     Line,
     {SINUSOID, SINUSOID},
     {"Afree", "fiL", "P1", "XL", "I3pr"},
     [](Sources s, const Circuit& c) {
       return joined(derivativeOfFree(c.inputs.L, s[0][0], s[1][0], s[2]),
                     numbers({s[3][0] * s[4][0], s[4][1] + 90}));
     }},
};

// The capacitor's initial values, on both paths after the inductor's section.
constexpr SolutionValue CAPACITOR_START[] = {
    {"i1(0)",
     "ток i1 в момент коммутации",
     Number,
     {PLAIN},
     {},
     [](Sources, const Circuit& c) {
       const CircuitInputs& in = c.inputs;
       return numbers({in.A * sin(in.B * DEG_TO_RAD) / (in.R1 + in.R2)});
     }},
    {"ucpr(0)",
     "принуждённое напряжение на ёмкости при t = 0",
     Number,
     {PLAIN},
     {"Ucpr"},
     [](Sources s, const Circuit&) { return numbers({s[0][0] * sin(s[0][1] * DEG_TO_RAD)}); },
     ON_THE_WAY},
    // C*ducpr/dt at t = 0.
    {"i1pr(0)",
     "принуждённый ток i1 при t = 0",
     Number,
     {PLAIN},
     {"Ucpr", "XC"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0] / s[1][0] * cos(s[0][1] * DEG_TO_RAD)});
     },
     ON_THE_WAY},
    {"i1св(0)",
     "свободная составляющая i1(0) - i1pr(0)",
     Number,
     {PLAIN},
     {"i1(0)", "i1pr(0)"},
     [](Sources s, const Circuit&) { return numbers({s[0][0] - s[1][0]}); },
     ON_THE_WAY,
     {},
     "i1sv(0)"},
};

// The capacitor's constants and time functions, and the current in R2.
constexpr SolutionValue CAPACITOR_REAL_ROOTS[] = {
    {"A1C",
     "постоянная A1 напряжения на ёмкости",
     Number,
     {PLAIN},
     {"P1", "P2", "ucpr(0)", "i1св(0)"},
     [](Sources s, const Circuit& c) {
       return numbers({firstConstant(s[0][0], s[1][0], s[2][0], s[3][0], c.inputs.C)});
     }},
    {"A2C",
     "постоянная A2 напряжения на ёмкости",
     Number,
     {PLAIN},
     {"P1", "P2", "ucpr(0)", "i1св(0)"},
     [](Sources s, const Circuit& c) {
       return numbers({secondConstant(s[0][0], s[1][0], s[2][0], s[3][0], c.inputs.C)});
     }},
    {"Uc(t)",
     "напряжение на ёмкости",
     Line,
     {PLAIN, PLAIN, SINUSOID},
     {"A1C", "A2C", "Ucpr"},
     sourcesAsTheyAre},
    // C*duc/dt.
    {"i1(t)",
     "ток i1",
     Line,
     {PLAIN, PLAIN, SINUSOID},
     {"P1", "A1C", "P2", "A2C", "XC", "Ucpr"},
     [](Sources s, const Circuit& c) {
       const Ext C = c.inputs.C;
       return numbers(
           {s[0][0] * C * s[1][0], s[2][0] * C * s[3][0], s[5][0] / s[4][0], s[5][1] + 90});
     }},
    // The node rule of section a-b, i2 = i1 - i3, for the free terms; the forced one is
    // the forced current found before.
    {"I2(t)",
     "ток I2 в R2",
     Line,
     {PLAIN, PLAIN, SINUSOID},
     {"i1(t)", "i3(t)", "I2pr"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0] - s[1][0], s[0][1] - s[1][1], s[2][0], s[2][1]});
     }},
};

constexpr SolutionValue CAPACITOR_COMPLEX_ROOTS[] = {
    {"eqC",
     "уравнение угла fi напряжения на ёмкости",
     Line,
     {PLAIN, PLAIN, PLAIN},
     {"i1св(0)", "ucpr(0)", "P1"},
     [](Sources s, const Circuit& c) {
       const Ext C = c.inputs.C;
       return numbers({s[0][0] / -s[1][0], C * s[2][0], C * s[2][1]});
     }},
    {"fiC",
     "угол fi напряжения на ёмкости",
     Number,
     {PHASE},
     {"eqC"},
     [](Sources s, const Circuit&) { return numbers({phaseOf(s[0])}); }},
    {"Bfree",
     "амплитуда B свободного напряжения на ёмкости",
     Number,
     {PLAIN},
     {"fiC", "ucpr(0)"},
     [](Sources s, const Circuit&) { return numbers({-s[1][0] / sin(s[0][0] * DEG_TO_RAD)}); },
     Shown::InTheReport,
     "fiC"},
    {"Uc(t)",
     "напряжение на ёмкости",
     Line,
     {SINUSOID, SINUSOID},
     {"Bfree", "fiC", "Ucpr"},
     sourcesAsTheyAre},
    {"I1(t)",
     "ток i1",
     Line,
     {SINUSOID, SINUSOID},
     {"Bfree", "fiC", "P1", "XC", "Ucpr"},
     [](Sources s, const Circuit& c) {
       return joined(derivativeOfFree(c.inputs.C, s[0][0], s[1][0], s[2]),
                     numbers({s[4][0] / s[3][0], s[4][1] + 90}));
     }},
    // i2 = i1 - i3 for the free terms, as phasors; the forced term is the forced current
    // found before.
    {"I2(t)",
     "ток I2 в R2",
     Line,
     {SINUSOID, SINUSOID},
     {"I1(t)", "i3(t)", "I2pr"},
     [](Sources s, const Circuit&) {
       return joined(polar(asPhasor(s[0], 0) - asPhasor(s[1], 0)), numbers({s[2][0], s[2][1]}));
     }},
};

// The other ways students honestly take to a value, from their own earlier values.
struct OtherRoute {
  std::string_view value;
  ShortList<std::string_view, MOST_SOURCES> sources;
  Formula formula;
};

// i1 - i3 for a time function's free and forced terms, each term a phasor of its line.
Numbers differenceOfLines(const Numbers& a, const Numbers& b, std::size_t firstSinusoid) {
  Numbers result;
  for (std::size_t k = 0; k < firstSinusoid; ++k) result.at[result.count++] = a[k] - b[k];
  for (std::size_t k = firstSinusoid; k + 1 < a.count; k += 2) {
    result = joined(result, polar(asPhasor(a, k) - asPhasor(b, k)));
  }
  return result;
}

// The constant of e^(P2*t) from the one of e^(P1*t), by either equation of the constants:
// A2 = -xpr(0) - A1, or P2*A2 = free/E - P1*A1.
Numbers secondFromFirstBySum(Sources s, const Circuit&) { return numbers({-s[0][0] - s[1][0]}); }
Numbers secondFromFirstByDerivative(Sources s, Ext element) {
  return numbers({(s[2][0] / element - s[0][0] * s[3][0]) / s[1][0]});
}

// E*d/dt of A1*e^(P1*t) + A2*e^(P2*t) term by term, from P1, A1, P2, A2, and the forced term
// as the phasor found before (the fifth source).
Numbers derivativeWithForcedPhasor(Sources s, Ext element) {
  return numbers({s[0][0] * element * s[1][0], s[2][0] * element * s[3][0], s[4][0], s[4][1]});
}

// A damped amplitude from the derivative's equation at t = 0, y(0) = E*A*(Re P1*sin(fi) +
// Im P1*cos(fi)), rather than from A*sin(fi) = -xpr(0).
Numbers amplitudeFromDerivative(Sources s, Ext element) {
  const Ext fi = s[0][0] * DEG_TO_RAD;
  return numbers({s[1][0] / (element * (s[2][0] * sin(fi) + s[2][1] * cos(fi)))});
}

// On both paths: I2 = I1 - I3 by the node rule, and i1(0) = i2(0), there being no current in L.
constexpr OtherRoute SHARED_ROUTES[] = {
    {"I2pr",
     {"I1pr", "I3pr"},
     [](Sources s, const Circuit&) { return polar(asPhasor(s[0], 0) - asPhasor(s[1], 0)); }},
    {"i1(0)", {"i2(0)"}, [](Sources s, const Circuit&) { return numbers({s[0][0]}); }},
};

constexpr OtherRoute REAL_ROUTES[] = {
    {"A2L", {"i3pr(0)", "A1L"}, secondFromFirstBySum},
    {"A2L",
     {"P1", "P2", "ulсв(0)", "A1L"},
     [](Sources s, const Circuit& c) { return secondFromFirstByDerivative(s, c.inputs.L); }},
    // The forced voltage of a-b found before, rather than I3pr*jXL.
    {"ul(t)",
     {"P1", "A1L", "P2", "A2L", "Ulpr"},
     [](Sources s, const Circuit& c) { return derivativeWithForcedPhasor(s, c.inputs.L); }},
    {"A2C", {"ucpr(0)", "A1C"}, secondFromFirstBySum},
    {"A2C",
     {"P1", "P2", "i1св(0)", "A1C"},
     [](Sources s, const Circuit& c) { return secondFromFirstByDerivative(s, c.inputs.C); }},
    // The forced current found before, rather than Ucpr*jwC.
    {"i1(t)",
     {"P1", "A1C", "P2", "A2C", "I1pr"},
     [](Sources s, const Circuit& c) { return derivativeWithForcedPhasor(s, c.inputs.C); }},
    // i2 = ul/R2, term by term; and i1 - i3 with the forced terms of both lines.
    {"I2(t)",
     {"ul(t)"},
     [](Sources s, const Circuit& c) {
       const Ext R2 = c.inputs.R2;
       return numbers({s[0][0] / R2, s[0][1] / R2, s[0][2] / R2, s[0][3]});
     }},
    {"I2(t)",
     {"i1(t)", "i3(t)"},
     [](Sources s, const Circuit&) { return differenceOfLines(s[0], s[1], 2); }},
};

constexpr OtherRoute COMPLEX_ROUTES[] = {
    // The conjugate of the first root.
    {"P2",
     {"P1"},
     [](Sources s, const Circuit&) {
       return numbers({s[0][0], -s[0][1]});
     }},
    {"Afree",
     {"fiL", "ulсв(0)", "P1"},
     [](Sources s, const Circuit& c) { return amplitudeFromDerivative(s, c.inputs.L); }},
    {"Ul(t)",
     {"Afree", "fiL", "P1", "Ulpr"},
     [](Sources s, const Circuit& c) {
       return joined(derivativeOfFree(c.inputs.L, s[0][0], s[1][0], s[2]),
                     numbers({s[3][0], s[3][1]}));
     }},
    {"Bfree",
     {"fiC", "i1св(0)", "P1"},
     [](Sources s, const Circuit& c) { return amplitudeFromDerivative(s, c.inputs.C); }},
    {"I1(t)",
     {"Bfree", "fiC", "P1", "I1pr"},
     [](Sources s, const Circuit& c) {
       return joined(derivativeOfFree(c.inputs.C, s[0][0], s[1][0], s[2]),
                     numbers({s[3][0], s[3][1]}));
     }},
    {"I2(t)",
     {"Ul(t)"},
     [](Sources s, const Circuit& c) {
       const Ext R2 = c.inputs.R2;
       return numbers({s[0][0] / R2, s[0][1], s[0][2] / R2, s[0][3]});
     }},
    {"I2(t)",
     {"I1(t)", "i3(t)"},
     [](Sources s, const Circuit&) { return differenceOfLines(s[0], s[1], 0); }},
};

// A path's values in order, the sources of each found by position: each stands before the
// value that reads it.
std::vector<SolutionValue> path(std::initializer_list<std::span<const SolutionValue>> parts,
                                std::initializer_list<std::span<const OtherRoute>> otherRoutes) {
  std::vector<SolutionValue> values;
  for (const std::span<const SolutionValue> part : parts) {
    values.insert(values.end(), part.begin(), part.end());
  }
  const auto positionOf = [&](std::string_view name) {
    std::size_t j = 0;
    while (j < values.size() && values[j].name != name) ++j;
    checkInternal(j < values.size(), "a value of the solution names a value that is not there");
    return j;
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    Route own{values[i].sources, values[i].formula, {}};
    for (const std::string_view source : values[i].sources) {
      const std::size_t j = positionOf(source);
      checkInternal(j < i, "a value of the solution is read before it is made");
      values[i].sourceIndices.push_back(j);
      own.sourceIndices.push_back(j);
    }
    values[i].routes.push_back(own);
  }
  for (const std::span<const OtherRoute> table : otherRoutes) {
    for (const OtherRoute& other : table) {
      Route route{other.sources, other.formula, {}};
      for (const std::string_view source : other.sources) {
        route.sourceIndices.push_back(positionOf(source));
      }
      values[positionOf(other.value)].routes.push_back(route);
    }
  }
  return values;
}

// Each path's values are made on first use, by a check or a key alone: a plain run does not
// pay for them at its start.
const std::vector<SolutionValue>& realPath() {
  static const std::vector<SolutionValue> values =
      path({DISCRIMINANT, REAL_ROOTS, STEADY_STATE, INDUCTOR_REAL_ROOTS, CAPACITOR_START,
            CAPACITOR_REAL_ROOTS},
           {SHARED_ROUTES, REAL_ROUTES});
  return values;
}

const std::vector<SolutionValue>& complexPath() {
  static const std::vector<SolutionValue> values =
      path({DISCRIMINANT, COMPLEX_ROOTS, STEADY_STATE, INDUCTOR_COMPLEX_ROOTS, CAPACITOR_START,
            CAPACITOR_COMPLEX_ROOTS},
           {SHARED_ROUTES, COMPLEX_ROUTES});
  return values;
}

// A name as it is compared: without spaces and case, and "_0" read as "(0)", the way the
// program's own sources write a value at the moment of switching.
std::string comparable(std::string_view name) {
  std::string result;
  for (const char c : name) {
    if (c == ' ' || c == '\t') continue;
    result += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (result.ends_with("_0")) result.replace(result.size() - 2, 2, "(0)");
  return result;
}

const SolutionValue* findIn(std::span<const SolutionValue> values, std::string_view name) {
  const std::string wanted = comparable(name);
  for (const SolutionValue& value : values) {
    if (comparable(value.name) == wanted) return &value;
    if (!value.alias.empty() && comparable(value.alias) == wanted) return &value;
  }
  return nullptr;
}

// The route's sources' numbers, each from `numberOf`, into its formula.
template <typename NumberOf>
std::optional<Numbers> evaluated(const Route& route, const Circuit& circuit, NumberOf numberOf) {
  std::array<Numbers, MOST_SOURCES> sources;
  for (std::size_t k = 0; k < route.sourceIndices.size(); ++k) {
    const std::optional<Numbers> source = numberOf(route.sourceIndices[k]);
    if (!source) return std::nullopt;
    sources[k] = *source;
  }
  try {
    return route.formula(std::span<const Numbers>(sources.data(), route.sourceIndices.size()),
                         circuit);
  } catch (const RunStop&) {
    return std::nullopt;
  }
}

// Whether value `index` is `moved` or is computed from it through values `through` marks.
bool reachesThrough(std::span<const SolutionValue> values, std::size_t index, std::size_t moved,
                    const std::vector<bool>& through) {
  if (index == moved) return true;
  if (!through[index]) return false;
  return std::any_of(
      values[index].sourceIndices.begin(), values[index].sourceIndices.end(),
      [&](std::size_t s) { return s < index && reachesThrough(values, s, moved, through); });
}

std::optional<Numbers> recomputed(std::span<const SolutionValue> values, std::size_t index,
                                  std::size_t route, const SolutionNumbers& at,
                                  const Circuit& circuit, const std::vector<bool>& through,
                                  std::size_t moved, std::size_t number, Ext by) {
  return evaluated(values[index].routes[route], circuit,
                   [&](std::size_t s) -> std::optional<Numbers> {
                     if (s == moved) {
                       if (!at[s]) return std::nullopt;
                       Numbers shifted = *at[s];
                       shifted.at[number] = shifted.at[number] + by;
                       return shifted;
                     }
                     if (through[s] && reachesThrough(values, s, moved, through)) {
                       return recomputed(values, s, 0, at, circuit, through, moved, number, by);
                     }
                     return at[s];
                   });
}

}  // namespace

bool SolutionValue::restatesItsSources() const { return formula == &sourcesAsTheyAre; }

std::size_t SolutionValue::numberCount() const {
  std::size_t count = 0;
  for (const ValuePart part : parts) count += numbersOf(part);
  return count;
}

std::span<const SolutionValue> solutionValues(RootKind roots) {
  return roots == RootKind::Real ? realPath() : complexPath();
}

const SolutionValue* findSolutionValue(RootKind roots, std::string_view name) {
  return findIn(solutionValues(roots), name);
}

const SolutionValue* findValueOfOtherPath(RootKind roots, std::string_view name) {
  return findIn(solutionValues(roots == RootKind::Real ? RootKind::Complex : RootKind::Real), name);
}

std::pair<Ext, Ext> magnitudeAndAngle(Ext re, Ext im) {
  return {magnitudeOf({re, im}), angleOf({re, im})};
}

std::pair<Ext, Ext> realAndImaginary(Ext magnitude, Ext degrees) {
  const Cx z = fromPolar(magnitude, degrees);
  return {z.re, z.im};
}

std::size_t indexOf(RootKind roots, const SolutionValue& value) {
  return static_cast<std::size_t>(&value - solutionValues(roots).data());
}

SolutionNumbers solveCircuit(RootKind roots, const Circuit& circuit, const SolutionNumbers* given) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  SolutionNumbers solved(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (given != nullptr && (*given)[i]) {
      solved[i] = (*given)[i];
      continue;
    }
    solved[i] = evaluated(values[i].routes[0], circuit, [&](std::size_t s) { return solved[s]; });
  }
  return solved;
}

std::optional<Numbers> valueFromSources(RootKind roots, std::size_t index,
                                        const SolutionNumbers& at, const Circuit& circuit) {
  return valueByRoute(roots, index, 0, at, circuit);
}

std::optional<Numbers> valueByRoute(RootKind roots, std::size_t index, std::size_t route,
                                    const SolutionNumbers& at, const Circuit& circuit) {
  return evaluated(solutionValues(roots)[index].routes[route], circuit,
                   [&](std::size_t s) { return at[s]; });
}

std::vector<bool> valuesOnTheWay(RootKind roots) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  std::vector<bool> onTheWay(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) onTheWay[i] = !values[i].printed;
  return onTheWay;
}

std::optional<Numbers> recomputedWithMoved(RootKind roots, std::size_t index, std::size_t route,
                                           const SolutionNumbers& at, const Circuit& circuit,
                                           const std::vector<bool>& through, std::size_t moved,
                                           std::size_t number, Ext by) {
  return recomputed(solutionValues(roots), index, route, at, circuit, through, moved, number, by);
}

std::vector<std::size_t> roundingPointsOf(RootKind roots, std::size_t index, std::size_t route,
                                          const std::vector<bool>& through) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  std::vector<bool> found(values.size(), false);
  const Route& way = values[index].routes[route];
  std::vector<std::size_t> pending(way.sourceIndices.begin(), way.sourceIndices.end());
  while (!pending.empty()) {
    const std::size_t next = pending.back();
    pending.pop_back();
    if (found[next]) continue;
    found[next] = true;
    if (through[next]) {
      pending.insert(pending.end(), values[next].sourceIndices.begin(),
                     values[next].sourceIndices.end());
    }
  }
  std::vector<std::size_t> points;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (found[i]) points.push_back(i);
  }
  return points;
}

std::vector<std::size_t> roundingPointsOf(RootKind roots, std::size_t index) {
  return roundingPointsOf(roots, index, 0, valuesOnTheWay(roots));
}

}  // namespace toe
