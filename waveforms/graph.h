// The graph of a finished report's transient as an SVG 1.1 picture: the currents i1, i2, i3
// in one panel and the voltages e, uc, ul in another, over one time axis in milliseconds, each
// curve with its forced part dashed beside it; a title with the six typed values, a legend
// and a caption. It opens in a browser and goes into a word processor as it is.
#pragma once

#include <string>

#include "circuit/circuit_state.h"
#include "circuit/roots.h"
#include "waveforms/sampling.h"

namespace toe {

std::string drawGraph(const CircuitState& s, RootKind roots, const TransientSamples& samples);

}  // namespace toe
