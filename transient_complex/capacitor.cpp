/*
 * Reports the capacitor's part of the complex-root solution. The initial source current is settled
 * first, then the state's fields are bound to the scheme shared with the inductor, which computes
 * and prints the voltage and the current.
 */
#include "transient_complex/capacitor.h"

#include "report/run_context.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportCapacitorComplexRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::CapacitorComplex);
  run.writeText("--------Расчёт U и I на ёмкости--------");
  run.writeLineEnd();

  reportInitialSourceCurrent(run, s);

  // i1 = C*duc/dt; its forced part comes from Ucpr, not from I1pr.
  const OscillatingElement capacitor{.element = s.C,
                                     .forced = s.Ucpr,
                                     .derivativeAtZero = s.i1_0,
                                     .forcedAtZero = s.ucpr_0,
                                     .forcedDerivativeAtZero = s.i1pr_0,
                                     .fi = s.fiC,
                                     .amplitude = s.Bfree,
                                     .freeSin = s.I1FreeSin,
                                     .freeCos = s.I1FreeCos,
                                     .derivativeForcedMag = s.I1fMag,
                                     .freeRe = s.I1FreeRe,
                                     .freeIm = s.I1FreeIm,
                                     .free = s.I1Free};
  // Must follow the call that sets i1(0), which the scheme reads through s.i1_0. This overwrites
  // eqLeft, eqDamp and eqCtg in the state. I1FreeRe and I1FreeIm have to stay untouched
  // afterwards, because the I2 section subtracts the free inductor current from them.
  reportOscillatingElement(run, s, capacitor, "  B=", "Uc(t)=", "I1(t)=");
}

}  // namespace toe
