/*
 * Turns a request for a table into a grid of rows, or into the row count alone when the grid would
 * be too long. Without a step of its own the request follows the transient's rules; with one, that
 * step holds throughout and is checked against each part's coarsest allowed step. The parts that
 * fail can then go to largestStepFor, while leastStepWithin gives the lower bound that the row
 * limit sets.
 */
#include "waveforms/table_request.h"

#include <algorithm>

namespace toe {
namespace {

// The rules' steps for each part, whatever the step asked for.
std::vector<UnresolvedPart> partsOf(const TimeScales& scales) {
  std::vector<UnresolvedPart> parts;
  for (std::size_t i = 0; i < scales.oscillations.size(); ++i) {
    const Oscillation& o = scales.oscillations[i];
    // An oscillation that lasts no time puts no limit on the step.
    if (!(o.lasts > 0)) continue;
    parts.push_back(
        {i == 0 ? UnresolvedPart::Kind::SourceOscillation : UnresolvedPart::Kind::FreeOscillation,
         o.period, o.period / SAMPLES_PER_PERIOD});
  }
  for (const ExponentialCourse& e : scales.exponentials) {
    parts.push_back({UnresolvedPart::Kind::Exponential, e.timeConstant,
                     TIME_CONSTANTS_OF_A_COURSE * e.timeConstant / SAMPLES_PER_COURSE});
  }
  return parts;
}

}  // namespace

RequestedGrid requestedGrid(const TimeScales& scales, const TableGrid& transient,
                            const TableRequest& request) {
  RequestedGrid result;
  result.span = request.span.value_or(transient.end());
  result.step = request.step;
  if (!request.step) {
    const TableGrid grid = request.span ? chooseTableGrid(scales, *request.span) : transient;
    result.rows = grid.rowsWanted;
    // A shortened grid is kept only when no span was asked for; rows then still counts the uncut
    // table.
    if (!grid.shortened || !request.span) result.grid = grid;
    return result;
  }
  constexpr std::int64_t COUNTLESS = std::int64_t{1} << 60;
  result.rows = wholeTimes(result.span, *request.step, COUNTLESS).value_or(COUNTLESS) + 1;
  result.grid = fixedStepGrid(*request.step, result.span);
  for (const UnresolvedPart& part : partsOf(scales)) {
    if (request.step->seconds() > part.largestStep) result.unresolved.push_back(part);
  }
  return result;
}

DecimalTime largestStepFor(const std::vector<UnresolvedPart>& parts) {
  // With no parts to resolve, the answer is 1 s.
  double finest = parts.empty() ? 1 : parts.front().largestStep;
  for (const UnresolvedPart& part : parts) finest = std::min(finest, part.largestStep);
  return roundStepAtOrBelow(finest).time();
}

DecimalTime leastStepWithin(DecimalTime span) {
  const std::int64_t most = static_cast<std::int64_t>(MOST_ROWS - 1);
  // For 30 s the quotient 0.0003 rounds down to 0.0002, which needs 150000 steps; the next,
  // 0.0005, needs 60000 and fits.
  RoundStep step = roundStepAtOrBelow(span.seconds() / static_cast<double>(most));
  // From just below the quotient up, exactly: the first round step whose rows fit.
  for (;;) {
    if (wholeTimes(span, step.time(), most)) return step.time();
    step = step.multiple == 1   ? RoundStep{2, step.exponent}
           : step.multiple == 2 ? RoundStep{5, step.exponent}
                                : RoundStep{1, step.exponent + 1};
  }
}

}  // namespace toe
