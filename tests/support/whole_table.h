// The table as one text, gathered from the pieces it hands over, as a file would receive them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "waveforms/csv_table.h"

namespace toe::testing {

// Nothing when a value lies beyond what the table shows.
inline std::optional<std::string> wholeTable(const PerQuantity<TimeFunction>& functions,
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

}  // namespace toe::testing
