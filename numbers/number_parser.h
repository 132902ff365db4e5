// The syntax and value of a typed number. The whole token must read: an optional sign;
// digits; optionally a point and more digits; optionally an exponent, "E" or "e" with an
// optional sign and either decimal digits or "$" and hexadecimal digits. At least one digit
// or the point stands before the exponent, and the exponent lies within -4998..4998.
//
// Accepted: "12" -> 12, "-0.5", "+.5" -> 0.5, "5." -> 5, "1e-3", "2.5E+02" -> 250,
//           "1E$A" -> 1e10, "1e-$a" -> 1e-10, "." -> 0, "-." -> -0, "007" -> 7,
//           "1e-4998" -> 0
// Rejected: "1,5" (a comma), "12abc" (a letter), "1.2.3" (a second point), "-" and "+"
//           (a sign alone), "1e" and "1e+" (an exponent without digits), "1E$" and
//           "1E$G" (no hexadecimal digit), "e5" (nothing before the exponent),
//           "1e5000" and "1e-4999" (exponent out of bounds), "1e4933" and "1e4998" (beyond
//           the extended range)
#pragma once

#include <optional>
#include <string_view>

#include "numbers/extended.h"

namespace toe {

enum class NumberError { Syntax, ExponentOutOfBounds, BeyondExtendedRange };

struct ParsedNumber {
  Ext value = 0;  // rounded to nearest, ties to even, the sign applied last
  std::optional<NumberError> error;
};

ParsedNumber parseNumber(std::string_view token);

}  // namespace toe
