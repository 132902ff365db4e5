#include "waveforms/nice_scale.h"

#include <algorithm>
#include <cmath>

namespace toe {

double niceStep(double range, int intervals) {
  const double rough = range / intervals;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // The nearest of 1, 2, 5 and 10 in ratio: the geometric midpoints lie at 1.41, 3.16, 7.07.
  const double fraction = rough / power;
  const double round = fraction < std::sqrt(2.0)    ? 1
                       : fraction < std::sqrt(10.0) ? 2
                       : fraction < std::sqrt(50.0) ? 5
                                                    : 10;
  return round * power;
}

std::vector<double> NiceScale::ticks() const {
  std::vector<double> result;
  // Each tick from its own whole multiple, so that no error piles up along the axis.
  const long long first = std::llround(low / step), last = std::llround(high / step);
  for (long long k = first; k <= last; ++k) result.push_back(static_cast<double>(k) * step);
  return result;
}

NiceScale niceScale(double low, double high, int intervals) {
  if (!(high > low)) {
    const double spread = low == 0 ? 1 : std::fabs(low) / 10;
    low -= spread;
    high += spread;
  }
  NiceScale scale;
  scale.step = niceStep(high - low, intervals);
  scale.low = std::floor(low / scale.step) * scale.step;
  scale.high = std::ceil(high / scale.step) * scale.step;
  scale.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(scale.step) + 1e-9)));
  return scale;
}

}  // namespace toe
