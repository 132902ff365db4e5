#include "grading/written_number.h"

#include <algorithm>

#include "numbers/number_format.h"

namespace toe {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A signed count of units of the last decimal: the digits of its magnitude, no leading zeros.
struct Units {
  bool negative = false;
  std::string magnitude;  // empty for zero
};

Units unitsOf(bool negative, std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  Units units;
  if (first == std::string_view::npos) return units;  // -0.000 is zero: no sign to judge
  units.magnitude = std::string(digits.substr(first));
  units.negative = negative;
  return units;
}

// The order of two magnitudes written without leading zeros.
int compareMagnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// a - b for magnitudes with a >= b, without leading zeros.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
  std::string result(a.size(), '0');
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t ia = a.size() - 1 - i;
    int digit = (a[ia] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += 10;
    result[ia] = static_cast<char>('0' + digit);
  }
  const std::size_t first = result.find_first_not_of('0');
  return first == std::string::npos ? std::string() : result.substr(first);
}

// Whether |a - b| is at most `limit` (0 or 1) units.
bool withinUnits(const Units& a, const Units& b, int limit) {
  // Non-zero and of opposite signs, they lie at least two units apart.
  if (a.negative != b.negative && !a.magnitude.empty() && !b.magnitude.empty()) return false;
  const std::string distance = compareMagnitudes(a.magnitude, b.magnitude) >= 0
                                   ? subtractMagnitudes(a.magnitude, b.magnitude)
                                   : subtractMagnitudes(b.magnitude, a.magnitude);
  return distance.empty() || (limit >= 1 && distance == "1");
}

}  // namespace

std::optional<WrittenNumber> readWrittenNumber(std::string_view text, std::size_t& length) {
  WrittenNumber number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  const std::size_t integerStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  number.digits = std::string(text.substr(integerStart, i - integerStart));
  // A point or comma is the number's own only with a digit after it, so "5," in a list of
  // numbers leaves the comma to the list.
  if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1])) {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    number.digits += text.substr(fractionStart, i - fractionStart);
    number.decimals = static_cast<int>(i - fractionStart);
  } else if (number.digits.empty()) {
    return std::nullopt;
  }
  number.text = std::string(text.substr(0, i));
  length = i;
  return number;
}

bool agreesWithin(Ext programValue, const WrittenNumber& written, int unitsAllowed,
                  std::string& shown) {
  shown = formatReal(programValue, 0, written.decimals);
  // The report's scientific form, for values of 10^36 and more, has no last decimal to judge.
  if (shown.find('E') != std::string::npos) return false;
  std::string programDigits;
  std::copy_if(shown.begin(), shown.end(), std::back_inserter(programDigits), isDigit);
  return withinUnits(unitsOf(shown.starts_with('-'), programDigits),
                     unitsOf(written.negative, written.digits), unitsAllowed);
}

}  // namespace toe
