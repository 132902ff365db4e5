// Which curves share a panel of the graph. The currents go together and the voltages go
// together, unless one of them is too small beside the others to be seen: then it gets a panel
// of its own, with its own scale, as many panels as it takes.
#pragma once

#include <vector>

#include "waveforms/quantity.h"
#include "waveforms/sampling.h"

namespace toe {

// A curve shares a panel with another while each is at least this part of the other's size in
// every window.
inline constexpr double SHARED_PANEL_RATIO = 0.1;

// The largest magnitude of a curve in a window, its forced part included.
double sizeOf(const CurveTraces& curve);

// The panels from top to bottom: the currents', then the voltages', each kind's panels in the
// order of their first quantities, and the curves within a panel in the quantities' order.
// A curve joins the first panel of its kind that it fits, the largest curves first.
std::vector<std::vector<Quantity>> panelQuantities(const std::vector<WindowSamples>& windows);

}  // namespace toe
