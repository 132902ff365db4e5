/*
 * Reports the capacitor's part of the real-root solution. The initial source current feeds the
 * two-constant scheme, whose results are printed and then multiplied into the coefficients kept
 * for I2.
 */
#include "transient_real/capacitor.h"

#include "report/run_context.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_real/aperiodic_scheme.h"

namespace toe {

void reportCapacitorRealRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::CapacitorReal);
  run.writeText("--------Расчёт U и I на ёмкости--------");
  run.writeLineEnd();

  reportInitialSourceCurrent(run, s);

  // The capacitor voltage from uc(0) = 0 and C*duc/dt(0) = i1(0).
  const AperiodicElement capacitor{.element = s.C,
                                   .forced = s.Ucpr,
                                   .derivativeAtZero = s.i1_0,
                                   .forcedAtZero = s.ucpr_0,
                                   .P1E = s.P1C,
                                   .P2E = s.P2C,
                                   .forcedDerivativeAtZero = s.i1pr_0,
                                   .A2 = s.A2C,
                                   .A1 = s.A1C};
  // For example, P1 = -1, P2 = -3, C = 1, ucpr_0 = 2, i1pr_0 = 0 and i1_0 = 4 give A2 = (2 - 4) /
  // 2 = -1 and A1 = 1 - 2 = -1.
  solveAperiodicConstants(run, s, capacitor);
  writeAperiodicFunctions(run, capacitor, "Uc(t)=", "i1(t)=");

  // The coefficients of i1(t), rounded when stored, for the current I2.
  s.i1A1 = s.A1C * s.P1C;
  // P2C already contains C, so the product is the whole coefficient.
  s.i1A2 = s.A2C * s.P2C;
}

}  // namespace toe
