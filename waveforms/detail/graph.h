// The graph of a finished report's transient as an SVG 1.1 picture, 17 cm wide for a printed
// page: the currents and the voltages in panels over the time axis, the whole course of the
// transient and, when its start is too quick to be seen there, the start beside it. Each
// quantity has its own colour and dash pattern, its forced part thin and pale in the same
// pattern; a title with the six typed values, a legend and a caption with the roots. Only
// what every renderer draws alike is used: no shifted text, no fonts but common ones.
#pragma once

#include <string>
#include <vector>

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "waveforms/detail/sampling.h"

namespace toe {

// The columns of the picture that a window of the full width samples; each of two windows
// gets half as many.
inline constexpr std::size_t FULL_WIDTH_COLUMNS = 580;

// `windows` as sampled for the graph, the start first when there are two; `duration` is when
// the transient ends (TimeScales::settling), beyond the whole span when it does not end there.
std::string drawGraph(const CircuitState& s, RootKind roots,
                      const std::vector<WindowSamples>& windows, double duration);

}  // namespace toe
