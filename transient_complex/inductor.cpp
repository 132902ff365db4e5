/*
 * Prints the inductor's section for complex roots, handing the shared scheme references to the
 * inductor's own fields of the circuit state, which is where the results land.
 */
#include "transient_complex/inductor.h"

#include "report/text_output.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportInductorComplexRoots(CircuitState& s) {
  enterUnit(Unit::InductorComplex);
  writeText("--------Расчёт U и I на индуктивности--------");
  writeLineEnd();

  // Comes first because the scheme takes ul(0) from s.ul_0.
  reportInitialValuesAb(s);

  reportOscillatingElement(s,
                           {s.L, s.I3pr, s.ul_0, s.i3pr_0, s.ulpr_0, s.fiL, s.Afree, s.UlFreeSin,
                            s.UlFreeCos, s.UlfMag, s.UlFreeRe, s.UlFreeIm, s.UlFree},
                           "  A=", "i3(t)=", "Ul(t)=");
}

}  // namespace toe
