/*
 * Turns the transient's time functions into CSV text in two stages. Preparing computes the whole
 * grid once and finds each quantity's largest magnitude, which fixes its decimals; writing then
 * walks the same grid again, pairs each time with its stored row and formats it into one reused
 * buffer. The cell helpers do the quoting for the header and for text typed by a person.
 */
#include "waveforms/csv_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "numbers/decimal_rounding.h"
#include "numbers/fixed_decimals.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

// The decimals that give `largest` its TABLE_DIGITS significant digits.
int decimalsFor(double largest) {
  if (largest == 0) return 0;
  // The exponent is taken after rounding: 9.9999999999996 rounds to 10.0000000000, exponent 1, and
  // so gets 10 decimals, not 11. A largest value of 311.1 has exponent 2 and gets 9; from 10^11 up
  // there are none.
  const int exponent = exactlyRoundedDigits(largest, TABLE_DIGITS).exponent;
  return std::max(0, TABLE_DIGITS - 1 - exponent);
}

}  // namespace

std::vector<CsvColumn> allCsvColumns() {
  // The empty optional stands for the time, so t leads the list.
  std::vector<CsvColumn> columns = {std::nullopt};
  for (const Quantity q : QUANTITIES) columns.emplace_back(q);
  return columns;
}

std::string_view nameOf(const CsvColumn& column) { return column ? nameOf(*column) : "t"; }

std::optional<CsvColumn> csvColumnNamed(std::string_view name) {
  for (const CsvColumn& column : allCsvColumns()) {
    const std::string_view own = nameOf(column);
    // Only the given name is folded to lower case, and only its Latin letters, so "UC" finds "uc".
    // Both ends are passed, so lengths must agree too and "i" does not match "i1".
    if (std::equal(own.begin(), own.end(), name.begin(), name.end(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      return column;
    }
  }
  return std::nullopt;
}

std::optional<CsvTable> CsvTable::prepare(const PerQuantity<TimeFunction>& functions,
                                          const TableGrid& grid, CsvLocale locale,
                                          std::vector<CsvColumn> columns) {
  if (columns.empty()) columns = allCsvColumns();
  CsvTable table(grid, locale, std::move(columns));
  table.rows_.reserve(grid.rows());
  PerQuantity<double> largest;
  bool finite = true;
  const TransientValues values(functions);
  grid.forEachTime([&](double t) {
    PerQuantity<double>& row = table.rows_.emplace_back();
    values.at(t, row);
    for (const Quantity q : QUANTITIES) {
      // The flag is needed beside the maximum: std::max keeps its first argument when the second
      // is not a number, so a NaN would leave no trace in the largest value.
      finite &= shown(row[q]);  // every row is computed anyway: no branch for the rare end
      largest[q] = std::max(largest[q], std::fabs(row[q]));
    }
  });
  if (!finite) return std::nullopt;
  table.largest_ = largest;
  for (const Quantity q : QUANTITIES) table.decimals_[q] = decimalsFor(largest[q]);
  return table;
}

bool CsvTable::writeTo(const std::function<bool(std::string_view)>& write) const {
  const CsvDialect form = csvDialectOf(locale_);
  std::string piece(CSV_BYTE_ORDER_MARK);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) piece += form.separator;
    const CsvColumn& column = columns_[i];
    const std::string unit = column ? std::string(unitOf(*column)) : "с";
    // The unit follows a comma, so an English header cell would need its quotes even without the
    // flag.
    piece += csvCell(std::string(nameOf(column)) + ", " + unit, form, form.quotedHeader);
  }
  piece += CSV_LINE_END;

  // The rows are written in place, by the columns' writers, into a buffer with room for a
  // piece and the widest row beyond it. A row's cells are gathered from the time and the
  // quantities' values by their places there, the same for every row.
  constexpr std::size_t MOST_CELLS = 1 + QUANTITIES.size();
  std::array<FixedDecimalsColumn, MOST_CELLS> writers;
  std::array<std::size_t, MOST_CELLS> places{};
  const std::size_t cellCount = columns_.size();
  const bool everyColumn = columns_ == allCsvColumns();  // the cells are the row as it is
  std::size_t rowRoom = CSV_LINE_END.size();
  for (std::size_t i = 0; i < cellCount; ++i) {
    const CsvColumn& column = columns_[i];
    // Place 0 is the time and a quantity sits one past its index, matching how each row is laid
    // out below.
    places[i] = column ? 1 + indexOf(*column) : 0;
    writers[i] =
        FixedDecimalsColumn(column ? decimals_[*column] : grid_.timeDecimals(), form.decimalSign);
    // One character for the separator plus the widest cell of the column; the time is widest at
    // the grid's end.
    rowRoom += 1 + writers[i].room(column ? largest_[*column] : grid_.end().seconds());
  }
  const std::size_t header = piece.size();
  // Sized once, before the pointers are taken, since a later resize could move the text from under
  // them. A row starts either right after the header or below PIECE_SIZE, so the room for one more
  // row is enough.
  piece.resize(std::max(header, PIECE_SIZE) + rowRoom);
  char* const begin = piece.data();
  char* end = begin + header;

  bool written = true;
  std::size_t index = 0;
  grid_.forEachTime([&](double t) {
    const PerQuantity<double>& row = rows_[index++];
    // The grid's walk goes on after a refusal, but the remaining rows are neither formatted nor
    // sent.
    if (!written) return;
    std::array<double, MOST_CELLS> all, picked;
    all[0] = t;
    std::copy(row.values.begin(), row.values.end(), all.begin() + 1);
    if (!everyColumn) {
      for (std::size_t i = 0; i < cellCount; ++i) picked[i] = all[places[i]];
    }
    end = FixedDecimalsColumn::writeRow(end, {writers.data(), cellCount},
                                        {everyColumn ? all.data() : picked.data(), cellCount},
                                        form.separator);
    end = std::copy(CSV_LINE_END.begin(), CSV_LINE_END.end(), end);
    // Checked after a whole row, so a piece ends at a line end and may exceed PIECE_SIZE by part
    // of a row.
    if (static_cast<std::size_t>(end - begin) >= PIECE_SIZE) {
      written = write({begin, static_cast<std::size_t>(end - begin)});
      end = begin;
    }
  });
  // Sends what is left, unless a piece was refused or the last row has just emptied the buffer.
  return written && (end == begin || write({begin, static_cast<std::size_t>(end - begin)}));
}

std::string csvCell(std::string_view text, const CsvDialect& dialect, bool quote) {
  quote = quote || text.find_first_of(std::string{dialect.separator, '"', '\r', '\n'}) !=
                       std::string_view::npos;
  if (!quote) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string csvTextCell(std::string_view text, const CsvDialect& dialect) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
    return csvCell(text, dialect);
  }
  std::string number(text);
  // The parser is given a point as decimal sign, so the Russian "-5,5" is tried as "-5.5". The
  // copy serves only this test; the cell keeps the text as typed.
  if (dialect.decimalSign != '.')
    std::replace(number.begin(), number.end(), dialect.decimalSign, '.');
  if (!parseNumber(number).error) return csvCell(text, dialect);
  return csvCell("'" + std::string(text), dialect);
}

}  // namespace toe
