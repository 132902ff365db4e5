// Writing the report: texts exactly as given, numbers in the w:d fixed-point format, and
// line ends as a carriage return and a line feed, all onto the console of this run.
#pragma once

#include <string_view>

#include "console/console.h"
#include "numbers/extended.h"

namespace toe {

// The console that every report section writes to, from here on.
void useConsole(Console& active);

void writeText(std::string_view text);
void writeChar(char c);
// x in a field of `width` with `decimals` decimals; see formatReal.
void writeReal(Ext x, int width, int decimals);
void writeLineEnd();

}  // namespace toe
