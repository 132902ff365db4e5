// The values of the report that a solution is made of, by the names a student writes them
// under, in the order of the written solution, each with the values it is computed from. The
// report's printed numbers, recorded as they were printed, are read back into these values: a
// value the run did not print (it stopped before) is one it did not reach.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "circuit/root_kind.h"
#include "report/text_output.h"

namespace toe {

// How the numbers of a value are written: one number; a phasor, magnitude and angle
// ("9.172*ej31.716"); a complex root, real and imaginary part ("-90.909+j287.480"); or the
// numbers of an equation or a time function in the order of its line.
enum class ValueForm { Number, Phasor, ComplexNumber, Line };

// What a number of a value stands for, which decides the slips it can show and how close an
// angle must be.
enum class NumberRole { Plain, Angle };

struct ReportValue {
  std::string_view name;     // as the report names it and a student types it: "A1L", "i2(0)"
  std::string_view meaning;  // a few words for the check's text
  ValueForm form;
  std::vector<NumberRole> numbers;        // one per printed number, in the report's order
  std::vector<std::string_view> sources;  // the values it is computed from, by name
};

// The values of each path of the solution, in the order of the report.
std::span<const ReportValue> reportValues(RootKind roots);

// The value of `roots`' path named `name` (without case; "i2_0" for "i2(0)" too), or nullptr.
const ReportValue* findReportValue(RootKind roots, std::string_view name);

// A value of the other path of the solution, or nullptr: for telling a student that their
// circuit's roots take the other path.
const ReportValue* findValueOfOtherPath(RootKind roots, std::string_view name);

// What the run printed, read back into the values of its path.
struct ReachedValues {
  bool anyPrinted = false;  // false when the run stopped before the discriminant
  RootKind roots = RootKind::Real;
  // For each value of the path in order, its printed numbers; empty for a value not reached.
  std::vector<std::vector<PrintedNumber>> numbers;
};

ReachedValues readReachedValues(std::span<const PrintedNumber> printed);

}  // namespace toe
