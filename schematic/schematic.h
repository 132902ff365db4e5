// The circuit drawn as a student draws it: the source e(t), the switch that closes at t = 0,
// R1 and C in series, and R2 parallel to L between the nodes a and b; the arrows and names of
// the currents i1, i2, i3 and of the voltages uc and ul, and, once known, the six values beside
// their elements. One drawing, as an SVG document, for the command line, the page and the
// documents made from a run; with a title and a description, its text alternative, inside.
#pragma once

#include <optional>
#include <string>

#include "circuit/circuit_state.h"

namespace toe {

// The six values as they are stored (each a 6-byte real, which a double holds exactly).
struct CircuitValues {
  double L = 0, C = 0, R1 = 0, R2 = 0, A = 0, B = 0;
};

CircuitValues circuitValuesOf(const CircuitState& s);

// SVG 1.1, drawn in the colour of the text around it (currentColor) on no background, so that
// it takes a page's light or dark colours and prints black. Without values, the names alone.
std::string drawSchematic(const std::optional<CircuitValues>& values);

}  // namespace toe
