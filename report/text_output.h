// Writing the report: texts exactly as given, numbers in the w:d fixed-point format, and
// line ends as a carriage return and a line feed, all onto the console of this run.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/console.h"
#include "numbers/extended.h"

namespace toe {

// The console that every report section writes to, from here on.
void useConsole(Console& active);

void writeText(std::string_view text);
// x in a field of `width` with `decimals` decimals; see formatReal.
void writeReal(Ext x, int width, int decimals);
void writeLineEnd();

// One piece of a report line: a number in the w:d format, then the fixed text after it.
struct NumberThenText {
  Ext number;
  int width;
  int decimals;
  std::string_view text;
};

// `label`, then each number followed by its text, then the line end. The numbers are formed
// before anything of the line is written, in the order given.
void writeNumberLine(std::string_view label, std::initializer_list<NumberThenText> pieces);

}  // namespace toe
