#include "waveforms/csv_table.h"

#include <algorithm>
#include <cmath>

#include "waveforms/decimal_rounding.h"
#include "waveforms/fixed_decimals.h"

namespace toe {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";

struct CellForm {
  char separator, decimalSign;
  bool quotedHeader;
};

CellForm formOf(CsvLocale locale) {
  return locale == CsvLocale::Russian ? CellForm{';', ',', false} : CellForm{',', '.', true};
}

// The decimals that give `largest` its TABLE_DIGITS significant digits.
int decimalsFor(double largest) {
  if (largest == 0) return 0;
  const int exponent = exactlyRoundedDigits(largest, TABLE_DIGITS).exponent;
  return std::max(0, TABLE_DIGITS - 1 - exponent);
}

void addHeaderCell(std::string& table, std::string_view text, const CellForm& form) {
  if (!form.quotedHeader) {
    table += text;
    return;
  }
  table += '"';
  table += text;
  table += '"';
}

}  // namespace

std::optional<std::string> csvTable(const PerQuantity<TimeFunction>& functions,
                                    const TableGrid& grid, CsvLocale locale) {
  PerQuantity<double> largest;
  bool finite = true;
  grid.forEachTime([&](double t) {
    for (const Quantity q : QUANTITIES) {
      const double value = functions[q].at(t);
      finite = finite && shown(value);
      largest[q] = std::max(largest[q], std::fabs(value));
    }
  });
  if (!finite) return std::nullopt;
  PerQuantity<int> decimals;
  for (const Quantity q : QUANTITIES) decimals[q] = decimalsFor(largest[q]);
  const int timeDecimals = grid.timeDecimals();

  const CellForm form = formOf(locale);
  std::string table(BYTE_ORDER_MARK);
  addHeaderCell(table, "t, с", form);
  for (const Quantity q : QUANTITIES) {
    table += form.separator;
    addHeaderCell(table, std::string(nameOf(q)) + ", " + std::string(unitOf(q)), form);
  }
  table += LINE_END;
  grid.forEachTime([&](double t) {
    appendFixedText(table, t, timeDecimals, form.decimalSign);
    for (const Quantity q : QUANTITIES) {
      table += form.separator;
      appendFixedText(table, functions[q].at(t), decimals[q], form.decimalSign);
    }
    table += LINE_END;
  });
  return table;
}

}  // namespace toe
