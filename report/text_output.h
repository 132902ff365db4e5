// Writing the report: texts exactly as given, numbers in the w:d fixed-point format, and
// line ends as a carriage return and a line feed, all onto the console of this run.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "numbers/extended.h"

namespace toe {

// The console that every report section writes to, from here on.
void useConsole(Console& active);

void writeText(std::string_view text);

// A number as the report printed it: its value before rounding, and the decimals shown.
struct PrintedNumber {
  Ext value;
  int decimals;
};
// From here on every number that writeReal prints is also added to `record`, in the order of
// the report, so that a solution can be checked against the values behind the digits; nullptr
// stops the recording.
void recordPrintedNumbers(std::vector<PrintedNumber>* record);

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
