// Which curves share a panel of the graph. The currents go together and the voltages go
// together, unless one of them is too small beside the others to be seen: then it gets a panel
// of its own, with its own scale, as many panels as it takes.
#pragma once

#include <cstddef>
#include <vector>

#include "waveforms/detail/sampling.h"
#include "waveforms/quantity.h"

namespace toe {

// A curve shares a panel with another while each is at least this part of the other's size in
// every window.
inline constexpr double SHARED_PANEL_RATIO = 0.1;

// The largest magnitude of a curve in a window from its `from`th value on, its forced part
// included.
double sizeOf(const CurveTraces& curve, std::size_t from = 0);

// The first value of the whole course after the time that the start's window shows, when there
// are two windows: what comes before is the start's to show, and a spike there is no measure
// of the rest. Of a band, the first whose reach begins after it.
std::size_t firstAfterStart(const std::vector<WindowSamples>& windows);

// The panels from top to bottom: the currents', then the voltages', each kind's panels in the
// order of their first quantities, and the curves within a panel in the quantities' order.
// A curve joins the first panel of its kind that it fits, the largest curves first.
std::vector<std::vector<Quantity>> panelQuantities(const std::vector<WindowSamples>& windows);

}  // namespace toe
