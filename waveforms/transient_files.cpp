/*
 * Derives the time functions from the report's state, their time scales from those, and from the
 * scales a default grid that both outputs use. The table's request is worked out against that
 * grid; the graph takes only its end.
 */
#include "waveforms/transient_files.h"

#include <vector>

#include "waveforms/detail/graph.h"
#include "waveforms/detail/sampling.h"
#include "waveforms/detail/time_windows.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"

namespace toe {

std::optional<TransientFiles> makeTransientFiles(const CircuitState& s, RootKind roots,
                                                 WantedFiles wanted, CsvLocale locale,
                                                 const TableRequest& request) {
  const PerQuantity<TimeFunction> functions = transientFunctions(s, roots);
  const TimeScales scales = timeScalesOf(functions);
  // The graph ends where the transient's own table does, whatever table is asked for.
  const TableGrid grid = chooseTableGrid(scales, spanOf(scales));
  TransientFiles files;
  if (wanted.table) {
    files.table = requestedGrid(scales, grid, request);
    // With no grid, csv stays empty but the call still succeeds, and files.table goes back to the
    // caller.
    if (files.table.grid) {
      files.csv = CsvTable::prepare(functions, *files.table.grid, locale, request.columns);
      if (!files.csv) return std::nullopt;
    }
  }
  if (wanted.graph) {
    const std::vector<TimeWindow> windows = chooseWindows(scales, grid.end());
    std::vector<WindowSamples> samples;
    for (const TimeWindow& window : windows) {
      // The windows share the width equally: two get half of FULL_WIDTH_COLUMNS each.
      samples.push_back(sampleWindow(functions, window, FULL_WIDTH_COLUMNS / windows.size()));
      // A failure here also discards a table already prepared.
      if (!samples.back().allShown()) return std::nullopt;
    }
    files.svg = drawGraph(s, roots, samples, scales.settling);
  }
  return files;
}

}  // namespace toe
