// The table's cells written straight into the table's buffer: a double with a fixed number of
// decimals, the same text as fixedText of decimal_text.h, found for the table's values with
// one product and no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace toe {

// The cells of one column, all with the same decimals and decimal sign: what is the same for
// every cell is found once.
class FixedDecimalsColumn {
 public:
  FixedDecimalsColumn() : FixedDecimalsColumn(0, ',') {}
  FixedDecimalsColumn(int decimals, char decimalSign);

  // The bytes that write() may set, its text and beyond, for a finite |x| <= largest.
  std::size_t room(double largest) const;

  // fixedText(x, decimals, decimalSign) at `out`, which has room() bytes; returns its end.
  char* write(char* out, double x) const;

 private:
  // |x| * 10^decimals rounded exactly, when one product cannot tell.
  std::optional<std::uint64_t> exactUnits(double x) const;

  int decimals_;
  char decimalSign_;
  double scale_;            // 10^decimals, exact, for the quick rounding; 0 beyond 10^22
  std::uint64_t powerOf5_;  // 5^decimals, for the exact rounding; 0 beyond a product's reach
};

}  // namespace toe
