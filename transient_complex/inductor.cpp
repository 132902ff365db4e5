/*
 * Reports the inductor's part of the complex-root solution: initial values first, then the shared
 * scheme finds the free current and, from it, the voltage.
 */
#include "transient_complex/inductor.h"

#include "report/run_context.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportInductorComplexRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::InductorComplex);
  run.writeText("--------Расчёт U и I на индуктивности--------");
  run.writeLineEnd();

  reportInitialValuesAb(run, s);

  // The members are references into s, so the scheme's results land in the state although this
  // object is const.
  const OscillatingElement inductor{.element = s.L,
                                    .forced = s.I3pr,
                                    .derivativeAtZero = s.ul_0,
                                    .forcedAtZero = s.i3pr_0,
                                    .forcedDerivativeAtZero = s.ulpr_0,
                                    .fi = s.fiL,
                                    .amplitude = s.Afree,
                                    .freeSin = s.UlFreeSin,
                                    .freeCos = s.UlFreeCos,
                                    .derivativeForcedMag = s.UlfMag,
                                    .freeRe = s.UlFreeRe,
                                    .freeIm = s.UlFreeIm,
                                    .free = s.UlFree};
  // Afree takes its sign from fi: with I3pr of 2 at 30 degrees, i3pr_0 is 1, so fi of -30 degrees
  // gives Afree = 2 and +30 gives -2. The I2 section needs this Afree and fiL as a pair.
  reportOscillatingElement(run, s, inductor, "  A=", "i3(t)=", "Ul(t)=");
}

}  // namespace toe
