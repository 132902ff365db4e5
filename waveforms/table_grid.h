// The times of the table's rows: from the moment of switching to the end of the span. The
// table of the transient has steps of 1, 2 or 5 times a power of ten seconds, fine while a
// quick part of the transient needs them and, once, coarser after it, so that no part is
// aliased, the table stays bounded and a spreadsheet's chart has at most one change of pace. A
// table asked for with a step of its own has that step throughout. Every row's time is a whole
// multiple of its step, so that the t column reads as round numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "waveforms/decimal_time.h"
#include "waveforms/nice_scale.h"
#include "waveforms/time_scales.h"

namespace toe {

// The table's rules.
inline constexpr double SAMPLES_PER_PERIOD = 20;  // of every oscillation while it lasts
inline constexpr double SAMPLES_PER_COURSE = 20;  // in the course of every exponential
inline constexpr double FEWEST_STEPS = 1000;      // over the span, whatever the transient
inline constexpr std::size_t MOST_ROWS = 100'001;
// The longest span, so that the source's samples take at most half of the rows.
inline constexpr double LONGEST_SPAN = 50;  // s

// Rows at (first + 1)*step, ..., (first + steps)*step; `first`*step ends the segment before.
struct TableSegment {
  DecimalTime step;
  std::int64_t first = 0;
  std::int64_t steps = 0;
};

struct TableGrid {
  std::vector<TableSegment> segments;  // after the row at t = 0
  // Whether the rules' steps over the span asked for would take more than MOST_ROWS rows, so
  // that the grid ends sooner; and how many they would take.
  bool shortened = false;
  std::int64_t rowsWanted = 0;

  std::size_t rows() const;
  DecimalTime end() const;
  // The decimals that write every row's time exactly.
  int timeDecimals() const;

  // f(t) for every row's time in order, t = 0 first.
  template <typename F>
  void forEachTime(F&& f) const {
    f(0.0);
    for (const TableSegment& s : segments) {
      const DecimalSeconds seconds(s.step.exponent);
      for (std::int64_t k = s.first + 1; k <= s.first + s.steps; ++k) {
        f(seconds(k * s.step.count));
      }
    }
  }
};

// The span that the transient asks for: until it has settled, rounded up to a span that a
// time axis ends on, at most LONGEST_SPAN; two periods of the source when there is no free
// part.
DecimalTime spanOf(const TimeScales& scales);

// Steps of at most a twentieth of each oscillation's period while it lasts and a twentieth of
// each exponential's course within that course (for ever, when it grows), and at most a
// thousandth of the span and a twentieth of the source's period everywhere. Each is rounded
// down to 1, 2 or 5 times a power of ten; of the steps that the parts need one after another,
// the finest holds until a coarser one can take over for the rest, at the moment that makes
// the fewest rows. Should that need more than MOST_ROWS rows, the table ends at the longest
// span within them that a time axis ends on, so that it is cut short rather than coarsened.
TableGrid chooseTableGrid(const TimeScales& scales, DecimalTime span);

// Rows at every whole multiple of `step` up to `span`; nothing when that is more than
// MOST_ROWS rows.
std::optional<TableGrid> fixedStepGrid(DecimalTime step, DecimalTime span);

}  // namespace toe
