#include "waveforms/decimal_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace toe {
namespace {

// printf's conversion of x with a precision ("%.*f", "%.*e" or "%.*g"), with a decimal comma;
// empty when longer than MAX_LENGTH. The program never sets LC_NUMERIC, so the conversion is
// the C locale's: the characters that std::to_chars gives with the same precision into a
// buffer of MAX_LENGTH, which not every C++ library has for floating point (emscripten's has
// not).
constexpr int MAX_LENGTH = 64;
std::string printed(const char* format, int precision, double x) {
  char buffer[MAX_LENGTH + 1];  // and printf's closing NUL
  const int length = std::snprintf(buffer, sizeof buffer, format, precision, x);
  if (length < 0 || length > MAX_LENGTH) return {};
  std::string text(buffer, static_cast<std::size_t>(length));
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
  return withoutSignOfZero(printed("%.*f", decimals, x));
}

std::string exponentText(double x, int digits) {
  std::string text = printed("%.*e", digits - 1, x == 0 ? 0.0 : x);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  return text;
}

DecimalParts shortestParts(double x, int digits) {
  // The general format chooses between the two forms just as wanted and drops trailing zeros.
  std::string text = printed("%.*g", digits, x == 0 ? 0.0 : x);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return {text, 0};
  return {text.substr(0, e), std::atoi(text.c_str() + e + 1)};
}

}  // namespace toe
