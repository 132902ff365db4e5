#include "transient_real/capacitor.h"

#include "circuit/initial_values.h"
#include "report/program_unit.h"
#include "report/text_output.h"
#include "transient_real/aperiodic_line.h"

namespace toe {

void reportCapacitorRealRoots(CircuitState& s) {
  enterUnit(Unit::CapacitorReal);
  writeText("--------Расчёт U и I на ёмкости--------");
  writeLineEnd();

  reportInitialSourceCurrent(s);

  // The forced voltage and current of C at t = 0.
  s.ucpr_0 = s.Ucpr.mag * sin(s.Ucpr.deg * DEG_TO_RAD);
  s.P1C = s.P1 * s.C;
  s.P2C = s.P2 * s.C;
  s.i1pr_0 = s.C * w * s.Ucpr.mag * cos(s.Ucpr.deg * DEG_TO_RAD);
  // A1 + A2 + ucpr(0) = 0 and P1C*A1 + P2C*A2 + i1pr(0) = i1(0).
  s.A2C = (-s.ucpr_0 * s.P1C + s.i1pr_0 - s.i1_0) / (-s.P2C + s.P1C);
  s.A1C = -s.A2C - s.ucpr_0;
  writeText("A1=");
  writeReal(s.A1C, 9, 3);
  writeLineEnd();
  writeText("A2=");
  writeReal(s.A2C, 9, 3);
  writeLineEnd();

  writeAperiodicLine("Uc(t)=", s.A1C, s.A2C, s.Ucpr.mag, s.Ucpr.deg);
  // i1 = C*duc/dt, printed from the unrounded products.
  writeAperiodicLine("i1(t)=", s.P1C * s.A1C, s.P2C * s.A2C, s.Ucpr.mag * s.C * w,
                     s.Ucpr.deg + 90);

  // The same coefficients, rounded when stored, for the current I2.
  s.i1A1 = s.A1C * s.P1C;
  s.i1A2 = s.A2C * s.P2C;
}

}  // namespace toe
