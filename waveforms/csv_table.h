// The table of the transient as CSV for a spreadsheet: UTF-8 with a byte-order mark, CR LF
// line ends, a header row of names and units, then a row to each time of the table's grid.
// The cells are plain decimals, with no exponent, each column with one number of decimals:
// those of the time column write every row's time exactly, those of a value column give its
// largest magnitude TABLE_DIGITS significant digits, so that a spreadsheet shows each figure
// and a residue far below the column's scale reads as 0.
#pragma once

#include <optional>
#include <string>

#include "waveforms/quantity.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"

namespace toe {

inline constexpr int TABLE_DIGITS = 12;

// Russian: ";" between fields and a decimal comma, as a spreadsheet set up for Russian reads
// it. English: "," between fields (the header's cells quoted) and a decimal point.
enum class CsvLocale { Russian, English };

// Nothing when a value lies beyond LARGEST_SHOWN, or is not a number.
std::optional<std::string> csvTable(const PerQuantity<TimeFunction>& functions,
                                    const TableGrid& grid, CsvLocale locale);

}  // namespace toe
