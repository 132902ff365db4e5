#include "waveforms/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace toe {
namespace {

std::string toChars(double x, std::chars_format format, int precision) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  std::string text(buffer, error == std::errc() ? end : buffer);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// "-0,000" and the like: a value that shows as zero is written as zero.
std::string withoutSignOfZero(std::string text) {
  if (text.starts_with('-') && text.find_first_not_of("0,", 1) == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace

std::string fixedText(double x, int decimals) {
  return withoutSignOfZero(toChars(x, std::chars_format::fixed, decimals));
}

std::string exponentText(double x, int digits) {
  std::string text = toChars(x == 0 ? 0.0 : x, std::chars_format::scientific, digits - 1);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  return text;
}

DecimalParts shortestParts(double x, int digits) {
  // The general format chooses between the two forms just as wanted and drops trailing zeros.
  std::string text = toChars(x == 0 ? 0.0 : x, std::chars_format::general, digits);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return {text, 0};
  return {text.substr(0, e), std::atoi(text.c_str() + e + 1)};
}

}  // namespace toe
