// What a run printed, read back into the values of its path: each printed number of the
// report was recorded as it was printed, in the report's order, so the values the report
// prints take them in turn. A value the run did not print (it stopped before) is one it did
// not reach.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "circuit/root_kind.h"
#include "grading/solution_values.h"
#include "report/printed_number.h"

namespace toe {

struct PrintedValues {
  bool anyPrinted = false;  // false when the run stopped before the discriminant
  RootKind roots = RootKind::Real;
  // For each value of the path in order, its printed numbers; empty for a value not printed.
  std::vector<std::vector<PrintedNumber>> numbers;
  // For each value, whether the run came to it: a value the report does not print counts as
  // reached when the run printed the next value that it does.
  std::vector<bool> reached;
};

PrintedValues readPrintedValues(std::span<const PrintedNumber> printed);

// The printed numbers of value `index` as their digits read, or nothing when none were
// printed: the report's own value as a student copies it.
std::optional<Numbers> printedDigits(const PrintedValues& printed, std::size_t index);

}  // namespace toe
