/*
 * Writes a phasor piecewise onto the current report line, without ending that line.
 */
#include "solution/phasor_text.h"

#include "report/text_output.h"

namespace toe {

void writePhasor(const Phasor& x, int width, int decimals) {
  writeReal(x.mag, width, decimals);
  writeText("*ej");
  writeReal(x.deg, width, decimals);
}

}  // namespace toe
