// How near a written value must lie to be right. A value's numbers are judged in measures: a
// number by its difference, an angle in degrees modulo a full turn (fi modulo a half-turn),
// a phasor or a complex number by the distance of the two complex numbers, so that its
// magnitude and angle are judged together.
//
// Against the exact solution, a measure's tolerance is what honest rounding of the value's
// sources gives: each number a student writes on the way to it moved by the relative step r
// (an angle by r radians), its effect on the value to first order, and the value's own
// rounding at r. The effects are independent roundings, so they add as a root of the sum of
// their squares: r is already twice the most that three significant digits round by, and a
// plain sum would give a value of two sources 3 r, room for a slip of 3 % of a
// well-conditioned value.
//
// Against a step from the student's own earlier values, the sources are the numbers they
// wrote: each moved only by the rounding of its digits (at most r), the value's own rounding
// r on top, the effects summed, since a few known roundings may all lean one way.
#pragma once

#include <vector>

#include "grading/answer_file.h"
#include "grading/solution_values.h"

namespace toe {

enum class MeasureKind {
  Number,         // |a - b|
  HalfTurnAngle,  // degrees, modulo 180: the angle fi
  Phasor,         // the complex distance of (magnitude, degrees) pairs
  ComplexNumber,  // the complex distance of (real, imaginary) pairs
  Amplitude,      // the difference of the magnitudes: a sinusoid's amplitude
  Phase,          // degrees modulo 360, a half-turn added after a negative amplitude
};

struct Measure {
  MeasureKind kind;
  std::size_t first;  // the measure's first number among the value's
};

// A value's measures, in the order of its numbers: a sinusoid gives two, its amplitude and
// its phase.
std::vector<Measure> measuresOf(const SolutionValue& value);

// The distance of two values' numbers in `measure`.
Ext distance(const Measure& measure, const Numbers& a, const Numbers& b);

// `degrees` modulo `period`, as the distance from the nearest multiple: 0..period/2.
Ext angleDistance(Ext degrees, int period);

// The room the student's digits claim in `measure`: half a unit of each number's last
// significant digit, for a phasor written one way or the other; an angle's room at the
// smaller of the student's magnitude and the `reference`'s, and at most half a turn.
Ext roundingOfWritten(const Measure& measure, const GivenValue& given, const Numbers& numbers,
                      const Numbers& reference);

// Each measure's tolerance for value `index` at the solution `at`, for the relative rounding
// `r` (0.01 for 1 %).
std::vector<Ext> tolerancesOf(RootKind roots, std::size_t index, const SolutionNumbers& at,
                              const Circuit& circuit, Ext r);

// For each value of a path, the half unit of each of its numbers as the student wrote them,
// in the value's own numbers (a phasor's magnitude and angle in degrees, however written);
// empty for a value the student did not give.
using WrittenRoundings = std::vector<std::vector<Ext>>;

// The half units of a given value's numbers, in the value's own numbers.
std::vector<Ext> writtenRoundingsOf(const SolutionValue& value, const GivenValue& given,
                                    const Numbers& numbers);

// Each measure's tolerance for value `index` worked out by route `route` from the student's
// own values `at`, which hold their numbers where they gave them (`written`).
std::vector<Ext> stepTolerancesOf(RootKind roots, std::size_t index, std::size_t route,
                                  const SolutionNumbers& at, const Circuit& circuit, Ext r,
                                  const WrittenRoundings& written);

// The same for a route whose sources the student all wrote, where nothing but their digits
// is uncertain: each source moved by the half unit of its last digit (at most r when
// `atMostR`), and the value's own digits' rounding `ownDigits` in place of r of it.
std::vector<Ext> writtenStepTolerancesOf(RootKind roots, std::size_t index, std::size_t route,
                                         const SolutionNumbers& at, const Circuit& circuit, Ext r,
                                         const WrittenRoundings& written,
                                         const std::vector<Ext>& ownDigits, bool atMostR);

// Whether a value the student wrote pins down the steps taken from it: each of its numbers
// within r of the exact value (an angle within r radians). One further off, though right by
// the tolerance, may be a rounding the student wrote and then did not go on from ("D = 0.004"
// for 0.00413; "Ul(t) = 13" for 12.77), so the steps from it may have used other digits.
bool pinsItsSteps(const SolutionValue& value, const Numbers& given, const Numbers& exact, Ext r);

}  // namespace toe
