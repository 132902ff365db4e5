// What one run's report goes through: the console it is written on, the record of the numbers
// it prints, and the counter of its steps. The dialogue makes one for each run and hands it to
// every section, so that a run at the console and a run in memory (a variant of the key) differ
// only in what they give it. Texts are written exactly as given, numbers in the w:d fixed-point
// format, and line ends as a carriage return and a line feed.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "numbers/extended.h"
#include "numbers/run_stop.h"
#include "report/printed_number.h"

namespace toe {

// One piece of a report line: a number in the w:d format, then the fixed text after it.
struct NumberThenText {
  Ext number;
  int width;
  int decimals;
  std::string_view text;
};

class RunContext {
 public:
  // Every number that writeReal prints is also added to `record`, in the order of the report,
  // unless it is nullptr. The checked operations of this thread count their steps on this
  // run's counter while the context lives.
  RunContext(Console& console, std::vector<PrintedNumber>* record);
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  Console& console() { return console_; }

  // Starts counting the steps of a unit; called at the top of each unit's code.
  void enterUnit(std::uint16_t unit) { steps_.enterUnit(unit); }

  void writeText(std::string_view text);
  // x in a field of `width` with `decimals` decimals; see formatReal.
  void writeReal(Ext x, int width, int decimals);
  void writeLineEnd();
  // `label`, then each number followed by its text, then the line end. The numbers are formed
  // before anything of the line is written, in the order given.
  void writeNumberLine(std::string_view label, std::initializer_list<NumberThenText> pieces);

 private:
  Console& console_;
  std::vector<PrintedNumber>* record_;
  StepCounter steps_;
  CountingSteps counting_{steps_};
};

}  // namespace toe
