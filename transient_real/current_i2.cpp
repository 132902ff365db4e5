#include "transient_real/current_i2.h"

#include "circuit/initial_values.h"
#include "report/program_unit.h"
#include "report/text_output.h"

namespace toe {

void reportCurrentI2RealRoots(CircuitState& s) {
  enterUnit(Unit::CurrentI2Real);
  writeText("--------Определение тока I2--------");
  writeLineEnd();

  // A zero source leaves I2fRe and I2fIm zero: the polar conversion stops the run here.
  computeForcedCurrentI2(s);

  // This line has no "*" before its second exponential, and its forced term is 8:3.
  writeText("I2(t)=");
  writeReal(s.i1A1 - s.A1L, 9, 3);
  writeText("*ep1t+");
  writeReal(s.i1A2 - s.A2L, 9, 3);
  writeText("ep2t+");
  writeReal(s.I2f.mag, 8, 3);
  writeText("*sin(wt+");
  writeReal(s.I2f.deg, 8, 3);
  writeChar(')');
  writeLineEnd();
}

}  // namespace toe
