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

  reportOscillatingElement(run, s,
                           {s.L, s.I3pr, s.ul_0, s.i3pr_0, s.ulpr_0, s.fiL, s.Afree, s.UlFreeSin,
                            s.UlFreeCos, s.UlfMag, s.UlFreeRe, s.UlFreeIm, s.UlFree},
                           "  A=", "i3(t)=", "Ul(t)=");
}

}  // namespace toe
