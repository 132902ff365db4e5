// The graph and the table of a finished report's transient, those of them that are asked for,
// each computed only then: the graph as the text of its file, the table as its rows, computed
// whole and ready to be written in pieces of text. The command line writes them into files,
// and a page in a browser can offer them as they are.
#pragma once

#include <optional>
#include <string>

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "waveforms/csv_table.h"
#include "waveforms/table_request.h"

namespace toe {

struct WantedFiles {
  bool graph = false, table = false;
};

struct TransientFiles {
  std::optional<std::string> svg;  // SVG 1.1, when the graph is wanted
  // For a spreadsheet, when the table is wanted and its rows are not more than a table holds.
  std::optional<CsvTable> csv;
  RequestedGrid table;  // the rows of the table asked for, and what its step leaves out
};

// Nothing when a value of a wanted file lies beyond LARGEST_SHOWN, which only a free response
// that grows (an element of negative value) can make. The graph is the same whatever the
// table asked for.
std::optional<TransientFiles> makeTransientFiles(const CircuitState& s, RootKind roots,
                                                 WantedFiles wanted,
                                                 CsvLocale locale = CsvLocale::Russian,
                                                 const TableRequest& request = {});

}  // namespace toe
