#include "waveforms/csv_table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numbers/decimal_rounding.h"
#include "numbers/number_parser.h"
#include "waveforms/decimal_text.h"
#include "waveforms/fixed_decimals.h"

namespace toe {
namespace {

// The decimals that give `largest` its TABLE_DIGITS significant digits.
int decimalsFor(double largest) {
  if (largest == 0) return 0;
  const int exponent = exactlyRoundedDigits(largest, TABLE_DIGITS).exponent;
  return std::max(0, TABLE_DIGITS - 1 - exponent);
}

}  // namespace

std::optional<CsvTable> CsvTable::prepare(const PerQuantity<TimeFunction>& functions,
                                          const TableGrid& grid, CsvLocale locale) {
  CsvTable table(grid, locale);
  table.rows_.reserve(grid.rows());
  PerQuantity<double> largest;
  bool finite = true;
  const TransientValues values(functions);
  grid.forEachTime([&](double t) {
    PerQuantity<double>& row = table.rows_.emplace_back();
    values.at(t, row);
    for (const Quantity q : QUANTITIES) {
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
  piece += csvCell("t, с", form, form.quotedHeader);
  for (const Quantity q : QUANTITIES) {
    piece += form.separator;
    piece +=
        csvCell(std::string(nameOf(q)) + ", " + std::string(unitOf(q)), form, form.quotedHeader);
  }
  piece += CSV_LINE_END;

  // The rows are written in place, by the columns' writers, into a buffer with room for a
  // piece and the widest row beyond it.
  constexpr std::size_t CELLS = 1 + QUANTITIES.size();  // the time, then the quantities
  std::array<FixedDecimalsColumn, CELLS> columns;
  columns[0] = FixedDecimalsColumn(grid_.timeDecimals(), form.decimalSign);
  std::size_t rowRoom = columns[0].room(grid_.end().seconds()) + CSV_LINE_END.size();
  for (const Quantity q : QUANTITIES) {
    columns[1 + indexOf(q)] = FixedDecimalsColumn(decimals_[q], form.decimalSign);
    rowRoom += 1 + columns[1 + indexOf(q)].room(largest_[q]);
  }
  const std::size_t header = piece.size();
  piece.resize(std::max(header, PIECE_SIZE) + rowRoom);
  char* const begin = piece.data();
  char* end = begin + header;

  bool written = true;
  std::size_t index = 0;
  grid_.forEachTime([&](double t) {
    const PerQuantity<double>& row = rows_[index++];
    if (!written) return;
    std::array<double, CELLS> cells;
    cells[0] = t;
    std::copy(row.values.begin(), row.values.end(), cells.begin() + 1);
    end = FixedDecimalsColumn::writeRow(end, columns, cells, form.separator);
    end = std::copy(CSV_LINE_END.begin(), CSV_LINE_END.end(), end);
    if (static_cast<std::size_t>(end - begin) >= PIECE_SIZE) {
      written = write({begin, static_cast<std::size_t>(end - begin)});
      end = begin;
    }
  });
  return written && (end == begin || write({begin, static_cast<std::size_t>(end - begin)}));
}

std::optional<std::string> csvTable(const PerQuantity<TimeFunction>& functions,
                                    const TableGrid& grid, CsvLocale locale) {
  const std::optional<CsvTable> table = CsvTable::prepare(functions, grid, locale);
  if (!table) return std::nullopt;
  std::string text;
  table->writeTo([&](std::string_view piece) {
    text += piece;
    return true;
  });
  return text;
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
  if (dialect.decimalSign != '.')
    std::replace(number.begin(), number.end(), dialect.decimalSign, '.');
  if (!parseNumber(number).error) return csvCell(text, dialect);
  return csvCell("'" + std::string(text), dialect);
}

}  // namespace toe
