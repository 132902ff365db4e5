/*
 * Holds, for each kind of roots, a table of the values a report prints, in order: name,
 * description, form, the roles of its numbers and the names of values standing earlier in the same
 * table. Name lookups search these tables, and readReachedValues walks them to deal a run's
 * printed numbers out to values. Printed numbers are matched by position and count alone, so a
 * table must keep the order and the number of numbers the report prints. The spans and pointers
 * handed out lead into static tables that last until the program ends.
 */
#include "grading/report_values.h"

#include <initializer_list>
#include <string>

namespace toe {
namespace {

using enum ValueForm;
// The length of a value's role list is also how many printed numbers it takes, so dropping or
// adding a role shifts the numbers of the values after it.
constexpr NumberRole P = NumberRole::Plain, ANGLE = NumberRole::Angle;

// Each path's values are made on first use, by a check or a key alone: a plain run does not
// pay for them at its start.

// The roots' lines, then the impedances, the forced values and the initial values of the
// a-b section, the same lines on both paths, then the path's own.
std::vector<ReportValue> pathValues(std::initializer_list<ReportValue> roots,
                                    std::initializer_list<ReportValue> transient) {
  std::vector<ReportValue> values = roots;
  // These lines take sixteen numbers on either path: seven phasors of two each, then two single
  // ones.
  values.insert(
      values.end(),
      {
          {"Zab", "сопротивление участка a-b", Phasor, {P, ANGLE}, {}},
          {"Zvx", "входное сопротивление", Phasor, {P, ANGLE}, {"Zab"}},
          {"I1pr", "принуждённый ток I1", Phasor, {P, ANGLE}, {"Zvx"}},
          {"Ucpr", "принуждённое напряжение на ёмкости", Phasor, {P, ANGLE}, {"I1pr"}},
          {"Ulpr", "принуждённое напряжение на участке a-b", Phasor, {P, ANGLE}, {"I1pr", "Zab"}},
          {"I2pr", "принуждённый ток I2 в R2", Phasor, {P, ANGLE}, {"Ulpr"}},
          {"I3pr", "принуждённый ток индуктивности I3", Phasor, {P, ANGLE}, {"Ulpr"}},
          {"i2(0)", "ток i2 в момент коммутации", Number, {P}, {}},
          {"ul(0)", "напряжение на индуктивности в момент коммутации", Number, {P}, {"i2(0)"}},
      });
  values.insert(values.end(), transient);
  return values;
}

// The static vector is built once and never changed, so addresses of its elements stay valid.
// keyTable depends on that when it subtracts the table's start from a found pointer to get an
// index.
const std::vector<ReportValue>& realPath() {
  static const std::vector<ReportValue> values = pathValues(
      {
          {"D", "дискриминант характеристического уравнения", Number, {P}, {}},
          {"P1", "первый корень", Number, {P}, {"D"}},
          {"P2", "второй корень", Number, {P}, {"D"}},
      },
      {
          {"A1L",
           "постоянная A1 тока индуктивности",
           Number,
           {P},
           {"i2(0)", "ul(0)", "I3pr", "P1", "P2"}},
          {"A2L",
           "постоянная A2 тока индуктивности",
           Number,
           {P},
           {"i2(0)", "ul(0)", "I3pr", "P1", "P2"}},
          {"i3(t)", "ток индуктивности", Line, {P, P, P, ANGLE}, {"A1L", "A2L", "I3pr"}},
          {"ul(t)",
           "напряжение на индуктивности",
           Line,
           {P, P, P, ANGLE},
           {"A1L", "A2L", "P1", "P2", "I3pr"}},
          {"i1(0)", "ток i1 в момент коммутации", Number, {P}, {}},
          {"A1C",
           "постоянная A1 напряжения на ёмкости",
           Number,
           {P},
           {"i1(0)", "Ucpr", "P1", "P2"}},
          {"A2C",
           "постоянная A2 напряжения на ёмкости",
           Number,
           {P},
           {"i1(0)", "Ucpr", "P1", "P2"}},
          {"Uc(t)", "напряжение на ёмкости", Line, {P, P, P, ANGLE}, {"A1C", "A2C", "Ucpr"}},
          {"i1(t)", "ток i1", Line, {P, P, P, ANGLE}, {"A1C", "A2C", "P1", "P2", "Ucpr"}},
          {"I2(t)",
           "ток I2 в R2",
           Line,
           {P, P, P, ANGLE},
           {"A1C", "A2C", "A1L", "A2L", "P1", "P2", "I1pr", "I3pr"}},
      });
  return values;
}

// The roots take two numbers each here, so the shared lines start at number 5, counted from 0, and
// not at 3 as on the real path.
const std::vector<ReportValue>& complexPath() {
  static const std::vector<ReportValue> values = pathValues(
      {
          {"D", "дискриминант характеристического уравнения", Number, {P}, {}},
          {"P1", "первый корень", ComplexNumber, {P, P}, {"D"}},
          {"P2", "второй корень", ComplexNumber, {P, P}, {"D"}},
      },
      {
          {"eqL", "уравнение угла fi тока индуктивности", Line, {P, P, P}, {"ul(0)", "I3pr", "P1"}},
          {"fiL", "угол fi тока индуктивности", Number, {ANGLE}, {"eqL"}},
          {"Afree", "амплитуда A свободного тока индуктивности", Number, {P}, {"fiL", "I3pr"}},
          {"i3(t)", "ток индуктивности", Line, {P, ANGLE, P, ANGLE}, {"Afree", "fiL", "I3pr"}},
          {"Ul(t)",
           "напряжение на индуктивности",
           Line,
           {P, ANGLE, P, ANGLE},
           {"Afree", "fiL", "P1", "I3pr"}},
          {"i1(0)", "ток i1 в момент коммутации", Number, {P}, {}},
          {"eqC",
           "уравнение угла fi напряжения на ёмкости",
           Line,
           {P, P, P},
           {"i1(0)", "Ucpr", "P1"}},
          {"fiC", "угол fi напряжения на ёмкости", Number, {ANGLE}, {"eqC"}},
          {"Bfree", "амплитуда B свободного напряжения на ёмкости", Number, {P}, {"fiC", "Ucpr"}},
          {"Uc(t)", "напряжение на ёмкости", Line, {P, ANGLE, P, ANGLE}, {"Bfree", "fiC", "Ucpr"}},
          {"I1(t)", "ток i1", Line, {P, ANGLE, P, ANGLE}, {"Bfree", "fiC", "P1", "Ucpr"}},
          {"I2(t)",
           "ток I2 в R2",
           Line,
           {P, ANGLE, P, ANGLE},
           {"Afree", "fiL", "I1(t)", "I1pr", "I3pr"}},
      });
  return values;
}

// A name as it is compared: without spaces and case, and "_0" read as "(0)", the way the
// program's own sources write a value at the moment of switching.
std::string comparable(std::string_view name) {
  std::string result;
  for (const char c : name) {
    if (c == ' ' || c == '\t') continue;
    // Only Latin letters are folded; the bytes of a Cyrillic letter pass unchanged, so a
    // look-alike typed in Cyrillic does not match. Folding also pairs "ul(t)" of the real path
    // with "Ul(t)" of the complex one.
    result += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Done after the loop, when spaces are gone and case is folded: "UL _0" has become "ul_0" and
  // now turns into "ul(0)".
  if (result.ends_with("_0")) result.replace(result.size() - 2, 2, "(0)");
  return result;
}

// Both sides go through comparable(), so table names may keep the report's spelling. Within one
// table no two names compare equal; a new entry must keep that, since the first match wins. An
// unknown or empty name gives null.
const ReportValue* findIn(std::span<const ReportValue> values, std::string_view name) {
  const std::string wanted = comparable(name);
  for (const ReportValue& value : values) {
    if (comparable(value.name) == wanted) return &value;
  }
  return nullptr;
}

}  // namespace

std::span<const ReportValue> reportValues(RootKind roots) {
  return roots == RootKind::Real ? realPath() : complexPath();
}

const ReportValue* findReportValue(RootKind roots, std::string_view name) {
  return findIn(reportValues(roots), name);
}

// A name that both paths have, such as "Zab", is found here too, so look in the run's own path
// first.
const ReportValue* findValueOfOtherPath(RootKind roots, std::string_view name) {
  return findIn(reportValues(roots == RootKind::Real ? RootKind::Complex : RootKind::Real), name);
}

ReachedValues readReachedValues(std::span<const PrintedNumber> printed) {
  ReachedValues reached;
  // With nothing printed there is no sign to choose a path by and no list is added to the numbers;
  // keyTable tests anyPrinted before it indexes them.
  if (printed.empty()) return reached;
  reached.anyPrinted = true;
  // The first number printed is the discriminant, and its sign chose the path.
  reached.roots = printed.front().value < Ext(0) ? RootKind::Complex : RootKind::Real;
  // Index of the first number not yet dealt out. On a complete real run D takes number 0, P1 1, P2
  // 2, Zab 3 and 4, and A1L 19.
  std::size_t next = 0;
  for (const ReportValue& value : reportValues(reached.roots)) {
    // Added before the length check, so that each value of the table has an entry and an index
    // into the table also serves for these lists.
    std::vector<PrintedNumber>& numbers = reached.numbers.emplace_back();
    // A line cut short by a stop was not printed whole: its value was not reached.
    if (next + value.numbers.size() > printed.size()) continue;
    numbers.assign(printed.begin() + static_cast<std::ptrdiff_t>(next),
                   printed.begin() + static_cast<std::ptrdiff_t>(next + value.numbers.size()));
    next += value.numbers.size();
  }
  return reached;
}

}  // namespace toe
