// The graph and the table of a finished report's transient, as the texts of their files: the
// command line writes them into files, and a page in a browser can offer them as they are.
#pragma once

#include <optional>
#include <string>

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "waveforms/csv_table.h"

namespace toe {

struct TransientFiles {
  std::string svg;  // SVG 1.1
  std::string csv;  // for a spreadsheet, see csv_table.h
};

// Nothing when a value of the transient lies beyond LARGEST_SHOWN, which only a free response
// that grows (an element of negative value) can make.
std::optional<TransientFiles> makeTransientFiles(const CircuitState& s, RootKind roots,
                                                 CsvLocale locale = CsvLocale::Russian);

}  // namespace toe
