// The values a solution is made of, by the names a student writes them under, in the order of
// the written solution: those the report prints and the numbers a student writes down on the
// way to them (XL, the forced values at t = 0, the right-hand sides of the constants'
// equations). Each value says what its numbers are, which values it is computed from and how:
// the circuit's exact solution, the room that honest rounding of its sources leaves a value,
// and a value worked out again from a student's own earlier values all come from this one table.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "circuit/root_kind.h"
#include "numbers/extended.h"

namespace toe {

// How the numbers of a value are written: one number; a phasor, magnitude and angle
// ("9.172*ej31.716"); a complex root, real and imaginary part ("-90.909+j287.480"); or the
// numbers of an equation or a time function in the order of its line.
enum class ValueForm { Number, Phasor, ComplexNumber, Line };

// What a run of a value's numbers stands for, which decides how it is judged:
//   Plain      one number (a constant, an exponential's coefficient, an equation's term);
//   Phase      the angle fi of a damped sinusoid in degrees, fixed by its equation only up to
//              a half-turn, which the sign of its amplitude takes up;
//   Phasor     a magnitude and an angle in degrees, one complex number;
//   Complex    a real and an imaginary part, one complex number;
//   Sinusoid   an amplitude and a phase in degrees, A*sin(wt + phase), equal to
//              (-A)*sin(wt + phase + 180).
enum class ValuePart { Plain, Phase, Phasor, Complex, Sinusoid };

constexpr std::size_t numbersOf(ValuePart part) {
  return part == ValuePart::Plain || part == ValuePart::Phase ? 1 : 2;
}

// The numbers of a value, in the order a student writes them.
struct Numbers {
  static constexpr std::size_t MOST = 4;
  std::array<Ext, MOST> at{0, 0, 0, 0};
  std::size_t count = 0;

  Ext operator[](std::size_t k) const { return at[k]; }
};

// The six values a run stores as it reads them.
struct CircuitInputs {
  Ext L = 0, C = 0, R1 = 0, R2 = 0, A = 0, B = 0;
};

// Which real root a solution calls P1: the report's, formed with +sqrt(D), or the other.
enum class RootOrder { AsTheReport, Swapped };

struct Circuit {
  CircuitInputs inputs;
  RootOrder order = RootOrder::AsTheReport;
};

// A value from its sources' numbers, in the order of its sources. A formula raises the stop of
// the extended arithmetic where it cannot be evaluated (a zero divisor).
using Formula = Numbers (*)(std::span<const Numbers> sources, const Circuit& circuit);

// Whether the report prints a value, or it is a number a student writes down on the way.
enum class Shown { InTheReport, OnTheWay };

// A few items, held in place, so that the table of values is constant data.
template <typename Item, std::size_t CAPACITY>
class ShortList {
 public:
  constexpr ShortList() = default;
  constexpr ShortList(std::initializer_list<Item> items) {
    for (const Item& item : items) push_back(item);
  }
  constexpr void push_back(const Item& item) { items_.at(size_++) = item; }
  constexpr std::size_t size() const { return size_; }
  constexpr const Item& operator[](std::size_t i) const { return items_[i]; }
  constexpr const Item* begin() const { return items_.data(); }
  constexpr const Item* end() const { return items_.data() + size_; }

 private:
  std::array<Item, CAPACITY> items_{};
  std::size_t size_ = 0;
};

inline constexpr std::size_t MOST_SOURCES = 6;

// A way of computing a value from earlier ones: its sources by name, and its formula.
struct Route {
  ShortList<std::string_view, MOST_SOURCES> sources;
  Formula formula = nullptr;
  ShortList<std::size_t, MOST_SOURCES> sourceIndices;  // `sources` as positions in the path
};
inline constexpr std::size_t MOST_ROUTES = 4;

struct SolutionValue {
  constexpr SolutionValue(std::string_view named, std::string_view meant, ValueForm written,
                          ShortList<ValuePart, 3> made,
                          ShortList<std::string_view, MOST_SOURCES> from, Formula computed,
                          Shown shown = Shown::InTheReport, std::string_view withPhase = {},
                          std::string_view spelledAlso = {})
      : name(named),
        meaning(meant),
        form(written),
        parts(made),
        sources(from),
        formula(computed),
        printed(shown == Shown::InTheReport),
        phase(withPhase),
        alias(spelledAlso) {}

  std::string_view name;     // as a student types it: "A1L", "i2(0)", "XL"
  std::string_view meaning;  // a few words for the check's text
  ValueForm form;
  ShortList<ValuePart, 3> parts;                      // its numbers, in order
  ShortList<std::string_view, MOST_SOURCES> sources;  // what it is computed from, by name
  Formula formula;
  bool printed;  // the report prints it
  // An amplitude whose sign goes with the angle fi named here: (A, fi) and (-A, fi + 180).
  std::string_view phase;
  std::string_view alias;  // another spelling a student may use ("ulsv(0)")

  // `sources` as positions in the path's table.
  ShortList<std::size_t, MOST_SOURCES> sourceIndices;
  // The ways a student computes the value: the table's own first, then the other ways that
  // students honestly take (I2pr as I1pr - I3pr, A2L from A1L); a source of another way may
  // stand after the value in the table.
  ShortList<Route, MOST_ROUTES> routes;
  std::size_t numberCount() const;
  // A line that restates its sources' numbers in their order (i3(t) holds A1L, A2L, I3pr).
  bool restatesItsSources() const;
};

// The values of each path of the solution, in the order of the written solution, every value
// after its sources.
std::span<const SolutionValue> solutionValues(RootKind roots);

// The value of `roots`' path named `name` (without case; "i2_0" for "i2(0)" too), or nullptr.
const SolutionValue* findSolutionValue(RootKind roots, std::string_view name);

// A value of the other path of the solution, or nullptr: for telling a student that their
// circuit's roots take the other path.
const SolutionValue* findValueOfOtherPath(RootKind roots, std::string_view name);

// A complex number's magnitude and angle in degrees, the angle as the report's polar conversion
// gives it (-90..270); and the real and imaginary part of a magnitude and an angle.
std::pair<Ext, Ext> magnitudeAndAngle(Ext re, Ext im);
std::pair<Ext, Ext> realAndImaginary(Ext magnitude, Ext degrees);

// The position of `value` in its path's table.
std::size_t indexOf(RootKind roots, const SolutionValue& value);

// The numbers of every value of a path, in the table's order; a value that cannot be computed
// (a formula met a zero divisor, or a source was missing) has none.
using SolutionNumbers = std::vector<std::optional<Numbers>>;

// The circuit's solution from its six inputs, each formula in extended precision from its
// sources' unrounded values. Where `given` has numbers for a value, those are taken instead of
// its formula's, and what follows is computed from them: a student's solution carried through.
SolutionNumbers solveCircuit(RootKind roots, const Circuit& circuit,
                             const SolutionNumbers* given = nullptr);

// Value `index` by its formula from its sources' numbers in `at`, whatever `at` holds for it.
std::optional<Numbers> valueFromSources(RootKind roots, std::size_t index,
                                        const SolutionNumbers& at, const Circuit& circuit);

// Value `index` by its route `route` from the numbers in `at`.
std::optional<Numbers> valueByRoute(RootKind roots, std::size_t index, std::size_t route,
                                    const SolutionNumbers& at, const Circuit& circuit);

// For each value of a path, whether the report leaves it unprinted: a number a student
// writes down on the way.
std::vector<bool> valuesOnTheWay(RootKind roots);

// Value `index` computed anew by route `route` from `at`, with number `number` of value `moved`
// (one of its sources, or of theirs) moved by `by`; a value between them that `through` marks
// is computed anew too, any other is taken from `at`. Nothing when a formula cannot be
// evaluated.
std::optional<Numbers> recomputedWithMoved(RootKind roots, std::size_t index, std::size_t route,
                                           const SolutionNumbers& at, const Circuit& circuit,
                                           const std::vector<bool>& through, std::size_t moved,
                                           std::size_t number, Ext by);

// The values whose rounding moves value `index` on route `route`: its sources, and for a
// source that `through` marks, that source's own, and so on; in the table's order.
std::vector<std::size_t> roundingPointsOf(RootKind roots, std::size_t index, std::size_t route,
                                          const std::vector<bool>& through);
// The same for the table's own route, through the values the report does not print.
std::vector<std::size_t> roundingPointsOf(RootKind roots, std::size_t index);

}  // namespace toe
