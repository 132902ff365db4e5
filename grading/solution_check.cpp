#include "grading/solution_check.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "circuit/phasor.h"
#include "grading/tolerance.h"
#include "grading/written_number.h"
#include "numbers/double_conversion.h"
#include "numbers/number_format.h"
#include "numbers/number_parser.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

constexpr int MOST_SHOWN_DECIMALS = 18;

// Everything about one solution and its circuit that the verdicts are drawn from.
struct Judging {
  RootKind roots;
  Circuit circuit;
  const PrintedValues& printed;
  const CheckSettings& settings;
  const GivenSolution& student;
  // By the path's order, for the order of the roots judged: the student's numbers as they
  // wrote them, in the value's order; as the value's own numbers; their digits' half units.
  std::vector<std::optional<GivenValue>> written;
  std::vector<std::vector<std::size_t>> positions;  // of each number among those as written
  SolutionNumbers given;
  WrittenRoundings halves;
  SolutionNumbers exact;
  SolutionNumbers ownData;  // the student's solution carried through from their numbers
  SolutionNumbers report;   // the report's printed numbers, where they stand for that order
  // Each value's tolerances against the exact solution, once worked out.
  mutable std::vector<std::optional<std::vector<Ext>>> exactTolerances;
};

const std::vector<Ext>& exactTolerancesOf(const Judging& j, std::size_t index) {
  std::optional<std::vector<Ext>>& kept = j.exactTolerances[index];
  if (!kept) kept = tolerancesOf(j.roots, index, j.exact, j.circuit, j.settings.relativeTolerance);
  return *kept;
}

const StudentValue* studentOf(const Judging& j, std::size_t i) {
  return j.student.values[i] && !j.student.values[i]->rootOfOtherKind ? &*j.student.values[i]
                                                                      : nullptr;
}

std::size_t indexNamed(RootKind roots, std::string_view name) {
  return indexOf(roots, *findSolutionValue(roots, name));
}

// The student's numbers as the value's own: a phasor written as real and imaginary part
// becomes magnitude and angle, a complex root written as magnitude and angle its parts, a
// cosine's phase a sine's, a conjugate root the report's.
Numbers asValueNumbers(const SolutionValue& value, const GivenValue& written,
                       const StudentValue& student) {
  Numbers n;
  for (const WrittenNumber& number : written.numbers) n.at[n.count++] = *valueOf(number);
  std::size_t first = 0;
  for (const ValuePart part : value.parts) {
    if (part == ValuePart::Phasor && written.writing == ComplexWriting::Rectangular) {
      std::tie(n.at[first], n.at[first + 1]) = magnitudeAndAngle(n[first], n[first + 1]);
    } else if (part == ValuePart::Complex && written.writing == ComplexWriting::Polar) {
      std::tie(n.at[first], n.at[first + 1]) = realAndImaginary(n[first], n[first + 1]);
    }
    first += numbersOf(part);
  }
  for (std::size_t k = 0; k < n.count; ++k) {
    if (isCosinePhase(value, student, k)) n.at[k] = n[k] + 90;
  }
  if (student.conjugated) n.at[1] = -n[1];
  return n;
}

// Whether the whole number nearest `x` is even: an even count of half-turns is none.
bool nearestIsEven(Ext x) { return std::fmod(std::nearbyint(nearestDouble(x)), 2.0) == 0; }

// How the sign of a paired amplitude (A of (A, fi)) stands to a reference's: the student's fi
// may be the reference's or half a turn from it.
enum class PairSign { Same, Opposite, Either };

PairSign pairSign(const Judging& j, const SolutionValue& value, const SolutionNumbers& reference) {
  if (value.phase.empty()) return PairSign::Same;
  const std::size_t fi = indexNamed(j.roots, value.phase);
  if (!j.given[fi] || !reference[fi]) return PairSign::Either;
  const Ext apart = (*j.given[fi])[0] - (*reference[fi])[0];
  // A fi far from both of the reference's angles says nothing of which one the student took.
  if (angleDistance(apart, 180) > 45) return PairSign::Either;
  return nearestIsEven(apart / 180) ? PairSign::Same : PairSign::Opposite;
}

Numbers negated(Numbers n) {
  for (std::size_t k = 0; k < n.count; ++k) n.at[k] = -n[k];
  return n;
}

// Which measures of the student's numbers lie within their limits of `reference`.
std::vector<bool> measuresWithin(const SolutionValue& value, const Numbers& student,
                                 const Numbers& reference, PairSign sign,
                                 const std::vector<Ext>& limits) {
  const std::vector<Measure> measures = measuresOf(value);
  std::vector<bool> within;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    Ext d =
        distance(measures[m], student, sign == PairSign::Opposite ? negated(reference) : reference);
    if (sign == PairSign::Either)
      d = std::min(d, distance(measures[m], student, negated(reference)));
    within.push_back(d <= limits[m]);
  }
  return within;
}

bool allOf(const std::vector<bool>& flags) {
  return std::all_of(flags.begin(), flags.end(), [](bool b) { return b; });
}

// The room the student's digits claim, measure by measure.
std::vector<Ext> digitsOf(const Judging& j, std::size_t i) {
  std::vector<Ext> digits;
  for (const Measure& measure : measuresOf(solutionValues(j.roots)[i])) {
    digits.push_back(roundingOfWritten(measure, *j.written[i], *j.given[i], *j.exact[i]));
  }
  return digits;
}

std::vector<Ext> largerOf(const std::vector<Ext>& a, const std::vector<Ext>& b) {
  std::vector<Ext> result;
  for (std::size_t m = 0; m < a.size(); ++m) result.push_back(std::max(a[m], b[m]));
  return result;
}

std::vector<Ext> smallerOf(const std::vector<Ext>& a, const std::vector<Ext>& b) {
  std::vector<Ext> result;
  for (std::size_t m = 0; m < a.size(); ++m) result.push_back(std::min(a[m], b[m]));
  return result;
}

// The report's printed values as a solution, for the paired amplitudes' angle.
SolutionNumbers printedSolution(const Judging& j) {
  SolutionNumbers numbers(solutionValues(j.roots).size());
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = printedDigits(j.printed, i);
  return numbers;
}

std::string shownNumber(Ext x, int decimals) {
  return formatReal(x, 0, std::clamp(decimals, 0, MOST_SHOWN_DECIMALS));
}

// A percentage or an angle of how far off, to two significant digits or so.
std::string howFar(Ext x) {
  const int decimals = x >= 10 ? 0 : (x >= 1 ? 1 : 2);
  return formatReal(x, 0, decimals);
}

// Beyond this many per cent, how far off is said as a ratio.
constexpr int MOST_PERCENT = 1000;

// `angle` moved by whole turns (of `period` degrees) to `near`, when that brings it within a
// quarter of the turn: the same angle as the student's, written their way; one far from it
// stays as it is.
Ext turnedNear(Ext angle, Ext near, int period) {
  // The turns are counted in a double: beyond 2^52 of them an angle says nothing anyway.
  const double turns = std::nearbyint(nearestDouble((near - angle) / period));
  const Ext turned = angle + extendedOf(turns) * period;
  return abs(turned - near) * 4 <= Ext(period) ? turned : angle;
}

// `angle` by whole turns into the range the student's angle `theirs` shows they use: -180..180
// for an angle in it, 0..360 for one between 180 and 360, -360..0 for one below -180; beyond
// those, the turn nearest theirs.
Ext inTheirRange(Ext angle, Ext theirs) {
  Ext low = theirs - 180;
  if (abs(theirs) <= 180) {
    low = Ext(-180);
  } else if (theirs > 180 && theirs < 360) {
    low = Ext(0);
  } else if (theirs < -180 && theirs > -360) {
    low = Ext(-360);
  }
  const Ext turned = angle - extendedOf(std::floor(nearestDouble((angle - low) / 360))) * 360;
  return turned > low + 360 ? turned - 360 : turned;
}

// A value's numbers written as the report writes them, or as the student wrote a complex one.
std::string asWritten(ValueForm form, ComplexWriting writing,
                      const std::vector<std::string>& numbers) {
  const bool complex =
      (form == ValueForm::Phasor || form == ValueForm::ComplexNumber) && numbers.size() == 2;
  const bool rectangular = form == ValueForm::Phasor ? writing == ComplexWriting::Rectangular
                                                     : writing != ComplexWriting::Polar;
  if (complex && rectangular) {
    return numbers[1].starts_with('-') ? numbers[0] + "-j" + numbers[1].substr(1)
                                       : numbers[0] + "+j" + numbers[1];
  }
  if (complex) return numbers[0] + "*ej" + numbers[1];
  std::string text;
  for (const std::string& number : numbers) text += (text.empty() ? "" : "  ") + number;
  return text;
}

std::string studentTextOf(ValueForm form, const GivenValue& given) {
  std::vector<std::string> written;
  for (const WrittenNumber& number : given.numbers) written.push_back(number.text);
  return asWritten(form, given.writing, written);
}

// The exact value's numbers as the student wrote theirs: the same way of writing a complex
// number, the same sign of an amplitude, angles in the range of theirs, a cosine's phase and
// a conjugate root as theirs, each number to one digit more than theirs.
std::string exactAsWritten(const Judging& j, std::size_t index) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const GivenValue& given = *j.written[index];
  const StudentValue& student = *studentOf(j, index);
  const Numbers& theirs = *j.given[index];
  Numbers exact = *j.exact[index];
  const PairSign sign = pairSign(j, value, j.exact);
  if (sign == PairSign::Opposite ||
      (sign == PairSign::Either && (theirs[0] < 0) != (exact[0] < 0))) {
    exact = negated(exact);
  }
  const auto writtenAngle = [&](std::size_t k) { return *valueOf(given.numbers[k]); };
  std::size_t first = 0;
  for (const ValuePart part : value.parts) {
    const std::size_t k = first;
    switch (part) {
      case ValuePart::Plain:
        break;
      case ValuePart::Phase:
        exact.at[k] = turnedNear(exact[k], theirs[k], 180);
        break;
      case ValuePart::Sinusoid:
        if ((exact[k] < 0) != (theirs[k] < 0)) {
          exact.at[k] = -exact[k];
          exact.at[k + 1] = exact[k + 1] + 180;
        }
        if (isCosinePhase(value, student, k + 1)) exact.at[k + 1] = exact[k + 1] - 90;
        exact.at[k + 1] = inTheirRange(exact[k + 1], writtenAngle(k + 1));
        break;
      case ValuePart::Phasor:
        if (given.writing == ComplexWriting::Rectangular) {
          std::tie(exact.at[k], exact.at[k + 1]) = realAndImaginary(exact[k], exact[k + 1]);
        } else {
          exact.at[k + 1] = inTheirRange(exact[k + 1], writtenAngle(k + 1));
        }
        break;
      case ValuePart::Complex:
        if (student.conjugated) exact.at[k + 1] = -exact[k + 1];
        if (given.writing == ComplexWriting::Polar) {
          const auto [magnitude, angle] = magnitudeAndAngle(exact[k], exact[k + 1]);
          exact.at[k] = magnitude;
          exact.at[k + 1] = inTheirRange(angle, writtenAngle(k + 1));
        }
        break;
    }
    first += numbersOf(part);
  }
  // In the order the student wrote the numbers in.
  std::vector<std::string> shown(exact.count);
  for (std::size_t k = 0; k < exact.count; ++k) {
    shown[j.positions[index][k]] = shownNumber(exact[k], 1 - lastWrittenPower(given.numbers[k]));
  }
  return asWritten(value.form, given.writing, shown);
}

// The words for number `k` of a value, in the genitive: "угла", "модуля", "числа №3".
std::string numberWord(const SolutionValue& value, std::size_t k) {
  switch (value.form) {
    case ValueForm::Number:
      return "";
    case ValueForm::Phasor:
      return k == 0 ? "модуля" : "угла";
    case ValueForm::ComplexNumber:
      return k == 0 ? "действительной части" : "мнимой части";
    case ValueForm::Line:
      break;
  }
  return "числа №" + std::to_string(k + 1);
}

// Two values that a slip of the pen exchanges: the roots, and the constants of one element.
std::optional<std::string_view> partnerOf(std::string_view name) {
  constexpr std::pair<std::string_view, std::string_view> PAIRS[] = {
      {"P1", "P2"}, {"A1L", "A2L"}, {"A1C", "A2C"}};
  // Each pair is listed once and matched from either side.
  for (const auto& [a, b] : PAIRS) {
    if (name == a) return b;
    if (name == b) return a;
  }
  return std::nullopt;
}

// The slips an angle of the student's shows against the reference's, in words.
void angleSlips(Ext student, Ext reference, Ext written, Ext tolerance, bool halfTurnFree,
                const std::string& of, std::vector<std::string>& slips) {
  const std::string which = of.empty() || of == "угла" ? std::string() : " (" + of + ")";
  // fi stands for two angles half a turn apart.
  const std::vector<Ext> references =
      halfTurnFree ? std::vector<Ext>{reference, reference - 180, reference + 180}
                   : std::vector<Ext>{reference};
  const Ext room = std::max(written, tolerance);
  for (const Ext r : references) {
    if (abs(student - r * DEG_TO_RAD) <= std::max(written, tolerance * DEG_TO_RAD)) {
      slips.push_back("угол" + which + " записан в радианах, а нужен в градусах");
      return;
    }
    if (abs(student - r * RAD_TO_DEG) <= std::max(written, tolerance * RAD_TO_DEG)) {
      slips.push_back("градусы приняты за радианы: угол" + which + " лишний раз умножен на 180/π");
      return;
    }
  }
  if (!halfTurnFree && angleDistance(student - reference - 180, 360) <= room) {
    slips.push_back("фаза" + (of.empty() || of == "угла" ? std::string() : " " + of) +
                    " отличается на 180°");
    return;
  }
  // The conjugate's angle: the sign of the angle lost.
  if (angleDistance(reference, 180) > room &&
      angleDistance(student + reference, halfTurnFree ? 180 : 360) <= room) {
    slips.push_back("неверный знак угла" + which + ": верен угол с обратным знаком");
  }
}

// A number a power of a thousand from the reference: the units mixed up. Whether it is.
bool unitSlip(Ext student, Ext reference, Ext limit, std::vector<std::string>& slips) {
  for (const auto& [factor, words] : {std::pair{1000, "в 1000 раз"}, {1000000, "в 10^6 раз"}}) {
    const Ext k = Ext(factor);
    if (abs(student * k - reference) <= limit * k) {
      slips.push_back(std::string(words) +
                      " меньше верного: не перепутаны ли единицы (с и мс, Гн и мГн, Ф и мкФ)?");
      return true;
    }
    if (abs(student / k - reference) <= limit / k) {
      slips.push_back(std::string(words) +
                      " больше верного: не перепутаны ли единицы (с и мс, Гн и мГн, Ф и мкФ)?");
      return true;
    }
  }
  return false;
}

// The words for how far off a measure is.
std::string farOff(const Measure& measure, Ext d, const Numbers& reference) {
  switch (measure.kind) {
    case MeasureKind::HalfTurnAngle:
    case MeasureKind::Phase:
      return "на " + howFar(d) + "°";
    case MeasureKind::Number:
    case MeasureKind::Amplitude:
    case MeasureKind::Phasor:
    case MeasureKind::ComplexNumber:
      break;
  }
  const Ext size = measure.kind == MeasureKind::ComplexNumber
                       ? sqrt(reference[measure.first] * reference[measure.first] +
                              reference[measure.first + 1] * reference[measure.first + 1])
                       : abs(reference[measure.first]);
  if (size.isZero()) return "на " + significantDigits(d, 2, '.') + " при точном 0";
  const Ext percent = d / size * 100;
  if (percent > MOST_PERCENT) return "больше чем в 10 раз";
  return "на " + howFar(percent) + " %";
}

// Whether the student's numbers with `change` made are right against the exact value.
template <typename Change>
bool rightIf(const Judging& j, std::size_t index, Numbers numbers, const std::vector<Ext>& limits,
             Change change) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  change(numbers);
  return allOf(
      measuresWithin(value, numbers, *j.exact[index], pairSign(j, value, j.exact), limits));
}

// The slips of a wrong value, and how far off it is, in words.
std::vector<std::string> slipsOf(const Judging& j, std::size_t index, const Numbers& student,
                                 const std::vector<Ext>& limits) {
  const std::span<const SolutionValue> values = solutionValues(j.roots);
  const SolutionValue& value = values[index];
  const GivenValue& given = *j.written[index];
  const StudentValue& asGiven = *studentOf(j, index);
  std::vector<std::string> slips;
  if (const std::optional<std::string_view> partner = partnerOf(value.name)) {
    const SolutionValue& other = *findSolutionValue(j.roots, *partner);
    const std::optional<Numbers>& reference = j.exact[indexOf(j.roots, other)];
    if (reference && allOf(measuresWithin(value, student, *reference, PairSign::Same, limits))) {
      slips.push_back(std::string(value.name) + " и " + std::string(*partner) +
                      " переставлены местами");
      return slips;
    }
  }
  const bool exponentials = value.form == ValueForm::Line && value.parts[0] == ValuePart::Plain;
  if (exponentials &&
      rightIf(j, index, student, limits, [](Numbers& n) { std::swap(n.at[0], n.at[1]); })) {
    slips.push_back("коэффициенты при e^(P1t) и e^(P2t) переставлены местами");
    return slips;
  }
  bool cosine = false;
  for (std::size_t k = 0; k < student.count; ++k) {
    cosine = cosine || isCosinePhase(value, asGiven, k);
  }
  if (cosine && rightIf(j, index, student, limits, [&](Numbers& n) {
        for (std::size_t k = 0; k < n.count; ++k) {
          if (isCosinePhase(value, asGiven, k)) n.at[k] = n[k] - 90;
        }
      })) {
    slips.push_back("cos вместо sin: cos(x) = sin(x + 90°), фаза с cos на 90° меньше");
    return slips;
  }
  if (value.name == "D" && (student[0] < 0) != ((*j.exact[index])[0] < 0)) {
    slips.push_back((*j.exact[index])[0] < 0
                        ? "при D > 0 корни были бы действительными, а у этой цепи D < 0"
                        : "при D < 0 корни были бы комплексными, а у этой цепи D > 0");
  }
  Numbers reference = *j.exact[index];
  const PairSign sign = pairSign(j, value, j.exact);
  if (sign == PairSign::Opposite) reference = negated(reference);
  const std::vector<Measure> measures = measuresOf(value);
  const std::vector<bool> within = measuresWithin(value, student, reference, sign, limits);
  const std::vector<Ext>& tolerances = exactTolerancesOf(j, index);
  bool angleOnly = false;
  // A measure whose slip says all there is (a sign, units, half a turn) needs no "how far".
  std::vector<bool> explained(measures.size(), false);
  for (std::size_t m = 0; m < measures.size(); ++m) {
    if (within[m]) continue;
    const std::size_t slipsBefore = slips.size();
    const std::size_t k = measures[m].first;
    const Ext written =
        roundingOfDigits(given.numbers[k], measures[m].kind == MeasureKind::HalfTurnAngle ||
                                                   measures[m].kind == MeasureKind::Phase
                                               ? WrittenAs::Angle
                                               : WrittenAs::Quantity);
    const std::string of = numberWord(value, j.positions[index][k]);
    switch (measures[m].kind) {
      case MeasureKind::Number:
        if (abs(student[k] + reference[k]) <= limits[m]) {
          slips.push_back("неверный знак" + (of.empty() ? std::string() : " " + of) +
                          ": верно число с обратным знаком");
          explained[m] = true;
        } else {
          explained[m] = unitSlip(student[k], reference[k], limits[m], slips);
        }
        break;
      case MeasureKind::HalfTurnAngle:
        angleSlips(student[k], reference[k], written, tolerances[m], true, of, slips);
        explained[m] = slips.size() > slipsBefore;
        break;
      case MeasureKind::Phasor: {
        if (given.writing == ComplexWriting::Rectangular) break;
        const bool magnitudeRight = abs(student[k] - reference[k]) <= limits[m];
        const bool angleRight = angleDistance(student[k + 1] - reference[k + 1], 360) * DEG_TO_RAD *
                                    abs(reference[k]) <=
                                limits[m];
        if (magnitudeRight != angleRight) {
          slips.push_back(magnitudeRight ? "модуль верен, угол неверен"
                                         : "угол верен, модуль неверен");
        }
        if (magnitudeRight && !angleRight) {
          angleOnly = true;
          const Ext angleRoom =
              abs(reference[k]).isZero() ? Ext(0) : limits[m] / abs(reference[k]) * RAD_TO_DEG;
          const std::size_t named = slips.size();
          angleSlips(student[k + 1], reference[k + 1],
                     roundingOfDigits(given.numbers[k + 1], WrittenAs::Angle), angleRoom, false,
                     "угла", slips);
          explained[m] = slips.size() > named;
        }
        if (angleRight && !magnitudeRight) {
          explained[m] = unitSlip(student[k], reference[k], limits[m], slips);
        }
        break;
      }
      case MeasureKind::ComplexNumber:
      case MeasureKind::Amplitude:
        break;
      case MeasureKind::Phase: {
        // A wrong sign of the amplitude shows as a half-turn of the phase made positive.
        const bool signsDiffer = (student[k - 1] < 0) != (reference[k - 1] < 0);
        const Ext raw = angleDistance(student[k] - reference[k], 360);
        if (signsDiffer && raw <= std::max(written, tolerances[m])) {
          slips.push_back("неверный знак " + numberWord(value, j.positions[index][k - 1]));
        } else {
          const Ext near = signsDiffer ? reference[k] + 180 : reference[k];
          angleSlips(student[k], near, written, tolerances[m], false, of, slips);
          explained[m] = slips.size() > slipsBefore;
        }
        break;
      }
    }
  }
  std::string offBy;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    if (within[m] || explained[m]) continue;
    const Measure& measure = measures[m];
    std::string far;
    if (angleOnly && measure.kind == MeasureKind::Phasor) {
      // A phasor whose magnitude is right is off by its angle, in degrees.
      const std::size_t k = measure.first;
      far = "на " + howFar(angleDistance(student[k + 1] - reference[k + 1], 360)) + "°";
    } else {
      const Ext d = sign == PairSign::Either
                        ? std::min(distance(measure, student, reference),
                                   distance(measure, student, negated(reference)))
                        : distance(measure, student, reference);
      far = farOff(measure, d, reference);
    }
    offBy += offBy.empty() ? (value.form == ValueForm::Line ? "отличается:" : "отличается") : ",";
    if (value.form == ValueForm::Line) {
      offBy += " №" + std::to_string(j.positions[index][measure.first] + 1);
    }
    offBy += " " + far;
  }
  if (!offBy.empty()) slips.push_back(offBy);
  return slips;
}

bool sameNumbers(const std::optional<Numbers>& a, const std::optional<Numbers>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  for (std::size_t k = 0; k < a->count; ++k) {
    if (!((*a)[k] == (*b)[k])) return false;
  }
  return true;
}

// The values in an order in which every value stands after the sources of all its routes,
// so that a value's verdict is known before a route from it is tried.
std::vector<std::size_t> judgingOrder(RootKind roots) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  std::vector<bool> placed(values.size(), false);
  std::vector<std::size_t> order;
  while (order.size() < values.size()) {
    bool progress = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (placed[i]) continue;
      const bool ready =
          std::all_of(values[i].routes.begin(), values[i].routes.end(), [&](const Route& route) {
            return std::all_of(route.sourceIndices.begin(), route.sourceIndices.end(),
                               [&](std::size_t s) { return placed[s]; });
          });
      if (!ready) continue;
      placed[i] = true;
      order.push_back(i);
      progress = true;
    }
    checkInternal(progress, "the routes of the solution's values go round in a circle");
  }
  return order;
}

// The values the student gave that route `route` of value `index` starts from: its sources
// they gave, and for a source they did not give, the values it is worked out from.
std::vector<std::size_t> startingPoints(const Judging& j, std::size_t index, std::size_t route) {
  const std::span<const SolutionValue> values = solutionValues(j.roots);
  std::vector<bool> seen(values.size(), false);
  const Route& way = values[index].routes[route];
  std::vector<std::size_t> pending(way.sourceIndices.begin(), way.sourceIndices.end());
  std::vector<std::size_t> points;
  while (!pending.empty()) {
    const std::size_t next = pending.back();
    pending.pop_back();
    if (seen[next]) continue;
    seen[next] = true;
    if (j.given[next]) {
      points.push_back(next);
    } else {
      pending.insert(pending.end(), values[next].sourceIndices.begin(),
                     values[next].sourceIndices.end());
    }
  }
  return points;
}

using Known = std::vector<std::optional<Verdict>>;

enum class Standing { Right, OwnData, Wrong };

// What a rate or a frequency of a time function stands for, the exact value and its
// tolerance, and the student's own, where they gave it.
struct RateReference {
  Ext exact = 0, tolerance = 0;
  std::optional<Ext> own;
  std::string name;  // as the slip names it
};

RateReference referenceOf(const Judging& j, WrittenRate::Of of) {
  RateReference reference;
  if (of == WrittenRate::Of::ForcedFrequency) {
    reference.exact = w;
    reference.name = "w = 314";
    return reference;
  }
  const bool second = of == WrittenRate::Of::SecondRoot;
  const std::size_t root = indexNamed(j.roots, second ? "P2" : "P1");
  if (!j.exact[root]) return reference;
  const std::size_t number = of == WrittenRate::Of::FreeFrequency ? 1 : 0;
  reference.exact = (*j.exact[root])[number];
  reference.tolerance = exactTolerancesOf(j, root)[0];
  if (j.given[root]) reference.own = (*j.given[root])[number];
  switch (of) {
    case WrittenRate::Of::FirstRoot:
      reference.name = "P1 = " + significantDigits(reference.exact, 4, '.');
      break;
    case WrittenRate::Of::SecondRoot:
      reference.name = "P2 = " + significantDigits(reference.exact, 4, '.');
      break;
    case WrittenRate::Of::Damping:
      reference.name = "-b = " + significantDigits(reference.exact, 4, '.');
      break;
    case WrittenRate::Of::FreeFrequency:
      reference.name = "wсв = " + significantDigits(reference.exact, 4, '.');
      break;
    case WrittenRate::Of::ForcedFrequency:
      break;
  }
  return reference;
}

// The rates and frequencies a time function was written with, judged: a wrong one makes the
// line wrong, one that is the student's own wrong root makes it right by their data at best.
void judgeRates(const Judging& j, std::size_t index, ValueVerdict& verdict) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const Ext r = j.settings.relativeTolerance;
  for (const WrittenRate& rate : writtenRates(value, *studentOf(j, index), j.circuit.order)) {
    const bool exponent =
        rate.of != WrittenRate::Of::FreeFrequency && rate.of != WrittenRate::Of::ForcedFrequency;
    if (rate.growing) {
      verdict.verdict = Verdict::Wrong;
      verdict.slips.push_back(
          "экспонента растёт: в показателе степени знак «-» перед b, а перед корнем P — нет");
      continue;
    }
    if (!rate.number) continue;
    const RateReference reference = referenceOf(j, rate.of);
    const Ext written = *valueOf(*rate.number);
    const Ext limit =
        std::max(roundingOfDigits(*rate.number, WrittenAs::Quantity), reference.tolerance);
    if (abs(written - reference.exact) <= limit) continue;
    if (reference.own && abs(written - *reference.own) <=
                             std::max(roundingOfDigits(*rate.number, WrittenAs::Quantity),
                                      abs(*reference.own) * r)) {
      if (verdict.verdict == Verdict::Right) verdict.verdict = Verdict::RightByOwnData;
      continue;
    }
    verdict.verdict = Verdict::Wrong;
    const std::string what = exponent ? "показатель степени " : "частота ";
    if (exponent && written > 0 && reference.exact < 0 && abs(written + reference.exact) <= limit) {
      verdict.slips.push_back("экспонента растёт: показатель степени " + rate.number->text +
                              " должен быть отрицательным");
    } else if (!exponent && abs(written - 50) <= Ext(1) &&
               rate.of == WrittenRate::Of::ForcedFrequency) {
      verdict.slips.push_back("частота " + rate.number->text +
                              " — это герцы, а в аргументе синуса w = 2π·50 = 314 рад/с");
    } else {
      verdict.slips.push_back(what + rate.number->text + (exponent ? " не равен " : " не равна ") +
                              reference.name);
    }
  }
}

// A step's numbers as the report writes them, to four significant digits.
std::string stepText(const SolutionValue& value, const Numbers& step) {
  std::vector<std::string> numbers;
  for (std::size_t k = 0; k < step.count; ++k) {
    numbers.push_back(significantDigits(step[k], 4, '.'));
  }
  const ComplexWriting writing =
      value.form == ValueForm::Phasor ? ComplexWriting::Polar : ComplexWriting::Rectangular;
  return asWritten(value.form, writing, numbers);
}

// The verdict of a value that a route from sources the student all wrote pins down, where
// only their digits are uncertain: right when it follows from right ones, whatever the exact
// value's tolerance says; right by their data when it follows from wrong ones; wrong when it
// follows from none and no other way is open to it, however near the exact value it lies (an
// arithmetic slip). Nothing when no such route settles it.
struct Pinned {
  Verdict verdict;
  // For a step that does not follow: what the student's right sources give, and their names.
  std::optional<Numbers> fromRight;
  std::string sources;
};

std::optional<Pinned> pinnedByWrittenSources(const Judging& j, std::size_t index,
                                             const Known& known, const std::vector<Ext>& digits,
                                             const std::vector<Ext>& exactLimits) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const Numbers& student = *j.given[index];
  // A wider tolerance allows more rounding; it makes no number more likely the one the
  // student went on with than the default's room for three digits carried.
  const Ext pinning = std::min(j.settings.relativeTolerance,
                               checkSettings(DEFAULT_TOLERANCE_PERCENT)->relativeTolerance);
  bool followsFromRight = false, followsFromWrong = false, open = false;
  Pinned slip{Verdict::Wrong, std::nullopt, {}};
  for (std::size_t route = 0; route < value.routes.size(); ++route) {
    const auto& sources = value.routes[route].sourceIndices;
    // A value from the circuit's inputs alone is no step from the student's numbers.
    if (sources.begin() == sources.end()) continue;
    // A route through a number the student did not write, or wrote and then did not take
    // (a slip they went on from the right number they had), may be the one they went.
    const bool written = std::all_of(sources.begin(), sources.end(), [&](std::size_t s) {
      return j.given[s] && known[s] && j.exact[s] && *known[s] == Verdict::Right;
    });
    const bool wrongSource = std::any_of(sources.begin(), sources.end(), [&](std::size_t s) {
      return j.given[s] && known[s] && *known[s] != Verdict::Right;
    });
    if (!written && !wrongSource) {
      open = true;
      continue;
    }
    const std::optional<Numbers> step = valueByRoute(j.roots, index, route, j.ownData, j.circuit);
    if (!step) continue;
    const PairSign sign = pairSign(j, value, j.ownData);
    // A source that may not be the number the student went on with pins nothing; the step
    // is still theirs where all its digits allow it, and one done right from values judged
    // right is right (I2(t) as ul(t)/R2 from an ul(t) right by its wide tolerance).
    if (!std::all_of(sources.begin(), sources.end(), [&](std::size_t s) {
          return j.given[s] && known[s] && j.exact[s] &&
                 pinsItsSteps(solutionValues(j.roots)[s], *j.given[s], *j.exact[s], pinning);
        })) {
      const std::vector<Ext> allowed =
          writtenStepTolerancesOf(j.roots, index, route, j.ownData, j.circuit,
                                  j.settings.relativeTolerance, j.halves, digits, false);
      const bool within = allOf(measuresWithin(value, student, *step, sign, allowed));
      followsFromRight = followsFromRight || (within && written);
      open = open || wrongSource || within;
      continue;
    }
    const bool right = std::all_of(sources.begin(), sources.end(),
                                   [&](std::size_t s) { return *known[s] == Verdict::Right; });
    const std::vector<Ext> limits =
        writtenStepTolerancesOf(j.roots, index, route, j.ownData, j.circuit,
                                j.settings.relativeTolerance, j.halves, digits, true);
    const bool within = allOf(measuresWithin(value, student, *step, sign, limits));
    // From right values the step is held to the exact value's room too before it makes the
    // value right: I2pr as I1pr - I3pr of two near phasors loses digits, which must not let
    // a slip of I2pr pass. Within the step's own room it is no slip either.
    const bool follows =
        within && (!right || allOf(measuresWithin(value, student, *step, sign,
                                                  smallerOf(limits, exactLimits))));
    open = open || (within && !follows);
    if (right && !slip.fromRight) {
      slip.fromRight = step;
      for (const std::string_view name : value.routes[route].sources) {
        slip.sources += (slip.sources.empty() ? "" : ", ") + std::string(name);
      }
    }
    open = open || (!right && !follows);
    followsFromRight = followsFromRight || (follows && right);
    followsFromWrong = followsFromWrong || (follows && !right);
  }
  if (followsFromRight) return Pinned{Verdict::Right, std::nullopt, {}};
  // A2L from a wrong A1L by their sum does not follow from the right P1, P2, ... too.
  if (followsFromWrong) return Pinned{Verdict::RightByOwnData, std::nullopt, {}};
  if (slip.fromRight && !open) return slip;
  return std::nullopt;
}

// A value's verdict: right against the exact solution or the report's printed value; or right
// as a step done right from the student's own right values; or right by their data as a step
// by any of its routes from their values, one of which is wrong; or wrong.
ValueVerdict judged(const Judging& j, std::size_t index, const Known& known) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const Ext r = j.settings.relativeTolerance;
  const Numbers& student = *j.given[index];
  ValueVerdict verdict{&value, *j.written[index], Verdict::Right, {}, {}, {}};
  verdict.studentText = studentTextOf(value.form, *studentOf(j, index)->given);
  verdict.exactText = exactAsWritten(j, index);
  const std::vector<Ext> digits = digitsOf(j, index);
  const std::vector<Ext> limits = largerOf(digits, exactTolerancesOf(j, index));
  std::vector<Standing> standing(limits.size(), Standing::Wrong);
  const auto mark = [&](const std::vector<bool>& within, Standing as) {
    for (std::size_t m = 0; m < within.size(); ++m) {
      if (within[m] && standing[m] > as) standing[m] = as;
    }
  };
  mark(measuresWithin(value, student, *j.exact[index], pairSign(j, value, j.exact), limits),
       Standing::Right);
  if (j.report[index]) {
    mark(measuresWithin(value, student, *j.report[index], pairSign(j, value, j.report), limits),
         Standing::Right);
  }
  for (std::size_t route = 0; route < value.routes.size(); ++route) {
    const std::vector<std::size_t> points = startingPoints(j, index, route);
    if (points.empty()) continue;
    if (std::any_of(points.begin(), points.end(), [&](std::size_t p) { return !known[p]; })) {
      continue;
    }
    const bool fromRightValues = std::all_of(
        points.begin(), points.end(), [&](std::size_t p) { return *known[p] == Verdict::Right; });
    const std::optional<Numbers> step = valueByRoute(j.roots, index, route, j.ownData, j.circuit);
    if (!step) continue;
    std::vector<Ext> stepLimits = largerOf(
        digits, stepTolerancesOf(j.roots, index, route, j.ownData, j.circuit, r, j.halves));
    // From right values a step moves only the centre, to where the student's rounded numbers
    // lead: a route that loses digits (I1pr - I3pr of two near phasors) must not widen what a
    // well-conditioned value is allowed.
    if (fromRightValues) {
      for (std::size_t m = 0; m < stepLimits.size(); ++m) {
        stepLimits[m] = std::min(stepLimits[m], limits[m]);
      }
    }
    mark(measuresWithin(value, student, *step, pairSign(j, value, j.ownData), stepLimits),
         fromRightValues ? Standing::Right : Standing::OwnData);
  }
  const Standing worst = *std::max_element(standing.begin(), standing.end());
  verdict.verdict = worst == Standing::Right     ? Verdict::Right
                    : worst == Standing::OwnData ? Verdict::RightByOwnData
                                                 : Verdict::Wrong;
  const std::optional<Pinned> pinned = pinnedByWrittenSources(j, index, known, digits, limits);
  if (pinned) verdict.verdict = pinned->verdict;
  if (verdict.verdict == Verdict::Wrong) verdict.slips = slipsOf(j, index, student, limits);
  if (pinned && pinned->fromRight) {
    verdict.slips.push_back("не следует из ваших верных " + pinned->sources + ": из них " +
                            stepText(value, *pinned->fromRight));
  }
  judgeRates(j, index, verdict);
  return verdict;
}

// A root of the other kind than the circuit's: wrong, unless it follows from the student's own
// discriminant of that other kind, which is then the one error.
ValueVerdict judgedRootOfOtherKind(const Judging& j, std::size_t index) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const StudentValue& student = *j.student.values[index];
  const GivenValue& given = *student.given;
  ValueVerdict verdict{&value, given, Verdict::Wrong, {}, {}, {}};
  const RootKind other = j.roots == RootKind::Real ? RootKind::Complex : RootKind::Real;
  const SolutionValue& theirs = *findSolutionValue(other, value.name);
  verdict.studentText = studentTextOf(theirs.form, given);
  std::vector<std::string> exact;
  for (std::size_t k = 0; k < j.exact[index]->count; ++k) {
    exact.push_back(shownNumber((*j.exact[index])[k], 1 - lastWrittenPower(given.numbers[0])));
  }
  verdict.exactText = asWritten(value.form, ComplexWriting::Rectangular, exact);
  verdict.slips.push_back(j.roots == RootKind::Real
                              ? "корни этой цепи действительные (D > 0), а у вас комплексный"
                              : "корни этой цепи комплексные (D < 0), а у вас действительный");
  const std::size_t d = indexNamed(j.roots, "D");
  if (!j.given[d] || (((*j.given[d])[0] < 0) == (j.roots == RootKind::Complex))) return verdict;
  // The other path's root from the student's own discriminant.
  SolutionNumbers fromTheirD(solutionValues(other).size());
  fromTheirD[indexNamed(other, "D")] = j.given[d];
  const std::optional<Numbers> root =
      valueFromSources(other, indexOf(other, theirs), fromTheirD, {j.circuit.inputs});
  if (!root) return verdict;
  Numbers written;
  for (const WrittenNumber& number : given.numbers) written.at[written.count++] = *valueOf(number);
  if (theirs.form == ValueForm::ComplexNumber && given.writing == ComplexWriting::Polar) {
    std::tie(written.at[0], written.at[1]) = realAndImaginary(written[0], written[1]);
  }
  Ext apart = 0, size = 0;
  for (std::size_t k = 0; k < root->count; ++k) {
    apart = apart + (written[k] - (*root)[k]) * (written[k] - (*root)[k]);
    size = size + (*root)[k] * (*root)[k];
  }
  // A conjugate root is the pair's other one.
  if (root->count == 2) {
    const Ext conjugate = (written[0] - (*root)[0]) * (written[0] - (*root)[0]) +
                          (written[1] + (*root)[1]) * (written[1] + (*root)[1]);
    apart = std::min(apart, conjugate);
  }
  const Ext room = j.settings.relativeTolerance * 2 * sqrt(size) +
                   roundingOfDigits(given.numbers[0], WrittenAs::Quantity);
  if (sqrt(apart) <= room) {
    verdict.verdict = Verdict::RightByOwnData;
    verdict.slips.clear();
  }
  return verdict;
}

// The verdicts of every given value that the run reached, with the roots in `order`.
std::vector<ValueVerdict> judgedIn(Judging& j, RootOrder order) {
  const std::span<const SolutionValue> values = solutionValues(j.roots);
  j.circuit.order = order;
  j.written.assign(values.size(), std::nullopt);
  j.positions.assign(values.size(), {});
  j.given.assign(values.size(), std::nullopt);
  j.halves.assign(values.size(), {});
  for (std::size_t i = 0; i < values.size(); ++i) {
    const StudentValue* student = studentOf(j, i);
    if (student == nullptr) continue;
    j.written[i] = writtenInOrder(values[i], *student, order);
    j.positions[i] = writtenPositions(values[i], *student, order);
    j.given[i] = asValueNumbers(values[i], *j.written[i], *student);
    j.halves[i] = writtenRoundingsOf(values[i], *j.written[i], *j.given[i]);
  }
  j.exact = solveCircuit(j.roots, j.circuit);
  j.exactTolerances.assign(values.size(), std::nullopt);
  j.ownData = solveCircuit(j.roots, j.circuit, &j.given);
  // An amplitude given without its fi fixes which of fi's two angles the student took.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].phase.empty() || !j.given[i] || !j.ownData[i]) continue;
    const std::size_t fi = indexNamed(j.roots, values[i].phase);
    if (j.given[fi] || !j.ownData[fi]) continue;
    if (((*j.given[i])[0] < 0) != ((*j.ownData[i])[0] < 0)) {
      SolutionNumbers turned = j.given;
      Numbers angle = *j.ownData[fi];
      angle.at[0] = angle[0] + 180;
      turned[fi] = angle;
      j.ownData = solveCircuit(j.roots, j.circuit, &turned);
    }
  }
  // The report's numbers stand for its own order of the roots.
  j.report = printedSolution(j);
  if (order != RootOrder::AsTheReport) {
    const SolutionNumbers asTheReport = solveCircuit(j.roots, {j.circuit.inputs});
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!sameNumbers(asTheReport[i], j.exact[i])) j.report[i].reset();
    }
  }
  Known known(values.size());
  std::vector<std::optional<ValueVerdict>> verdicts(values.size());
  for (const std::size_t i : judgingOrder(j.roots)) {
    if (!j.student.values[i] || !j.printed.reached[i] || !j.exact[i]) continue;
    try {
      verdicts[i] =
          j.student.values[i]->rootOfOtherKind ? judgedRootOfOtherKind(j, i) : judged(j, i, known);
    } catch (const RunStop&) {
      // Numbers so far apart that their distance leaves the extended range are not equal.
      ValueVerdict wrong{&values[i], *j.student.values[i]->given, Verdict::Wrong, {}, {}, {}};
      wrong.studentText = studentTextOf(values[i].form, wrong.given);
      wrong.exactText = "?";
      wrong.slips = {"не сравнивается: числа вне пределов вычислений"};
      verdicts[i] = std::move(wrong);
    }
    known[i] = verdicts[i]->verdict;
  }
  std::vector<ValueVerdict> inOrder;
  for (std::optional<ValueVerdict>& verdict : verdicts) {
    if (verdict) inOrder.push_back(std::move(*verdict));
  }
  return inOrder;
}

int errorsOf(const std::vector<ValueVerdict>& verdicts) {
  return static_cast<int>(std::count_if(verdicts.begin(), verdicts.end(),
                                        [](const auto& v) { return v.verdict == Verdict::Wrong; }));
}

// Whether a given root lies nearer the other root than its own.
bool rootsLookSwapped(const Judging& j) {
  if (j.roots != RootKind::Real) return false;
  const std::size_t p1 = indexNamed(j.roots, "P1");
  const std::size_t p2 = indexNamed(j.roots, "P2");
  if (!j.exact[p1] || !j.exact[p2]) return false;
  const Ext P1 = (*j.exact[p1])[0], P2 = (*j.exact[p2])[0];
  const auto nearerTheOther = [](const std::optional<Numbers>& given, Ext own, Ext other) {
    return given && abs((*given)[0] - other) < abs((*given)[0] - own);
  };
  return nearerTheOther(j.given[p1], P1, P2) || nearerTheOther(j.given[p2], P2, P1);
}

}  // namespace

std::optional<CheckSettings> checkSettings(std::string_view percent) {
  std::string token(percent);
  std::replace(token.begin(), token.end(), ',', '.');
  const ParsedNumber parsed = parseNumber(token);
  if (token.empty() || parsed.error || parsed.value < 0 || parsed.value > 100) return std::nullopt;
  return CheckSettings{parsed.value / 100, std::string(percent)};
}

SolutionCheck checkSolution(const AnswerFile& answers, std::span<const PrintedNumber> printed,
                            const std::optional<CircuitInputs>& inputs, std::string_view stop,
                            const CheckSettings& settings) {
  SolutionCheck check;
  check.stop = std::string(stop);
  check.tolerancePercent = settings.tolerancePercent;
  const PrintedValues reached = readPrintedValues(printed);
  check.roots = reached.roots;
  const GivenSolution student = givenSolution(answers, reached.roots, reached.anyPrinted);
  check.unread = student.unread;
  check.otherKind = student.otherKind;
  for (const GivenValue* given : student.unplaced) check.notReached.push_back(*given);
  if (!reached.anyPrinted) return check;
  const std::span<const SolutionValue> values = solutionValues(reached.roots);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (student.values[i] && (!reached.reached[i] || !inputs)) {
      check.notReached.push_back(*student.values[i]->given);
    }
  }
  if (!inputs) return check;
  Judging j{reached.roots, {*inputs}, reached, settings, student, {}, {}, {}, {}, {}, {}, {}, {}};
  check.verdicts = judgedIn(j, RootOrder::AsTheReport);
  if (rootsLookSwapped(j)) {
    const SolutionNumbers asTheReport = j.exact;
    std::vector<ValueVerdict> swapped = judgedIn(j, RootOrder::Swapped);
    // Named the other way round throughout: every value that the order of the roots changes
    // is right in that order.
    const bool throughout = std::none_of(swapped.begin(), swapped.end(), [&](const auto& v) {
      const std::size_t i = indexOf(j.roots, *v.value);
      return v.verdict == Verdict::Wrong && !sameNumbers(asTheReport[i], j.exact[i]);
    });
    if (throughout && errorsOf(swapped) < errorsOf(check.verdicts)) {
      check.verdicts = std::move(swapped);
      check.rootsNamedTheOtherWay = true;
    }
  }
  return check;
}

CheckCounts countsOf(const SolutionCheck& check) {
  CheckCounts counts;
  for (const ValueVerdict& verdict : check.verdicts) {
    switch (verdict.verdict) {
      case Verdict::Right:
        ++counts.right;
        break;
      case Verdict::RightByOwnData:
        ++counts.rightByOwnData;
        break;
      case Verdict::Wrong:
        ++counts.wrong;
        break;
    }
  }
  return counts;
}

const ValueVerdict* firstWrong(const SolutionCheck& check) {
  const auto found = std::find_if(check.verdicts.begin(), check.verdicts.end(),
                                  [](const auto& v) { return v.verdict == Verdict::Wrong; });
  return found == check.verdicts.end() ? nullptr : &*found;
}

bool nothingGiven(const SolutionCheck& check) {
  return check.verdicts.empty() && check.unread.empty() && check.notReached.empty() &&
         check.otherKind.empty();
}

bool everythingRight(const SolutionCheck& check) {
  return !nothingGiven(check) && check.unread.empty() && check.otherKind.empty() &&
         firstWrong(check) == nullptr;
}

int checkStatus(const SolutionCheck& check, int runStatus) {
  if (runStatus != statusCode(ExitStatus::Normal)) return runStatus;
  return everythingRight(check) ? statusCode(ExitStatus::Normal)
                                : statusCode(ExitStatus::SolutionWrong);
}

std::optional<CircuitInputs> inputsOf(const std::optional<TypedValues>& typed) {
  if (!typed) return std::nullopt;
  return CircuitInputs{typed->L, typed->C, typed->R1, typed->R2, typed->A, typed->B};
}

}  // namespace toe
