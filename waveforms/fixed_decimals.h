// The table's cells written straight into the table: a double with a fixed number of
// decimals, the same text as fixedText of decimal_text.h, found for the table's values with
// one 128-bit product and no allocation.
#pragma once

#include <string>

namespace toe {

// Appends fixedText(x, decimals, decimalSign) to `out`.
void appendFixedText(std::string& out, double x, int decimals, char decimalSign);

}  // namespace toe
