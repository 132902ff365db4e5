// The table's cells written straight into the table's buffer: a double with a fixed number of
// decimals, the same text as fixedText of decimal_rounding.h, found for the table's values with
// one product and no allocation.
#pragma once

#include <cstddef>
#include <span>

namespace toe {

// The cells of one column, all with the same decimals and decimal sign: what is the same for
// every cell is found once.
class FixedDecimalsColumn {
 public:
  FixedDecimalsColumn() : FixedDecimalsColumn(0, ',') {}
  FixedDecimalsColumn(int decimals, char decimalSign);

  // The bytes that a cell of the column may set, its text and beyond, for a finite
  // |x| <= largest.
  std::size_t room(double largest) const;

  // A row at `out`: each value as fixedText(value, decimals, decimalSign) of its column, a
  // separator between two. `out` has room for each cell and separator; returns the row's end.
  // A row is one call: a call for each cell would save and restore its registers each time.
  static char* writeRow(char* out, std::span<const FixedDecimalsColumn> columns,
                        std::span<const double> values, char separator);

 private:
  int decimals_;
  char decimalSign_;
  double scale_;       // 10^decimals, exact, for the quick rounding; 0 beyond 10^22
  double quickBelow_;  // the products that it rounds: below 2^52, none without scale_
};

}  // namespace toe
