// The table of the transient as CSV for a spreadsheet: UTF-8 with a byte-order mark, CR LF
// line ends, a header row of names and units, then a row to each time of the table's grid.
// The cells are plain decimals, with no exponent, each column with one number of decimals:
// those of the time column write every row's time exactly, those of a value column give its
// largest magnitude TABLE_DIGITS significant digits, so that a spreadsheet shows each figure
// and a residue far below the column's scale reads as 0.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "waveforms/quantity.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"

namespace toe {

inline constexpr int TABLE_DIGITS = 12;

// Russian: ";" between fields and a decimal comma, as a spreadsheet set up for Russian reads
// it. English: "," between fields (the header's cells quoted) and a decimal point.
enum class CsvLocale { Russian, English };

// What a table's text is made of for a locale: a UTF-8 byte-order mark first (so that a
// spreadsheet reads Cyrillic), the separator and the decimal sign, CR LF line ends, and whether
// the header's cells are quoted.
inline constexpr std::string_view CSV_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
inline constexpr std::string_view CSV_LINE_END = "\r\n";
struct CsvDialect {
  char separator, decimalSign;
  bool quotedHeader;
};
constexpr CsvDialect csvDialectOf(CsvLocale locale) {
  return locale == CsvLocale::Russian ? CsvDialect{';', ',', false} : CsvDialect{',', '.', true};
}

// A cell as CSV writes it: quoted when asked, or when it holds the separator, a quote or a line
// end, a quote in it doubled.
std::string csvCell(std::string_view text, const CsvDialect& dialect, bool quote = false);

// A cell of text that came from a person (a name), which a spreadsheet must show as it is: one
// that starts as a formula does (=, +, -, @, a tab or CR) and is no number gets a ' before it,
// which spreadsheets take for "text", so that "=HYPERLINK(...)" is never run. Then as csvCell.
//   "=1+2" -> "'=1+2";  "-5" -> "-5";  "-5,5" (Russian) -> "-5,5";  "@x" -> "'@x"
std::string csvTextCell(std::string_view text, const CsvDialect& dialect);

// A column of the table: the time (no quantity), or a quantity's values.
using CsvColumn = std::optional<Quantity>;
// Every column, in the header's order: t, e, i1, i2, i3, uc, ul.
std::vector<CsvColumn> allCsvColumns();
// The column that the header names so, "t" or a quantity's name, in any case.
std::optional<CsvColumn> csvColumnNamed(std::string_view name);
// "t" or the quantity's name.
std::string_view nameOf(const CsvColumn& column);

// A table whose columns are known, written in pieces, so that a long table never stands whole
// in memory as text. Its values are computed once, when the table is prepared: each column's
// decimals depend on its largest value.
class CsvTable {
 public:
  // About this many bytes go to each call of the writer.
  static constexpr std::size_t PIECE_SIZE = 1 << 16;

  // Nothing when a value lies beyond LARGEST_SHOWN, or is not a number. The columns in
  // their order; all of them when none are given.
  static std::optional<CsvTable> prepare(const PerQuantity<TimeFunction>& functions,
                                         const TableGrid& grid, CsvLocale locale,
                                         std::vector<CsvColumn> columns = {});

  // Gives the table to `write` piece by piece, in order; stops at the first piece that `write`
  // refuses (returns false), and then returns false too.
  bool writeTo(const std::function<bool(std::string_view)>& write) const;

 private:
  CsvTable(const TableGrid& grid, CsvLocale locale, std::vector<CsvColumn> columns)
      : grid_(grid), locale_(locale), columns_(std::move(columns)) {}

  TableGrid grid_;
  std::vector<PerQuantity<double>> rows_;
  CsvLocale locale_;
  std::vector<CsvColumn> columns_;
  PerQuantity<double> largest_{};  // each quantity's largest magnitude
  PerQuantity<int> decimals_{};
};

}  // namespace toe
