// Times held exactly as count * 10^exponent seconds: a table's step and span, a window's span,
// an axis's ticks. A reader types and reads decimals, so the times that the table writes and
// the axes label are those decimals, never the binary fractions near them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace toe {

// count * 10^exponent seconds for many counts of one exponent: the power of ten is found once.
class DecimalSeconds {
 public:
  explicit DecimalSeconds(int exponent);

  double operator()(std::int64_t count) const {
    const double whole = static_cast<double>(count);
    return divides_ ? whole / power_ : whole * power_;
  }

 private:
  double power_;  // 10^|exponent|
  bool divides_;  // a negative exponent divides, so that 10^-n is one rounding
};

// count * 10^exponent seconds.
struct DecimalTime {
  std::int64_t count = 0;
  int exponent = 0;

  double seconds() const;
  // The decimals that write this time and its whole multiples exactly.
  int decimals() const { return exponent < 0 ? -exponent : 0; }
};

// The whole number of `part`s that fit in `whole` (part > 0), or nothing when that is beyond
// `most`.
std::optional<std::int64_t> wholeTimes(DecimalTime whole, DecimalTime part, std::int64_t most);

// n * time, exactly, for a count that stays within the integers.
DecimalTime timesWhole(DecimalTime time, std::int64_t n);

// Whether a is shorter than b, compared exactly.
bool isLess(DecimalTime a, DecimalTime b);

// The most significant digits that a typed time may have: its multiples up to the table's
// rows stay exact in a double.
inline constexpr int MOST_TYPED_DIGITS = 9;
// The range of a typed time: from a femtosecond, far below any part of the course's circuits,
// to about eleven days.
inline constexpr DecimalTime LEAST_TYPED_TIME{1, -15}, MOST_TYPED_TIME{1, 6};

// A positive time in seconds as a person types it: digits with a decimal point or comma, an
// optional exponent ("1e-4", "0,05", "2.5E-3"), at most MOST_TYPED_DIGITS significant digits,
// from LEAST_TYPED_TIME to MOST_TYPED_TIME. Nothing for any other text.
//   accepted: 1e-4  0.0001  0,05  5E-5  2.5e-3  .5  50  1e+2  0.000100
//   refused:  0  -1e-4  +1e-4  1e-4s  1e  e-4  .  1,2.3  1e-16  2e6  1.234567891
std::optional<DecimalTime> parseTypedTime(std::string_view text);

}  // namespace toe
