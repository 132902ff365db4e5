#include "transient_real/current_i2.h"

#include "circuit/forced_current_i2.h"
#include "report/run_context.h"
#include "solution/program_unit.h"

namespace toe {

void reportCurrentI2RealRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::CurrentI2Real);
  run.writeText("--------Определение тока I2--------");
  run.writeLineEnd();

  // A zero source leaves I2fRe and I2fIm zero: the polar conversion stops the run here.
  computeForcedCurrentI2(s);

  // This line has no "*" before its second exponential, and its forced term is 8:3.
  run.writeNumberLine("I2(t)=", {{s.i1A1 - s.A1L, 9, 3, "*ep1t+"},
                                 {s.i1A2 - s.A2L, 9, 3, "ep2t+"},
                                 {s.I2f.mag, 8, 3, "*sin(wt+"},
                                 {s.I2f.deg, 8, 3, ")"}});
}

}  // namespace toe
