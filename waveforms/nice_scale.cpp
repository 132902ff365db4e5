#include "waveforms/nice_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

#include "numbers/double_functions.h"

namespace toe {

double RoundStep::value() const {
  // A negative power of ten is not a double: one division by the exact 10^-exponent rounds once.
  return exponent >= 0 ? multiple * powerOfTen(exponent) : multiple / powerOfTen(-exponent);
}

int decimalExponent(double x) {
  constexpr int LEAST = -330, MOST = 308;
  int n = 0;
  while (n < MOST && powerOfTen(n + 1) <= x) ++n;
  while (n > LEAST && !(powerOfTen(n) <= x)) --n;
  return n;
}

RoundStep roundStepNear(double range, int intervals) {
  const double rough = range / intervals;
  const int exponent = decimalExponent(rough);
  // The nearest of 1, 2, 5 and 10 in ratio: the geometric midpoints lie at 1.41, 3.16, 7.07.
  const double fraction = rough / powerOfTen(exponent);
  if (fraction < std::sqrt(2.0)) return {1, exponent};
  if (fraction < std::sqrt(10.0)) return {2, exponent};
  if (fraction < std::sqrt(50.0)) return {5, exponent};
  return {1, exponent + 1};
}

RoundStep roundStepAtOrBelow(double x) {
  const int exponent = decimalExponent(x);
  for (const int multiple : {5, 2}) {
    const RoundStep step{multiple, exponent};
    if (step.value() <= x) return step;
  }
  return {1, exponent};
}

namespace {

// The axis spans within a decade, in tenths of its power of ten.
constexpr std::int64_t AXIS_SPANS[] = {10, 12, 15, 20, 25, 30, 40, 50, 60, 80};

}  // namespace

DecimalTime axisSpanAtOrAbove(double t) {
  const int exponent = decimalExponent(t) - 1;
  for (const std::int64_t tenths : AXIS_SPANS) {
    const DecimalTime span{tenths, exponent};
    if (t <= span.seconds()) return span;
  }
  return {1, exponent + 2};
}

DecimalTime axisSpanAtOrBelow(DecimalTime time) {
  if (time.count <= 0) return time;
  int digits = 0;
  for (std::int64_t rest = time.count; rest > 0; rest /= 10) ++digits;
  // time lies within [10^(decade+1), 10^(decade+2)) tenths of its decade's power.
  for (int exponent = time.exponent + digits - 2;; --exponent) {
    for (auto tenths = std::rbegin(AXIS_SPANS); tenths != std::rend(AXIS_SPANS); ++tenths) {
      const DecimalTime span{*tenths, exponent};
      if (!isLess(time, span)) return span;
    }
  }
}

std::vector<RoundStep> roundDivisors(DecimalTime span, int fewest, int most) {
  std::vector<RoundStep> divisors;
  int digits = 0;
  for (std::int64_t rest = span.count; rest > 0; rest /= 10) ++digits;
  const int largest = span.exponent + digits - 1;  // the power of ten of span's first digit
  for (int exponent = largest; exponent >= largest - 2; --exponent) {
    for (const int multiple : {5, 2, 1}) {
      const RoundStep step{multiple, exponent};
      const std::optional<std::int64_t> n = wholeTimes(span, step.time(), most);
      if (!n || *n < fewest) continue;
      const DecimalTime whole = timesWhole(step.time(), *n);
      if (!isLess(whole, span) && !isLess(span, whole)) divisors.push_back(step);
    }
  }
  return divisors;
}

}  // namespace toe
