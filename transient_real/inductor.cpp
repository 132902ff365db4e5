/*
 * Prints the inductor's section for real roots by binding the inductor's fields of the circuit
 * state to the shared aperiodic scheme, which reads and fills them in place.
 */
#include "transient_real/inductor.h"

#include "report/text_output.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_real/aperiodic_scheme.h"

namespace toe {

void reportInductorRealRoots(CircuitState& s) {
  enterUnit(Unit::InductorReal);
  writeText("--------Расчёт U и I на индуктивности--------");
  writeLineEnd();

  reportInitialValuesAb(s);

  // The inductor current from i3(0) = 0 and L*di3/dt(0) = ul(0).
  const AperiodicElement inductor{s.L,   s.I3pr,   s.ul_0, s.i3pr_0, s.P1L,
                                  s.P2L, s.ulpr_0, s.A2L,  s.A1L};
  solveAperiodicConstants(s, inductor);
  // Reads A1L, A2L, P1L and P2L, which the call above has just stored.
  writeAperiodicFunctions(inductor, "i3(t)=", "ul(t)=");
}

}  // namespace toe
