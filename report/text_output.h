// Writing the report: texts exactly as given, numbers in the w:d fixed-point format, and
// line ends as a carriage return and a line feed.
#pragma once

#include <string_view>

#include "numbers/extended.h"

namespace toe {

void writeText(std::string_view text);
void writeChar(char c);
// x in a field of `width` with `decimals` decimals; see formatReal.
void writeReal(Ext x, int width, int decimals);
void writeLineEnd();

}  // namespace toe
