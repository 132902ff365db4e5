#include "grading/printed_values.h"

#include <string>

#include "numbers/number_format.h"
#include "numbers/number_parser.h"

namespace toe {

PrintedValues readPrintedValues(std::span<const PrintedNumber> printed) {
  PrintedValues values;
  if (printed.empty()) return values;
  values.anyPrinted = true;
  // The first number printed is the discriminant, and its sign chose the path.
  values.roots = printed.front().value < Ext(0) ? RootKind::Complex : RootKind::Real;
  const std::span<const SolutionValue> table = solutionValues(values.roots);
  values.numbers.resize(table.size());
  values.reached.resize(table.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].printed) continue;
    const std::size_t count = table[i].numberCount();
    // A line cut short by a stop was not printed whole: its value was not reached.
    if (next + count > printed.size()) break;
    values.numbers[i].assign(printed.begin() + static_cast<std::ptrdiff_t>(next),
                             printed.begin() + static_cast<std::ptrdiff_t>(next + count));
    next += count;
    for (std::size_t j = i + 1; j-- > 0 && (j == i || !table[j].printed);) {
      values.reached[j] = true;
    }
  }
  return values;
}

std::optional<Numbers> printedDigits(const PrintedValues& printed, std::size_t index) {
  if (index >= printed.numbers.size() || printed.numbers[index].empty()) return std::nullopt;
  Numbers digits;
  for (const PrintedNumber& number : printed.numbers[index]) {
    std::string text = formatReal(number.value, 0, number.decimals);
    // The scientific form keeps a sign's place before a positive number.
    if (text.starts_with(' ')) text.erase(0, 1);
    digits.at[digits.count++] = parseNumber(text).value;
  }
  return digits;
}

}  // namespace toe
