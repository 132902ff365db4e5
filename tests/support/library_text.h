// A double as the C++ library writes it: the exact binary value rounded to nearest, a tie to
// even, an independent reference for the program's own decimal texts. The point is a comma and
// the exponent's letter an "E", as the program writes them.
#pragma once

#include <charconv>
#include <string>

namespace toe::testing {

inline std::string libraryText(double x, std::chars_format format, int precision) {
  char buffer[400];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision).ptr;
  std::string text(buffer, end);
  for (char& c : text) c = c == '.' ? ',' : c == 'e' ? 'E' : c;
  return text;
}

}  // namespace toe::testing
