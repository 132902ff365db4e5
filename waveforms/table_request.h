// The table a student asks for: a step of their own over the whole span, a span of their own,
// some of the columns. How many rows that takes, and which parts of the transient a step of
// their own does not resolve by the rules of the transient's own table, so that they can be
// told, and told the largest step that would.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "waveforms/csv_table.h"
#include "waveforms/decimal_time.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_scales.h"

namespace toe {

struct TableRequest {
  std::optional<DecimalTime> step, span;  // the rules' own when not given
  std::vector<CsvColumn> columns;         // all of them when none are given
};

// A part of the transient that a step is too coarse for: the source's oscillation or the free
// one (a period), or an exponential (a time constant), and the rules' coarsest step for it.
struct UnresolvedPart {
  enum class Kind { SourceOscillation, FreeOscillation, Exponential };
  Kind kind;
  double scale;        // s: the period, or the time constant
  double largestStep;  // s
};

struct RequestedGrid {
  // Nothing when it would take more than MOST_ROWS rows.
  std::optional<TableGrid> grid;
  DecimalTime span;                 // the span asked for, or the transient's own
  std::int64_t rows = 0;            // that it takes, or would take
  std::optional<DecimalTime> step;  // the step asked for
  // The parts that the step asked for does not resolve, in the rules' order: the source, the
  // free oscillation, the exponentials.
  std::vector<UnresolvedPart> unresolved;
};

// The grid of the table asked for. `transient` is the grid of the transient's own table,
// whose end is the span when none is asked for.
RequestedGrid requestedGrid(const TimeScales& scales, const TableGrid& transient,
                            const TableRequest& request);

// The largest round step (1, 2 or 5 times a power of ten) that resolves every one of `parts`.
DecimalTime largestStepFor(const std::vector<UnresolvedPart>& parts);
// The least round step whose rows over `span` are at most MOST_ROWS.
DecimalTime leastStepWithin(DecimalTime span);

}  // namespace toe
