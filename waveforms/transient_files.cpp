#include "waveforms/transient_files.h"

#include <algorithm>
#include <cmath>

#include "waveforms/csv_table.h"
#include "waveforms/graph.h"
#include "waveforms/sampling.h"
#include "waveforms/time_functions.h"

namespace toe {
namespace {

bool allFinite(const TransientSamples& samples) {
  const auto finite = [](const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
  };
  return std::all_of(samples.curves.values.begin(), samples.curves.values.end(),
                     [&](const CurveSamples& c) { return finite(c.total) && finite(c.forced); });
}

}  // namespace

std::optional<TransientFiles> makeTransientFiles(const CircuitState& s, RootKind roots) {
  const PerQuantity<TimeFunction> functions = transientFunctions(s, roots);
  const TransientSamples samples = sampleTransient(functions, chooseSampleGrid(functions));
  if (!allFinite(samples)) return std::nullopt;
  return TransientFiles{drawGraph(s, roots, samples), csvTable(samples)};
}

}  // namespace toe
