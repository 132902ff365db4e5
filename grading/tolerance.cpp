#include "grading/tolerance.h"

#include <cmath>

#include "circuit/phasor.h"
#include "numbers/double_conversion.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

// The step of the first-order differences, a part of the move: small beside the move's own
// effect, large beside the extended arithmetic's last bit.
constexpr Ext STEP = Ext::fromFields(false, Ext::EXPONENT_BIAS - 20, Ext::INTEGER_BIT);
constexpr Ext STEPS_IN_ONE = Ext::fromFields(false, Ext::EXPONENT_BIAS + 20, Ext::INTEGER_BIT);

Ext complexDistance(Ext re, Ext im) { return sqrt(re * re + im * im); }

Ext phasorDistance(Ext magA, Ext degA, Ext magB, Ext degB) {
  const Ext a = degA * DEG_TO_RAD, b = degB * DEG_TO_RAD;
  return complexDistance(magA * cos(a) - magB * cos(b), magA * sin(a) - magB * sin(b));
}

// A sinusoid's phase with its amplitude made positive: (-A, fi) is (A, fi + 180).
Ext phaseOfPositive(const Numbers& n, std::size_t phase) {
  return n[phase - 1] < 0 ? n[phase] + 180 : n[phase];
}

Ext magnitudeOfMeasure(const Measure& m, const Numbers& n) {
  switch (m.kind) {
    case MeasureKind::Number:
    case MeasureKind::Amplitude:
      return abs(n[m.first]);
    case MeasureKind::Phasor:
      return abs(n[m.first]);
    case MeasureKind::ComplexNumber:
      return complexDistance(n[m.first], n[m.first + 1]);
    case MeasureKind::HalfTurnAngle:
    case MeasureKind::Phase:
      break;
  }
  return 0;
}

bool isAngle(MeasureKind kind) {
  return kind == MeasureKind::HalfTurnAngle || kind == MeasureKind::Phase;
}

// The value's own rounding at r: r of its size, or r radians of an angle.
Ext ownRounding(const Measure& m, const Numbers& n, Ext r) {
  return isAngle(m.kind) ? r * RAD_TO_DEG : r * magnitudeOfMeasure(m, n);
}

// How far a number of a part moves when a student rounds it at r: r of its size, an angle r
// radians; both numbers of a complex part by r of the whole, so that together they move it
// anywhere on a circle of r of its size.
Ext moveOf(ValuePart part, const Numbers& n, std::size_t first, bool second, Ext r) {
  switch (part) {
    case ValuePart::Plain:
      return r * abs(n[first]);
    case ValuePart::Phase:
      return r * RAD_TO_DEG;
    case ValuePart::Phasor:
    case ValuePart::Sinusoid:
      return second ? r * RAD_TO_DEG : r * abs(n[first]);
    case ValuePart::Complex:
      return r * complexDistance(n[first], n[first + 1]);
  }
  return 0;
}

// A measure's change as a vector: a complex one's in the plane, the others' along a line.
struct Change {
  Ext x, y;
};

Change changeOf(const Measure& m, const Numbers& moved, const Numbers& base) {
  const std::size_t k = m.first;
  const auto turned = [](Ext degrees, int period) {
    const double turns = std::nearbyint(nearestDouble(degrees) / period);
    return degrees - extendedOf(turns) * period;
  };
  switch (m.kind) {
    case MeasureKind::Number:
      return {moved[k] - base[k], 0};
    case MeasureKind::Amplitude:
      return {abs(moved[k]) - abs(base[k]), 0};
    case MeasureKind::HalfTurnAngle:
      return {turned(moved[k] - base[k], 180), 0};
    case MeasureKind::Phase:
      return {turned(phaseOfPositive(moved, k) - phaseOfPositive(base, k), 360), 0};
    case MeasureKind::Phasor: {
      const Ext a = moved[k + 1] * DEG_TO_RAD, b = base[k + 1] * DEG_TO_RAD;
      return {moved[k] * cos(a) - base[k] * cos(b), moved[k] * sin(a) - base[k] * sin(b)};
    }
    case MeasureKind::ComplexNumber:
      return {moved[k] - base[k], moved[k + 1] - base[k + 1]};
  }
  return {0, 0};
}

// The largest change that a move of the given size in any direction of the plane makes, to
// first order, from the changes of a move along each axis: the larger singular value.
Ext largestChange(Change a, Change b) {
  const Ext sum = a.x * a.x + a.y * a.y + b.x * b.x + b.y * b.y;
  const Ext cross = a.x * b.y - a.y * b.x;
  const Ext spread = sum * sum - cross * cross * 4;
  return sqrt((sum + (spread < 0 ? Ext(0) : sqrt(spread))) / 2);
}

Ext writtenRounding(const WrittenNumber& number, WrittenAs as) {
  return roundingOfDigits(number, as);
}

// A line that restates earlier values holds each of them as that value is held: i3(t) has
// A2L's room in its second number, and no more, since the number is A2L.
void heldAsItsSources(RootKind roots, const SolutionValue& line, const SolutionNumbers& at,
                      const Circuit& circuit, Ext r, std::vector<Ext>& tolerances) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  const std::vector<Measure> measures = measuresOf(line);
  std::size_t first = 0;
  for (const std::size_t source : line.sourceIndices) {
    if (!at[source]) continue;
    const std::vector<Measure> own = measuresOf(values[source]);
    const std::vector<Ext> room = tolerancesOf(roots, source, at, circuit, r);
    for (std::size_t k = 0; k < values[source].numberCount(); ++k) {
      for (std::size_t m = 0; m < measures.size(); ++m) {
        if (measures[m].first != first + k) continue;
        // The source's measure that holds its number k.
        std::size_t s = own.size();
        while (s-- > 0 && own[s].first > k) {
        }
        Ext held = room[s];
        // A phasor's room is a distance in its plane; its angle's share, in degrees.
        if (own[s].kind == MeasureKind::Phasor && measures[m].kind == MeasureKind::Phase) {
          const Ext magnitude = abs((*at[source])[own[s].first]);
          if (magnitude.isZero()) continue;
          held = held / magnitude * RAD_TO_DEG;
        }
        tolerances[m] = std::max(tolerances[m], held);
      }
    }
    first += values[source].numberCount();
  }
}

// How the effects of the sources' roundings add up with the value's own.
enum class Combination { Independent, Summed };

// Each measure's tolerance for value `index` by route `route` at `at`: its own rounding at r,
// and the effect of moving each number of each rounding point (a source, or a source's
// source through the values `through` marks) by `moveOf(point, k)`.
template <typename MoveOf>
std::vector<Ext> tolerancesFor(RootKind roots, std::size_t index, std::size_t route,
                               const SolutionNumbers& at, const Circuit& circuit, Ext r,
                               const std::vector<bool>& through, MoveOf moveOf,
                               Combination combination,
                               const std::vector<Ext>* ownDigits = nullptr) {
  const std::span<const SolutionValue> values = solutionValues(roots);
  const std::vector<Measure> measures = measuresOf(values[index]);
  std::vector<Ext> tolerances(measures.size(), Ext(0));
  std::optional<Numbers> base;
  try {
    base = valueByRoute(roots, index, route, at, circuit);
  } catch (const RunStop&) {
  }
  if (!base) return tolerances;
  std::vector<Ext> own(measures.size(), Ext(0)), effects(measures.size(), Ext(0));
  for (std::size_t m = 0; m < measures.size(); ++m) {
    own[m] = ownDigits != nullptr ? (*ownDigits)[m] : ownRounding(measures[m], *base, r);
  }
  // The change of each measure per move of number `k` of value `point`; nothing when the
  // moved value leaves the formulas' range, which says nothing of a first-order effect.
  const auto changes = [&](std::size_t point, std::size_t k, Ext move) {
    std::vector<Change> result(measures.size(), Change{0, 0});
    if (move.isZero()) return result;
    try {
      const std::optional<Numbers> moved =
          recomputedWithMoved(roots, index, route, at, circuit, through, point, k, move * STEP);
      if (!moved) return result;
      for (std::size_t m = 0; m < measures.size(); ++m) {
        const Change c = changeOf(measures[m], *moved, *base);
        result[m] = {c.x * STEPS_IN_ONE, c.y * STEPS_IN_ONE};
      }
    } catch (const RunStop&) {
    }
    return result;
  };
  for (const std::size_t point : roundingPointsOf(roots, index, route, through)) {
    if (!at[point]) continue;
    std::size_t first = 0;
    for (const ValuePart part : values[point].parts) {
      const std::vector<Change> along = changes(point, first, moveOf(point, part, first, false));
      std::vector<Change> across;
      if (numbersOf(part) == 2)
        across = changes(point, first + 1, moveOf(point, part, first, true));
      for (std::size_t m = 0; m < measures.size(); ++m) {
        try {
          const Ext effect = across.empty()
                                 ? sqrt(along[m].x * along[m].x + along[m].y * along[m].y)
                                 : largestChange(along[m], across[m]);
          effects[m] = combination == Combination::Independent ? effects[m] + effect * effect
                                                               : effects[m] + effect;
        } catch (const RunStop&) {
          // An effect beyond the extended range: no first-order room to speak of.
        }
      }
      first += numbersOf(part);
    }
  }
  for (std::size_t m = 0; m < measures.size(); ++m) {
    tolerances[m] = combination == Combination::Independent ? sqrt(own[m] * own[m] + effects[m])
                                                            : own[m] + effects[m];
  }
  return tolerances;
}

}  // namespace

std::vector<Measure> measuresOf(const SolutionValue& value) {
  std::vector<Measure> measures;
  std::size_t first = 0;
  for (const ValuePart part : value.parts) {
    switch (part) {
      case ValuePart::Plain:
        measures.push_back({MeasureKind::Number, first});
        break;
      case ValuePart::Phase:
        measures.push_back({MeasureKind::HalfTurnAngle, first});
        break;
      case ValuePart::Phasor:
        measures.push_back({MeasureKind::Phasor, first});
        break;
      case ValuePart::Complex:
        measures.push_back({MeasureKind::ComplexNumber, first});
        break;
      case ValuePart::Sinusoid:
        measures.push_back({MeasureKind::Amplitude, first});
        measures.push_back({MeasureKind::Phase, first + 1});
        break;
    }
    first += numbersOf(part);
  }
  return measures;
}

Ext angleDistance(Ext degrees, int period) {
  // The turns are counted in a double: an angle of a report is far below 2^52 turns.
  const double turns = std::nearbyint(nearestDouble(degrees) / period);
  return abs(degrees - extendedOf(turns) * period);
}

Ext distance(const Measure& m, const Numbers& a, const Numbers& b) {
  const std::size_t k = m.first;
  switch (m.kind) {
    case MeasureKind::Number:
      return abs(a[k] - b[k]);
    case MeasureKind::HalfTurnAngle:
      return angleDistance(a[k] - b[k], 180);
    case MeasureKind::Phasor:
      return phasorDistance(a[k], a[k + 1], b[k], b[k + 1]);
    case MeasureKind::ComplexNumber:
      return complexDistance(a[k] - b[k], a[k + 1] - b[k + 1]);
    case MeasureKind::Amplitude:
      return abs(abs(a[k]) - abs(b[k]));
    case MeasureKind::Phase:
      return angleDistance(phaseOfPositive(a, k) - phaseOfPositive(b, k), 360);
  }
  return 0;
}

Ext roundingOfWritten(const Measure& m, const GivenValue& given, const Numbers& numbers,
                      const Numbers& reference) {
  const std::size_t k = m.first;
  const auto& written = given.numbers;
  switch (m.kind) {
    case MeasureKind::Number:
    case MeasureKind::Amplitude:
      return writtenRounding(written[k], WrittenAs::Quantity);
    case MeasureKind::HalfTurnAngle:
    case MeasureKind::Phase:
      return writtenRounding(written[k], WrittenAs::Angle);
    case MeasureKind::Phasor:
    case MeasureKind::ComplexNumber: {
      // Which way the student wrote it, whatever the value's own numbers are.
      const bool rectangular = m.kind == MeasureKind::Phasor
                                   ? given.writing == ComplexWriting::Rectangular
                                   : given.writing != ComplexWriting::Polar;
      if (rectangular) {
        return writtenRounding(written[k], WrittenAs::Quantity) +
               writtenRounding(written[k + 1], WrittenAs::Quantity);
      }
      const auto magnitudeOf = [&](const Numbers& n) {
        return m.kind == MeasureKind::Phasor ? abs(n[k]) : complexDistance(n[k], n[k + 1]);
      };
      const Ext angle = std::min(writtenRounding(written[k + 1], WrittenAs::Angle), Ext(180));
      return writtenRounding(written[k], WrittenAs::Quantity) +
             std::min(magnitudeOf(numbers), magnitudeOf(reference)) * angle * DEG_TO_RAD;
    }
  }
  return 0;
}

std::vector<Ext> tolerancesOf(RootKind roots, std::size_t index, const SolutionNumbers& at,
                              const Circuit& circuit, Ext r) {
  const SolutionValue& value = solutionValues(roots)[index];
  if (!at[index]) return std::vector<Ext>(measuresOf(value).size(), Ext(0));
  if (value.restatesItsSources()) {
    std::vector<Ext> tolerances;
    for (const Measure& measure : measuresOf(value)) {
      tolerances.push_back(ownRounding(measure, *at[index], r));
    }
    heldAsItsSources(roots, value, at, circuit, r, tolerances);
    return tolerances;
  }
  const auto moveAtR = [&](std::size_t point, ValuePart part, std::size_t first, bool second) {
    return moveOf(part, *at[point], first, second, r);
  };
  return tolerancesFor(roots, index, 0, at, circuit, r, valuesOnTheWay(roots), moveAtR,
                       Combination::Independent);
}

std::vector<Ext> writtenRoundingsOf(const SolutionValue& value, const GivenValue& given,
                                    const Numbers& numbers) {
  std::vector<Ext> halves;
  const auto& written = given.numbers;
  std::size_t k = 0;
  for (const ValuePart part : value.parts) {
    switch (part) {
      case ValuePart::Plain:
        halves.push_back(writtenRounding(written[k], WrittenAs::Quantity));
        break;
      case ValuePart::Phase:
        halves.push_back(writtenRounding(written[k], WrittenAs::Angle));
        break;
      case ValuePart::Sinusoid:
        halves.push_back(writtenRounding(written[k], WrittenAs::Quantity));
        halves.push_back(writtenRounding(written[k + 1], WrittenAs::Angle));
        break;
      case ValuePart::Phasor:
        if (given.writing == ComplexWriting::Rectangular) {
          // The parts' roundings move the point by their sum at most: so much of its
          // magnitude, and that much of an arc.
          const Ext shift = writtenRounding(written[k], WrittenAs::Quantity) +
                            writtenRounding(written[k + 1], WrittenAs::Quantity);
          halves.push_back(shift);
          halves.push_back(numbers[k].isZero()
                               ? Ext(180)
                               : std::min(Ext(180), shift / abs(numbers[k]) * RAD_TO_DEG));
        } else {
          halves.push_back(writtenRounding(written[k], WrittenAs::Quantity));
          halves.push_back(writtenRounding(written[k + 1], WrittenAs::Angle));
        }
        break;
      case ValuePart::Complex:
        if (given.writing == ComplexWriting::Polar) {
          const Ext shift = writtenRounding(written[k], WrittenAs::Quantity) +
                            complexDistance(numbers[k], numbers[k + 1]) *
                                writtenRounding(written[k + 1], WrittenAs::Angle) * DEG_TO_RAD;
          halves.push_back(shift);
          halves.push_back(shift);
        } else {
          halves.push_back(writtenRounding(written[k], WrittenAs::Quantity));
          halves.push_back(writtenRounding(written[k + 1], WrittenAs::Quantity));
        }
        break;
    }
    k += numbersOf(part);
  }
  return halves;
}

namespace {

std::vector<Ext> fromWrittenSources(RootKind roots, std::size_t index, std::size_t route,
                                    const SolutionNumbers& at, const Circuit& circuit, Ext r,
                                    const WrittenRoundings& written,
                                    const std::vector<Ext>* ownDigits, bool atMostR) {
  // A value the student wrote down is where the step starts; one they did not is worked out
  // again from theirs.
  std::vector<bool> through = valuesOnTheWay(roots);
  for (std::size_t i = 0; i < through.size(); ++i) through[i] = through[i] && written[i].empty();
  const auto moveOfWritten = [&](std::size_t point, ValuePart part, std::size_t first,
                                 bool second) {
    const Ext atR = moveOf(part, *at[point], first, second, r);
    if (written[point].empty()) return atR;
    const Ext half = written[point][second ? first + 1 : first];
    return atMostR ? std::min(atR, half) : half;
  };
  return tolerancesFor(roots, index, route, at, circuit, r, through, moveOfWritten,
                       Combination::Summed, ownDigits);
}

}  // namespace

std::vector<Ext> stepTolerancesOf(RootKind roots, std::size_t index, std::size_t route,
                                  const SolutionNumbers& at, const Circuit& circuit, Ext r,
                                  const WrittenRoundings& written) {
  return fromWrittenSources(roots, index, route, at, circuit, r, written, nullptr, true);
}

std::vector<Ext> writtenStepTolerancesOf(RootKind roots, std::size_t index, std::size_t route,
                                         const SolutionNumbers& at, const Circuit& circuit, Ext r,
                                         const WrittenRoundings& written,
                                         const std::vector<Ext>& ownDigits, bool atMostR) {
  return fromWrittenSources(roots, index, route, at, circuit, r, written, &ownDigits, atMostR);
}

bool pinsItsSteps(const SolutionValue& value, const Numbers& given, const Numbers& exact, Ext r) {
  const Ext angleAtR = r * RAD_TO_DEG;
  // An amplitude is held as a size, (-A, fi + 180) being (A, fi).
  const bool paired = !value.phase.empty();
  const auto quantity = [&](std::size_t k, bool size) {
    const Ext apart = size ? abs(given[k]) - abs(exact[k]) : given[k] - exact[k];
    return abs(apart) <= r * abs(exact[k]);
  };
  const auto angle = [&](Ext apart, int period) {
    return angleDistance(apart, period) <= angleAtR;
  };
  std::size_t k = 0;
  for (const ValuePart part : value.parts) {
    bool held = true;
    switch (part) {
      case ValuePart::Plain:
        held = quantity(k, paired);
        break;
      case ValuePart::Phase:
        held = angle(given[k] - exact[k], 180);
        break;
      case ValuePart::Phasor:
        held = quantity(k, false) && angle(given[k + 1] - exact[k + 1], 360);
        break;
      case ValuePart::Sinusoid:
        held = quantity(k, true) &&
               angle(phaseOfPositive(given, k + 1) - phaseOfPositive(exact, k + 1), 360);
        break;
      case ValuePart::Complex: {
        const Ext size = complexDistance(exact[k], exact[k + 1]);
        held = complexDistance(given[k] - exact[k], given[k + 1] - exact[k + 1]) <= r * size;
        break;
      }
    }
    if (!held) return false;
    k += numbersOf(part);
  }
  return true;
}

}  // namespace toe
