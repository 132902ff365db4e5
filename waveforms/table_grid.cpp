#include "waveforms/table_grid.h"

#include <algorithm>

#include "numbers/double_functions.h"

namespace toe {
namespace {

// A step no finer than `step` is needed while t < until.
struct StepLimit {
  double step, until;
};

std::vector<StepLimit> stepLimits(const TimeScales& scales, double span) {
  std::vector<StepLimit> limits = {
      {std::min(span / FEWEST_STEPS, SOURCE_PERIOD / SAMPLES_PER_PERIOD), NEVER}};
  for (const Oscillation& o : scales.oscillations) {
    limits.push_back({o.period / SAMPLES_PER_PERIOD, o.lasts});
  }
  for (const ExponentialCourse& e : scales.exponentials) {
    const double course = TIME_CONSTANTS_OF_A_COURSE * e.timeConstant;
    limits.push_back({course / SAMPLES_PER_COURSE, e.grows ? NEVER : course});
  }
  return limits;
}

// The least common multiple of two round steps, the first the finer.
RoundStep commonMultiple(RoundStep finer, RoundStep coarser) {
  if (coarser.exponent > finer.exponent || coarser.multiple % finer.multiple == 0) return coarser;
  return {1, coarser.exponent + 1};  // 2 and 5 of the same power
}

// The first whole multiple of `step` at or after t (s), as steps of it.
double multiplesAtOrAfter(double t, RoundStep step) { return wholeAtOrAbove(t / step.value()); }

}  // namespace

DecimalSeconds::DecimalSeconds(int exponent)
    : power_(powerOfTen(exponent >= 0 ? exponent : -exponent)), divides_(exponent < 0) {}

double DecimalTime::seconds() const { return DecimalSeconds(exponent)(count); }

std::size_t TableGrid::rows() const {
  std::size_t rows = 1;
  for (const TableSegment& s : segments) rows += static_cast<std::size_t>(s.steps);
  return rows;
}

DecimalTime TableGrid::end() const {
  if (segments.empty()) return {};
  const TableSegment& last = segments.back();
  return {(last.first + last.steps) * last.step.multiple, last.step.exponent};
}

int TableGrid::timeDecimals() const {
  int decimals = 0;
  for (const TableSegment& s : segments) decimals = std::max(decimals, s.step.decimals());
  return decimals;
}

DecimalTime roundedUpToTick(double t) {
  const RoundStep tick = roundStepNear(t, TIME_AXIS_INTERVALS);
  const double ticks = wholeAtOrAbove(t / tick.value());
  return {static_cast<std::int64_t>(ticks) * tick.multiple, tick.exponent};
}

DecimalTime spanOf(const TimeScales& scales) {
  const double settling = scales.settling == 0 ? 2 * SOURCE_PERIOD : scales.settling;
  if (!(settling < LONGEST_SPAN)) return {static_cast<std::int64_t>(LONGEST_SPAN), 0};
  return roundedUpToTick(settling);
}

TableGrid chooseTableGrid(const TimeScales& scales, DecimalTime span) {
  const double end = span.seconds();
  std::vector<StepLimit> limits = stepLimits(scales, end);
  std::sort(limits.begin(), limits.end(),
            [](const StepLimit& a, const StepLimit& b) { return a.until < b.until; });
  // From each limit's end on, the finest of the limits still in force.
  std::vector<std::pair<RoundStep, double>> pieces;  // a step, and until when it is needed
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (i > 0 && limits[i - 1].until >= end) break;
    double finest = limits[i].step;
    for (std::size_t j = i; j < limits.size(); ++j) finest = std::min(finest, limits[j].step);
    const RoundStep step = roundStepAtOrBelow(finest);
    if (!pieces.empty() && pieces.back().first.value() == step.value()) {
      pieces.back().second = limits[i].until;
    } else {
      pieces.push_back({step, limits[i].until});
    }
  }

  TableGrid grid;
  double done = 0;  // s: where the segments so far end, a whole multiple of the next step
  double rowsLeft = static_cast<double>(MOST_ROWS - 1);
  for (std::size_t i = 0; i < pieces.size() && done < end; ++i) {
    const RoundStep step = pieces[i].first;
    const bool last = i + 1 == pieces.size() || !(pieces[i].second < end);
    // The next step takes over on a multiple of both, at or after this one's need ends.
    const RoundStep common = last ? step : commonMultiple(step, pieces[i + 1].first);
    const double until =
        last ? end : std::min(end, multiplesAtOrAfter(pieces[i].second, common) * common.value());
    const double first = nearestWhole(done / step.value());
    double steps = nearestWhole(until / step.value()) - first;
    if (steps <= 0) continue;
    const bool cut = steps > rowsLeft;
    if (cut) steps = rowsLeft;
    grid.segments.push_back(
        {step, static_cast<std::int64_t>(first), static_cast<std::int64_t>(steps)});
    rowsLeft -= steps;
    if (cut) break;
    done = until;
  }
  return grid;
}

}  // namespace toe
