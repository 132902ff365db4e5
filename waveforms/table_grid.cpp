#include "waveforms/table_grid.h"

#include <algorithm>
#include <limits>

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

// A round step that the parts need until a time, the finest of those still in force then.
struct NeededStep {
  RoundStep step;
  double until;
};

// The steps from each limit's end on, coarser and coarser, the last for the rest of the span.
std::vector<NeededStep> neededSteps(const TimeScales& scales, double end) {
  std::vector<StepLimit> limits = stepLimits(scales, end);
  std::sort(limits.begin(), limits.end(),
            [](const StepLimit& a, const StepLimit& b) { return a.until < b.until; });
  std::vector<NeededStep> needed;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (i > 0 && limits[i - 1].until >= end) break;
    double finest = limits[i].step;
    for (std::size_t j = i; j < limits.size(); ++j) finest = std::min(finest, limits[j].step);
    const RoundStep step = roundStepAtOrBelow(finest);
    if (!needed.empty() && needed.back().step.value() == step.value()) {
      needed.back().until = limits[i].until;
    } else {
      needed.push_back({step, limits[i].until});
    }
  }
  return needed;
}

// The least common multiple of two round steps, the first the finer.
RoundStep commonMultiple(RoundStep finer, RoundStep coarser) {
  if (coarser.exponent > finer.exponent || coarser.multiple % finer.multiple == 0) return coarser;
  return {1, coarser.exponent + 1};  // 2 and 5 of the same power
}

// Beyond any count of rows that matters, so that the counts below stay within the integers.
constexpr std::int64_t COUNTLESS = std::numeric_limits<std::int64_t>::max() / 16;

std::int64_t multiplesWithin(DecimalTime span, RoundStep step) {
  return wholeTimes(span, step.time(), COUNTLESS).value_or(COUNTLESS);
}

// The rows of one step up to `span`, or of a fine step up to `join` and a coarse one from there.
struct TwoSteps {
  RoundStep fine, coarse;
  DecimalTime join;  // the span itself when the fine step holds throughout
  std::int64_t fineSteps = 0, coarseSteps = 0;

  std::int64_t steps() const { return fineSteps + coarseSteps; }
};

TwoSteps oneStep(RoundStep step, DecimalTime span) {
  return {step, step, span, multiplesWithin(span, step), 0};
}

// The fine step until its need ends at `until`, then the coarse one, on a multiple of both.
TwoSteps fineThenCoarse(RoundStep fine, RoundStep coarse, double until, DecimalTime span) {
  const RoundStep common = commonMultiple(fine, coarse);
  const double joins = wholeAtOrAbove(until / common.value());
  const std::int64_t spanJoins = multiplesWithin(span, common);
  if (!(joins < static_cast<double>(spanJoins))) return oneStep(fine, span);
  const DecimalTime join = timesWhole(common.time(), static_cast<std::int64_t>(joins));
  const std::int64_t coarseFirst = multiplesWithin(join, coarse);
  return {fine, coarse, join, multiplesWithin(join, fine),
          multiplesWithin(span, coarse) - coarseFirst};
}

// The rows of `plan` up to `end` (at most its own end), as segments.
std::vector<TableSegment> segmentsOf(const TwoSteps& plan, DecimalTime end) {
  std::vector<TableSegment> segments;
  const bool joined = isLess(plan.join, end);
  const DecimalTime fineEnd = joined ? plan.join : end;
  const std::int64_t fine = multiplesWithin(fineEnd, plan.fine);
  if (fine > 0) segments.push_back({plan.fine.time(), 0, fine});
  if (joined) {
    const std::int64_t first = multiplesWithin(plan.join, plan.coarse);
    const std::int64_t last = multiplesWithin(end, plan.coarse);
    if (last > first) segments.push_back({plan.coarse.time(), first, last - first});
  }
  return segments;
}

// Whether `time` is a row of `plan`: a multiple of the step in force there.
bool isRowTime(const TwoSteps& plan, DecimalTime time) {
  const RoundStep step = isLess(plan.join, time) ? plan.coarse : plan.fine;
  const DecimalTime whole = timesWhole(step.time(), multiplesWithin(time, step));
  return !isLess(whole, time);
}

// The time of the last row within MOST_ROWS.
DecimalTime lastRowWithin(const TwoSteps& plan) {
  const std::int64_t most = static_cast<std::int64_t>(MOST_ROWS - 1);
  if (plan.fineSteps >= most) return timesWhole(plan.fine.time(), most);
  const std::int64_t first = multiplesWithin(plan.join, plan.coarse);
  return timesWhole(plan.coarse.time(), first + most - plan.fineSteps);
}

// Just below `time`, for the next span down.
DecimalTime justBelow(DecimalTime time) { return {time.count * 10 - 1, time.exponent - 1}; }

}  // namespace

std::size_t TableGrid::rows() const {
  std::size_t rows = 1;
  for (const TableSegment& s : segments) rows += static_cast<std::size_t>(s.steps);
  return rows;
}

DecimalTime TableGrid::end() const {
  if (segments.empty()) return {};
  const TableSegment& last = segments.back();
  return timesWhole(last.step, last.first + last.steps);
}

int TableGrid::timeDecimals() const {
  int decimals = 0;
  for (const TableSegment& s : segments) decimals = std::max(decimals, s.step.decimals());
  return decimals;
}

DecimalTime spanOf(const TimeScales& scales) {
  const double settling = scales.settling == 0 ? 2 * SOURCE_PERIOD : scales.settling;
  if (!(settling < LONGEST_SPAN)) return {static_cast<std::int64_t>(LONGEST_SPAN), 0};
  return axisSpanAtOrAbove(settling);
}

TableGrid chooseTableGrid(const TimeScales& scales, DecimalTime span) {
  const std::vector<NeededStep> needed = neededSteps(scales, span.seconds());
  // The finest step holds until the need of one of the others ends; the next one takes over.
  TwoSteps plan = oneStep(needed.front().step, span);
  for (std::size_t j = 0; j + 1 < needed.size(); ++j) {
    const TwoSteps candidate =
        fineThenCoarse(needed.front().step, needed[j + 1].step, needed[j].until, span);
    if (candidate.steps() < plan.steps()) plan = candidate;
  }
  TableGrid grid;
  grid.rowsWanted = plan.steps() + 1;
  DecimalTime end = span;
  if (plan.steps() > static_cast<std::int64_t>(MOST_ROWS - 1)) {
    grid.shortened = true;
    end = axisSpanAtOrBelow(lastRowWithin(plan));
    while (!isRowTime(plan, end)) end = axisSpanAtOrBelow(justBelow(end));
  }
  grid.segments = segmentsOf(plan, end);
  return grid;
}

std::optional<TableGrid> fixedStepGrid(DecimalTime step, DecimalTime span) {
  const std::optional<std::int64_t> steps =
      wholeTimes(span, step, static_cast<std::int64_t>(MOST_ROWS - 1));
  if (!steps) return std::nullopt;
  TableGrid grid;
  if (*steps > 0) grid.segments.push_back({step, 0, *steps});
  grid.rowsWanted = *steps + 1;
  return grid;
}

}  // namespace toe
