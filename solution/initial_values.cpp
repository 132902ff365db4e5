#include "solution/initial_values.h"

#include "report/text_output.h"

namespace toe {
namespace {

// A*sin(B) / (R1 + R2): the expression of both i2(0) and i1(0).
Ext initialSourceCurrent(const CircuitState& s) {
  return (s.A * sin(s.B * DEG_TO_RAD)) / (s.R1 + s.R2);
}

// R2 * i2(0), from the stored i2(0).
Ext initialVoltageAb(const CircuitState& s) { return s.i2_0 * s.R2; }

}  // namespace

void reportInitialValuesAb(CircuitState& s) {
  s.i2_0 = initialSourceCurrent(s);
  writeText("i2(0)=");
  writeReal(s.i2_0, 9, 4);
  writeLineEnd();
  s.ul_0 = initialVoltageAb(s);
  writeText("ul(0)=");
  writeReal(s.ul_0, 8, 3);
  writeLineEnd();
}

void reportInitialSourceCurrent(CircuitState& s) {
  s.i1_0 = initialSourceCurrent(s);
  writeText("i1(0)=");
  writeReal(s.i1_0, 9, 4);
  writeLineEnd();
}

}  // namespace toe
