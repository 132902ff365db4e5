#include "solution/initial_values.h"

#include "report/run_context.h"

namespace toe {
namespace {

// A*sin(B) / (R1 + R2): the expression of both i2(0) and i1(0).
Ext initialSourceCurrent(const CircuitState& s) {
  return (s.A * sin(s.B * DEG_TO_RAD)) / (s.R1 + s.R2);
}

// R2 * i2(0), from the stored i2(0).
Ext initialVoltageAb(const CircuitState& s) { return s.i2_0 * s.R2; }

}  // namespace

void reportInitialValuesAb(RunContext& run, CircuitState& s) {
  s.i2_0 = initialSourceCurrent(s);
  run.writeText("i2(0)=");
  run.writeReal(s.i2_0, 9, 4);
  run.writeLineEnd();
  s.ul_0 = initialVoltageAb(s);
  run.writeText("ul(0)=");
  run.writeReal(s.ul_0, 8, 3);
  run.writeLineEnd();
}

void reportInitialSourceCurrent(RunContext& run, CircuitState& s) {
  s.i1_0 = initialSourceCurrent(s);
  run.writeText("i1(0)=");
  run.writeReal(s.i1_0, 9, 4);
  run.writeLineEnd();
}

}  // namespace toe
