/*
 * Builds the line from separate writes in printed order; the plus signs belong to the fixed text,
 * whatever the signs of the coefficients.
 */
#include "transient_real/aperiodic_line.h"

#include "report/text_output.h"

namespace toe {

void writeAperiodicLine(std::string_view label, Ext first, Ext second, Ext forcedMag,
                        Ext forcedDeg) {
  writeText(label);
  writeReal(first, 9, 3);
  writeText("*ep1t+");
  writeReal(second, 9, 3);
  writeText("*ep2t+");
  writeReal(forcedMag, 9, 3);
  writeText("*sin(wt+");
  writeReal(forcedDeg, 9, 3);
  writeChar(')');
  writeLineEnd();
}

}  // namespace toe
