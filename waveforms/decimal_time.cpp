/*
 * Keeps times as a whole count of a power of ten, so that division, comparison and parsing are
 * exact; doubles appear only on conversion to seconds. Two times are brought to one unit by
 * scaling the count with the larger exponent, in 128 bits.
 */
#include "waveforms/decimal_time.h"

#include <cstddef>
#include <string>

#include "numbers/double_functions.h"

namespace toe {
namespace {

__extension__ typedef __int128 Integer128;

// 10^n for 0 <= n <= 19, the powers whose product with a count stays within 128 bits.
constexpr int MOST_SCALING = 19;
Integer128 powerOfTenInteger(int n) {
  Integer128 power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

}  // namespace

// A negative power such as 10^-3 has no exact double, so 10^3 is held with a flag to divide by it.
DecimalSeconds::DecimalSeconds(int exponent)
    : power_(powerOfTen(exponent >= 0 ? exponent : -exponent)), divides_(exponent < 0) {}

double DecimalTime::seconds() const { return DecimalSeconds(exponent)(count); }

std::optional<std::int64_t> wholeTimes(DecimalTime whole, DecimalTime part, std::int64_t most) {
  const int shift = whole.exponent - part.exponent;
  if (shift < -MOST_SCALING) return 0;  // a count below 10^19 is less than one part
  if (shift > MOST_SCALING) return std::nullopt;
  // One second in parts of 25*10^-3: the shift is 3, so 1000 / 25 gives 40. A remainder is
  // dropped, and the part's count must not be zero.
  Integer128 numerator = whole.count, denominator = part.count;
  (shift >= 0 ? numerator : denominator) *= powerOfTenInteger(shift >= 0 ? shift : -shift);
  const Integer128 quotient = numerator / denominator;
  if (quotient > most) return std::nullopt;
  return static_cast<std::int64_t>(quotient);
}

DecimalTime timesWhole(DecimalTime time, std::int64_t n) { return {time.count * n, time.exponent}; }

bool isLess(DecimalTime a, DecimalTime b) {
  const int shift = a.exponent - b.exponent;
  // A positive count below 10^19 times 10^19 more is beyond any other count.
  if (shift > MOST_SCALING) return a.count <= 0 && a.count < b.count;
  if (shift < -MOST_SCALING) return b.count > 0 || a.count < b.count;
  // For 5*10^-3 against 4*10^-2 the shift is -1, so the right side becomes 40 and 5 < 40 holds.
  Integer128 left = a.count, right = b.count;
  (shift >= 0 ? left : right) *= powerOfTenInteger(shift >= 0 ? shift : -shift);
  return left < right;
}

// Traced for "2,50e-3": digits 250 with exponent -2, then -5 after the typed power, then 25 and -4
// once the trailing zero goes. A leading sign or space leaves no digits and is refused.
std::optional<DecimalTime> parseTypedTime(std::string_view text) {
  // The digits without the decimal sign, and the power of ten of the last one.
  std::string digits;
  int exponent = 0;
  bool point = false;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' || c == ',') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      if (point) --exponent;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // "5e" and "5e-" end here, with no digits for the power.
    if (at == text.size()) return std::nullopt;
    int power = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      // Growth stops at four digits, so a long power cannot overflow the int.
      if (power < 1000) power = power * 10 + (text[at] - '0');  // far beyond the range anyway
    }
    exponent += negative ? -power : power;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return std::nullopt;  // zero
  const std::size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int>(digits.size() - 1 - last);
  // Zeros at both ends are gone before the digits are counted, so padding does not use up the
  // limit, and "0,50" and "5e-1" give the same count and exponent.
  digits.erase(last + 1);
  if (digits.size() > static_cast<std::size_t>(MOST_TYPED_DIGITS)) return std::nullopt;
  std::int64_t count = 0;
  for (const char d : digits) count = count * 10 + (d - '0');
  const DecimalTime time{count, exponent};
  // Both limits are themselves accepted.
  if (isLess(time, LEAST_TYPED_TIME) || isLess(MOST_TYPED_TIME, time)) return std::nullopt;
  return time;
}

}  // namespace toe
