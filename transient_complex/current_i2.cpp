#include "transient_complex/current_i2.h"

#include "circuit/forced_current_i2.h"
#include "report/run_context.h"
#include "solution/program_unit.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportCurrentI2ComplexRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::CurrentI2Complex);
  run.writeText("--------Определение тока I2--------");
  run.writeLineEnd();

  // The free source current less the free inductor current, Afree at the angle fiL; fiL is
  // in radians and enters cos and sin as it is.
  s.I2FreeRe = s.I1FreeRe - s.Afree * cos(s.fiL);
  s.I2FreeIm = s.I1FreeIm - s.Afree * sin(s.fiL);
  toPolar(s.I2Free, s.I2FreeRe, s.I2FreeIm);
  computeForcedCurrentI2(s);
  writeDampedLine(run, "I2(t)=", s.I2Free, s.I2f.mag, s.I2f.deg);
}

}  // namespace toe
