#include "waveforms/transient_files.h"

#include <vector>

#include "waveforms/graph.h"
#include "waveforms/sampling.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"
#include "waveforms/time_windows.h"

namespace toe {

std::optional<TransientFiles> makeTransientFiles(const CircuitState& s, RootKind roots,
                                                 CsvLocale locale) {
  const PerQuantity<TimeFunction> functions = transientFunctions(s, roots);
  const TimeScales scales = timeScalesOf(functions);
  const TableGrid grid = chooseTableGrid(scales, spanOf(scales));
  std::optional<std::string> table = csvTable(functions, grid, locale);
  if (!table) return std::nullopt;

  const std::vector<TimeWindow> windows = chooseWindows(scales, grid.end());
  std::vector<WindowSamples> samples;
  for (const TimeWindow& window : windows) {
    samples.push_back(sampleWindow(functions, window, FULL_WIDTH_COLUMNS / windows.size()));
    if (!samples.back().allShown()) return std::nullopt;
  }
  const bool settles = scales.settling <= grid.end().seconds();
  return TransientFiles{drawGraph(s, roots, samples, settles), std::move(*table)};
}

}  // namespace toe
