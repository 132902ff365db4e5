#include "waveforms/nice_scale.h"

#include <algorithm>
#include <cmath>

#include "waveforms/double_functions.h"

namespace toe {
namespace {

// A step of multiple * 10^exponent, the multiple 1, 2 or 5.
struct RoundStep {
  int multiple;
  int exponent;
  double value() const { return multiple * powerOfTen(exponent); }
};

// The n with 10^n <= x < 10^(n+1), for a positive finite x.
int decimalExponent(double x) {
  int n = 0;
  while (powerOfTen(n + 1) <= x) ++n;
  while (powerOfTen(n) > x) --n;
  return n;
}

RoundStep roundStep(double range, int intervals) {
  const double rough = range / intervals;
  const int exponent = decimalExponent(rough);
  // The nearest of 1, 2, 5 and 10 in ratio: the geometric midpoints lie at 1.41, 3.16, 7.07.
  const double fraction = rough / powerOfTen(exponent);
  if (fraction < std::sqrt(2.0)) return {1, exponent};
  if (fraction < std::sqrt(10.0)) return {2, exponent};
  if (fraction < std::sqrt(50.0)) return {5, exponent};
  return {1, exponent + 1};
}

}  // namespace

double niceStep(double range, int intervals) { return roundStep(range, intervals).value(); }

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
  const RoundStep step = roundStep(high - low, intervals);
  NiceScale scale;
  scale.step = step.value();
  scale.low = wholeAtOrBelow(low / scale.step) * scale.step;
  scale.high = wholeAtOrAbove(high / scale.step) * scale.step;
  // A multiple of 1, 2 or 5 of 10^exponent shows exactly with -exponent decimals.
  scale.decimals = std::max(0, -step.exponent);
  return scale;
}

}  // namespace toe
