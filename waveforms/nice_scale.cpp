#include "waveforms/nice_scale.h"

#include <algorithm>
#include <cmath>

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

std::vector<double> NiceScale::ticks() const {
  std::vector<double> result;
  // Each tick from its own whole multiple, so that no error piles up along the axis.
  const long long first = nearestInteger(low / step), last = nearestInteger(high / step);
  for (long long k = first; k <= last; ++k) result.push_back(static_cast<double>(k) * step);
  return result;
}

NiceScale niceScale(double low, double high, int intervals) {
  if (!(high > low)) {
    const double spread = low == 0 ? 1 : std::fabs(low) / 10;
    low -= spread;
    high += spread;
  }
  const RoundStep step = roundStepNear(high - low, intervals);
  NiceScale scale;
  scale.step = step.value();
  scale.low = wholeAtOrBelow(low / scale.step) * scale.step;
  scale.high = wholeAtOrAbove(high / scale.step) * scale.step;
  scale.decimals = step.decimals();
  return scale;
}

}  // namespace toe
