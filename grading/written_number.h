// A number as a student writes it by hand: a sign, digits, and a decimal point or comma. What
// the digits say is kept beside the value, because a written number claims no more than its
// last digit: 9.17 means "9.17, give or take the rounding of the next digit".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numbers/extended.h"

namespace toe {

struct WrittenNumber {
  std::string text;  // as written, decimal comma and all
  bool negative = false;
  std::string digits;  // every digit written, without the point: "0917" for 09,17
  int decimals = 0;    // digits after the point or comma
};

// The number at the start of `text` in the form [+|-]digits[(.|,)digits], or [+|-](.|,)digits;
// nothing when the text does not start with one. `length` receives how much of it was read.
std::optional<WrittenNumber> readWrittenNumber(std::string_view text, std::size_t& length);

// The judgement of the rule that a written number is read by: the program's value, rounded as
// the report rounds it to the decimals the student wrote, lies within `unitsAllowed` units of
// the last written digit of the student's number (1 as the check judges every number).
// `shown` receives the program's number at those decimals.
bool agreesWithin(Ext programValue, const WrittenNumber& written, int unitsAllowed,
                  std::string& shown);

}  // namespace toe
