/*
 * Takes one section of the report from its heading to its two printed functions. The initial
 * values come first, then the inductor's fields are gathered into one element, which the solver
 * and the writer both work from.
 */
#include "transient_real/inductor.h"

#include "report/run_context.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_real/aperiodic_scheme.h"

namespace toe {

void reportInductorRealRoots(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::InductorReal);
  run.writeText("--------Расчёт U и I на индуктивности--------");
  run.writeLineEnd();

  // Must precede the element below, which takes ul(0) from the state.
  reportInitialValuesAb(run, s);

  // The inductor current from i3(0) = 0 and L*di3/dt(0) = ul(0).
  const AperiodicElement inductor{.element = s.L,
                                  .forced = s.I3pr,
                                  .derivativeAtZero = s.ul_0,
                                  .forcedAtZero = s.i3pr_0,
                                  .P1E = s.P1L,
                                  .P2E = s.P2L,
                                  .forcedDerivativeAtZero = s.ulpr_0,
                                  .A2 = s.A2L,
                                  .A1 = s.A1L};
  // Finds the constants before the next call prints the functions built from them.
  solveAperiodicConstants(run, s, inductor);
  writeAperiodicFunctions(run, inductor, "i3(t)=", "ul(t)=");
}

}  // namespace toe
