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
  std::vector<const GivenValue*> givenFor;  // by the table's order; nullptr: not given
  SolutionNumbers given;                    // the student's numbers, as the value's own
  SolutionNumbers exact;
  SolutionNumbers ownData;  // the student's solution carried through from their numbers
};

// The student's numbers as the value's own: a phasor written as real and imaginary part
// becomes magnitude and angle, a complex root written as magnitude and angle its parts.
Numbers asValueNumbers(const SolutionValue& value, const GivenValue& given) {
  Numbers n;
  for (const WrittenNumber& written : given.numbers) n.at[n.count++] = *valueOf(written);
  std::size_t first = 0;
  for (const ValuePart part : value.parts) {
    if (part == ValuePart::Phasor && given.writing == ComplexWriting::Rectangular) {
      std::tie(n.at[first], n.at[first + 1]) = magnitudeAndAngle(n[first], n[first + 1]);
    } else if (part == ValuePart::Complex && given.writing == ComplexWriting::Polar) {
      std::tie(n.at[first], n.at[first + 1]) = realAndImaginary(n[first], n[first + 1]);
    }
    first += numbersOf(part);
  }
  return n;
}

// The nearest whole number of `x`, for counting turns.
long long nearestWhole(Ext x) { return std::llround(nearestDouble(x)); }

// How the sign of a paired amplitude (A of (A, fi)) stands to a reference's: the student's fi
// may be the reference's or half a turn from it.
enum class PairSign { Same, Opposite, Either };

PairSign pairSign(const Judging& j, const SolutionValue& value, const SolutionNumbers& reference) {
  if (value.phase.empty()) return PairSign::Same;
  const std::size_t fi = indexOf(j.roots, *findSolutionValue(j.roots, value.phase));
  if (!j.given[fi] || !reference[fi]) return PairSign::Either;
  const Ext apart = (*j.given[fi])[0] - (*reference[fi])[0];
  // A fi far from both of the reference's angles says nothing of which one the student took.
  if (angleDistance(apart, 180) > 45) return PairSign::Either;
  return nearestWhole(apart / 180) % 2 == 0 ? PairSign::Same : PairSign::Opposite;
}

Numbers negated(Numbers n) {
  for (std::size_t k = 0; k < n.count; ++k) n.at[k] = -n[k];
  return n;
}

// Each measure's limit: the larger of the student's digits and the tolerance.
std::vector<Ext> limitsOf(const Judging& j, std::size_t index, const Numbers& student) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const std::vector<Measure> measures = measuresOf(value);
  const std::vector<Ext> tolerances =
      tolerancesOf(j.roots, index, j.exact, j.circuit, j.settings.relativeTolerance);
  std::vector<Ext> limits;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    const Ext digits = roundingOfWritten(measures[m], *j.givenFor[index], student, *j.exact[index]);
    limits.push_back(std::max(digits, tolerances[m]));
  }
  return limits;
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

bool agreesWith(const Judging& j, std::size_t index, const Numbers& student,
                const std::optional<Numbers>& reference, const SolutionNumbers& referenceSet,
                const std::vector<Ext>& limits) {
  if (!reference) return false;
  const SolutionValue& value = solutionValues(j.roots)[index];
  return allOf(
      measuresWithin(value, student, *reference, pairSign(j, value, referenceSet), limits));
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
  const Ext turned = angle + Ext(static_cast<int>(nearestWhole((near - angle) / period))) * period;
  return abs(turned - near) * 4 <= Ext(period) ? turned : angle;
}

// The exact value's numbers as the student wrote theirs: the same way of writing a complex
// number, the same sign of an amplitude, angles the nearest turn to theirs, each number to one
// digit more than theirs.
std::vector<std::string> exactAsWritten(const Judging& j, std::size_t index,
                                        const Numbers& student) {
  const SolutionValue& value = solutionValues(j.roots)[index];
  const GivenValue& given = *j.givenFor[index];
  Numbers exact = *j.exact[index];
  const PairSign sign = pairSign(j, value, j.exact);
  if (sign == PairSign::Opposite ||
      (sign == PairSign::Either && (student[0] < 0) != (exact[0] < 0))) {
    exact = negated(exact);
  }
  std::size_t first = 0;
  for (const ValuePart part : value.parts) {
    const std::size_t k = first;
    switch (part) {
      case ValuePart::Plain:
        break;
      case ValuePart::Phase:
        exact.at[k] = turnedNear(exact[k], student[k], 180);
        break;
      case ValuePart::Sinusoid:
        if ((exact[k] < 0) != (student[k] < 0)) {
          exact.at[k] = -exact[k];
          exact.at[k + 1] = exact[k + 1] + 180;
        }
        exact.at[k + 1] = turnedNear(exact[k + 1], student[k + 1], 360);
        break;
      case ValuePart::Phasor:
        if (given.writing == ComplexWriting::Rectangular) {
          std::tie(exact.at[k], exact.at[k + 1]) = realAndImaginary(exact[k], exact[k + 1]);
        } else {
          exact.at[k + 1] = turnedNear(exact[k + 1], student[k + 1], 360);
        }
        break;
      case ValuePart::Complex:
        if (given.writing == ComplexWriting::Polar) {
          const auto [magnitude, angle] = magnitudeAndAngle(exact[k], exact[k + 1]);
          exact.at[k] = magnitude;
          exact.at[k + 1] = turnedNear(angle, *valueOf(given.numbers[k + 1]), 360);
        }
        break;
    }
    first += numbersOf(part);
  }
  std::vector<std::string> shown;
  for (std::size_t k = 0; k < exact.count; ++k) {
    shown.push_back(shownNumber(exact[k], 1 - lastWrittenPower(given.numbers[k])));
  }
  return shown;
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
  if (!halfTurnFree &&
      angleDistance(student - reference - 180, 360) <= std::max(written, tolerance)) {
    slips.push_back("фаза" + (of.empty() || of == "угла" ? std::string() : " " + of) +
                    " отличается на 180°");
  }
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

// The slips of a wrong value, and how far off it is, in words.
std::vector<std::string> slipsOf(const Judging& j, std::size_t index, const Numbers& student,
                                 const std::vector<Ext>& limits) {
  const std::span<const SolutionValue> values = solutionValues(j.roots);
  const SolutionValue& value = values[index];
  const GivenValue& given = *j.givenFor[index];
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
  Numbers reference = *j.exact[index];
  const PairSign sign = pairSign(j, value, j.exact);
  if (sign == PairSign::Opposite) reference = negated(reference);
  const std::vector<Measure> measures = measuresOf(value);
  const std::vector<bool> within = measuresWithin(value, student, reference, sign, limits);
  const std::vector<Ext> tolerances =
      tolerancesOf(j.roots, index, j.exact, j.circuit, j.settings.relativeTolerance);
  for (std::size_t m = 0; m < measures.size(); ++m) {
    if (within[m]) continue;
    const std::size_t k = measures[m].first;
    const Ext written =
        roundingOfDigits(given.numbers[k], measures[m].kind == MeasureKind::HalfTurnAngle ||
                                                   measures[m].kind == MeasureKind::Phase
                                               ? WrittenAs::Angle
                                               : WrittenAs::Quantity);
    const std::string of = numberWord(value, k);
    switch (measures[m].kind) {
      case MeasureKind::Number:
        if (abs(student[k] + reference[k]) <= limits[m]) {
          slips.push_back("неверный знак" + (of.empty() ? std::string() : " " + of) +
                          ": верно число с обратным знаком");
        }
        break;
      case MeasureKind::HalfTurnAngle:
        angleSlips(student[k], reference[k], written, tolerances[m], true, of, slips);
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
          const Ext angleRoom =
              abs(reference[k]).isZero() ? Ext(0) : limits[m] / abs(reference[k]) * RAD_TO_DEG;
          angleSlips(student[k + 1], reference[k + 1],
                     roundingOfDigits(given.numbers[k + 1], WrittenAs::Angle), angleRoom, false,
                     "угла", slips);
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
          slips.push_back("неверный знак " + numberWord(value, k - 1));
        } else {
          const Ext near = signsDiffer ? reference[k] + 180 : reference[k];
          angleSlips(student[k], near, written, tolerances[m], false, of, slips);
        }
        break;
      }
    }
  }
  std::string offBy;
  for (std::size_t m = 0; m < measures.size(); ++m) {
    if (within[m]) continue;
    const Ext d = sign == PairSign::Either
                      ? std::min(distance(measures[m], student, reference),
                                 distance(measures[m], student, negated(reference)))
                      : distance(measures[m], student, reference);
    offBy += offBy.empty() ? (value.form == ValueForm::Line ? "отличается:" : "отличается") : ",";
    if (value.form == ValueForm::Line) offBy += " №" + std::to_string(measures[m].first + 1);
    offBy += " " + farOff(measures[m], d, reference);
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

// The verdicts of every given value that the run reached, with the roots in `order`.
std::vector<ValueVerdict> judgedIn(Judging& j, RootOrder order) {
  const std::span<const SolutionValue> values = solutionValues(j.roots);
  j.circuit.order = order;
  j.exact = solveCircuit(j.roots, j.circuit);
  j.ownData = solveCircuit(j.roots, j.circuit, &j.given);
  // An amplitude given without its fi fixes which of fi's two angles the student took.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].phase.empty() || !j.given[i] || !j.ownData[i]) continue;
    const std::size_t fi = indexOf(j.roots, *findSolutionValue(j.roots, values[i].phase));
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
  SolutionNumbers printed = printedSolution(j);
  if (order != RootOrder::AsTheReport) {
    const SolutionNumbers asTheReport = solveCircuit(j.roots, {j.circuit.inputs});
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!sameNumbers(asTheReport[i], j.exact[i])) printed[i].reset();
    }
  }
  std::vector<ValueVerdict> verdicts;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (j.givenFor[i] == nullptr || !j.printed.reached[i] || !j.exact[i]) continue;
    const Numbers& student = *j.given[i];
    ValueVerdict verdict{&values[i], *j.givenFor[i], Verdict::Right, {}, {}};
    try {
      const std::vector<Ext> limits = limitsOf(j, i, student);
      verdict.exactNumbers = exactAsWritten(j, i, student);
      if (agreesWith(j, i, student, j.exact[i], j.exact, limits) ||
          agreesWith(j, i, student, printed[i], printed, limits)) {
        verdict.verdict = Verdict::Right;
      } else if (agreesWith(j, i, student, valueFromSources(j.roots, i, j.ownData, j.circuit),
                            j.ownData, limits)) {
        // Carried through: worked out from the student's own earlier values, it is right.
        verdict.verdict = Verdict::RightByOwnData;
      } else {
        verdict.verdict = Verdict::Wrong;
        verdict.slips = slipsOf(j, i, student, limits);
      }
    } catch (const RunStop&) {
      // Numbers so far apart that their distance leaves the extended range are not equal.
      verdict.verdict = Verdict::Wrong;
      verdict.exactNumbers.assign(student.count, "?");
      verdict.slips = {"не сравнивается: числа вне пределов вычислений"};
    }
    verdicts.push_back(std::move(verdict));
  }
  return verdicts;
}

int errorsOf(const std::vector<ValueVerdict>& verdicts) {
  return static_cast<int>(std::count_if(verdicts.begin(), verdicts.end(),
                                        [](const auto& v) { return v.verdict == Verdict::Wrong; }));
}

// Whether a given root lies nearer the other root than its own.
bool rootsLookSwapped(const Judging& j) {
  if (j.roots != RootKind::Real) return false;
  const std::size_t p1 = indexOf(j.roots, *findSolutionValue(j.roots, "P1"));
  const std::size_t p2 = indexOf(j.roots, *findSolutionValue(j.roots, "P2"));
  if (!j.exact[p1] || !j.exact[p2]) return false;
  const Ext P1 = (*j.exact[p1])[0], P2 = (*j.exact[p2])[0];
  const auto nearerTheOther = [](const std::optional<Numbers>& given, Ext own, Ext other) {
    return given && abs((*given)[0] - other) < abs((*given)[0] - own);
  };
  return nearerTheOther(j.given[p1], P1, P2) || nearerTheOther(j.given[p2], P2, P1);
}

std::string numberCount(std::size_t count) {
  if (count == 1) return "одно число";
  if (count >= 2 && count <= 4) return std::to_string(count) + " числа";
  return std::to_string(count) + " чисел";
}

// A value's numbers written as the report writes them, or as the student wrote a complex one.
std::string asWritten(ValueForm form, ComplexWriting writing,
                      const std::vector<std::string>& numbers) {
  const bool complex = form == ValueForm::Phasor || form == ValueForm::ComplexNumber;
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

// Characters, not bytes, for the columns: the texts are UTF-8.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(std::string text, std::size_t width) {
  const std::size_t length = characters(text);
  if (length < width) text.append(width - length, ' ');
  return text;
}

std::string_view verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right:
      return "верно";
    case Verdict::RightByOwnData:
      return "верно по вашим данным";
    case Verdict::Wrong:
      break;
  }
  return "ошибка";
}

constexpr std::string_view LINE_END = "\r\n";
constexpr std::size_t NAME_WIDTH = 7, COLUMN_LIMIT = 20;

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
  check.unread = answers.unread;
  check.tolerancePercent = settings.tolerancePercent;
  const PrintedValues reached = readPrintedValues(printed);
  const std::span<const SolutionValue> values = solutionValues(reached.roots);
  Judging j{reached.roots, {}, reached, settings, {}, {}, {}, {}};
  j.givenFor.assign(values.size(), nullptr);
  j.given.resize(values.size());
  // The report's labels A1 and A2 stand for the inductor's constants first, then the
  // capacitor's.
  int constantsLabelled[2] = {0, 0};

  for (const GivenValue& given : answers.values) {
    const SolutionValue* value = nullptr;
    if (reached.anyPrinted) {
      value = findSolutionValue(reached.roots, given.name);
      if (value == nullptr && reached.roots == RootKind::Real &&
          (given.name == "A1" || given.name == "A2")) {
        const int which = given.name == "A1" ? 0 : 1;
        const char* const NAMES[2][2] = {{"A1L", "A1C"}, {"A2L", "A2C"}};
        value =
            findSolutionValue(reached.roots, NAMES[which][std::min(constantsLabelled[which]++, 1)]);
      }
      if (value == nullptr) {
        const SolutionValue* other = findValueOfOtherPath(reached.roots, given.name);
        check.unread.push_back(
            {given.line,
             other != nullptr
                 ? "«" + std::string(other->name) + "» есть только в решении с " +
                       (reached.roots == RootKind::Real ? "комплексными" : "действительными") +
                       " корнями, а корни этой цепи " +
                       (reached.roots == RootKind::Real ? "действительные" : "комплексные")
                 : "нет значения с именем «" + given.name + "»"});
        continue;
      }
    } else {
      // The run stopped before the roots: the path is not known, and nothing can be judged.
      value = findSolutionValue(RootKind::Real, given.name);
      if (value == nullptr) value = findSolutionValue(RootKind::Complex, given.name);
      if (value == nullptr) {
        check.unread.push_back({given.line, "нет значения с именем «" + given.name + "»"});
      } else {
        check.notReached.push_back(given);
      }
      continue;
    }
    if (given.numbers.size() != value->numberCount()) {
      check.unread.push_back({given.line, "у «" + std::string(value->name) + "» " +
                                              numberCount(value->numberCount()) + ", а в строке " +
                                              numberCount(given.numbers.size())});
      continue;
    }
    const std::size_t index = indexOf(reached.roots, *value);
    if (j.givenFor[index] != nullptr) {
      check.unread.push_back({given.line, "«" + std::string(value->name) + "» уже дано в строке " +
                                              std::to_string(j.givenFor[index]->line)});
      continue;
    }
    j.givenFor[index] = &given;
    j.given[index] = asValueNumbers(*value, given);
  }
  std::sort(check.unread.begin(), check.unread.end(),
            [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });
  if (!reached.anyPrinted) return check;

  for (std::size_t i = 0; i < values.size(); ++i) {
    if (j.givenFor[i] != nullptr && (!reached.reached[i] || !inputs)) {
      check.notReached.push_back(*j.givenFor[i]);
    }
  }
  if (!inputs) return check;
  j.circuit.inputs = *inputs;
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
  return check.verdicts.empty() && check.unread.empty() && check.notReached.empty();
}

bool everythingRight(const SolutionCheck& check) {
  return !nothingGiven(check) && check.unread.empty() && firstWrong(check) == nullptr;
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

std::string checkSectionText(const SolutionCheck& check) {
  std::string text = "--------Проверка решения--------";
  text += LINE_END;
  text += "Сравнение с точным решением цепи, допуск " + check.tolerancePercent + " %.";
  text += LINE_END;
  // The columns as wide as their longest text, up to a limit past which a long time
  // function simply takes more of its line.
  std::vector<std::pair<std::string, std::string>> shown;  // the student's, the exact
  std::size_t studentWidth = 0, exactWidth = 0;
  for (const ValueVerdict& verdict : check.verdicts) {
    std::vector<std::string> written;
    for (const WrittenNumber& number : verdict.given.numbers) written.push_back(number.text);
    shown.emplace_back(asWritten(verdict.value->form, verdict.given.writing, written),
                       asWritten(verdict.value->form, verdict.given.writing, verdict.exactNumbers));
    studentWidth = std::min(COLUMN_LIMIT, std::max(studentWidth, characters(shown.back().first)));
    exactWidth = std::min(COLUMN_LIMIT, std::max(exactWidth, characters(shown.back().second)));
  }
  for (std::size_t v = 0; v < check.verdicts.size(); ++v) {
    const ValueVerdict& verdict = check.verdicts[v];
    text += padded(std::string(verdict.value->name), NAME_WIDTH) +
            " ваше: " + padded(shown[v].first, studentWidth) +
            "  точно: " + padded(shown[v].second, exactWidth) + "  " +
            std::string(verdictWord(verdict.verdict));
    for (std::size_t i = 0; i < verdict.slips.size(); ++i) {
      text += (i == 0 ? ": " : "; ") + verdict.slips[i];
    }
    text += LINE_END;
  }
  for (const UnreadLine& line : check.unread) {
    text += "Строка " + std::to_string(line.line) + " не прочитана: " + line.reason;
    text += LINE_END;
  }
  if (!check.stop.empty()) {
    text += "Расчёт остановлен (" + check.stop + ")";
    if (check.notReached.empty()) {
      text += ", но все данные значения он успел найти";
    } else {
      text += ", не проверены — расчёт до них не дошёл:";
      for (std::size_t i = 0; i < check.notReached.size(); ++i) {
        text += (i == 0 ? " " : ", ") + check.notReached[i].name;
      }
    }
    text += LINE_END;
  }
  if (const ValueVerdict* wrong = firstWrong(check)) {
    const SolutionValue& value = *wrong->value;
    text += "Первая ошибка по ходу решения: " + std::string(value.name) + " (" +
            std::string(value.meaning) + ").";
    text += LINE_END;
    const RootKind roots = findSolutionValue(RootKind::Real, value.name) == &value
                               ? RootKind::Real
                               : RootKind::Complex;
    const std::vector<std::size_t> points = roundingPointsOf(roots, indexOf(roots, value));
    if (points.empty()) {
      text += "  Это значение вычисляется прямо из исходных данных L, C, R1, R2, A, B.";
    } else {
      text += "  Это значение вычисляется из:";
      for (std::size_t i = 0; i < points.size(); ++i) {
        const SolutionValue& source = solutionValues(roots)[points[i]];
        const auto found =
            std::find_if(check.verdicts.begin(), check.verdicts.end(),
                         [&](const ValueVerdict& verdict) { return verdict.value == &source; });
        const std::string_view standing =
            found == check.verdicts.end() ? "не дано" : verdictWord(found->verdict);
        text += (i == 0 ? " " : ", ") + std::string(source.name) + " — " + std::string(standing);
      }
      text += ".";
    }
    text += LINE_END;
  }
  const CheckCounts counts = countsOf(check);
  if (counts.rightByOwnData > 0) {
    text +=
        "«Верно по вашим данным»: значение вычислено верно из ваших же предыдущих значений, "
        "в которых есть ошибка; ошибкой считается только место, где она появилась.";
    text += LINE_END;
  }
  if (check.rootsNamedTheOtherWay) {
    text +=
        "P1 и P2 (а с ними и постоянные A1 и A2) названы наоборот, чем в отчёте, — так во "
        "всём решении, это то же решение.";
    text += LINE_END;
  }
  if (nothingGiven(check)) {
    text += "Итог: в файле ответов нет ни одного значения.";
  } else if (check.verdicts.empty()) {
    text += "Итог: ни одно значение не проверено.";
  } else {
    text += "Итог: верно " + std::to_string(counts.right);
    if (counts.rightByOwnData > 0) {
      text += ", верно по вашим данным " + std::to_string(counts.rightByOwnData);
    }
    text += ", ошибок " + std::to_string(counts.wrong) + ".";
  }
  text += LINE_END;
  return text;
}

}  // namespace toe
