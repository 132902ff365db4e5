/*
 * Prints the capacitor's section for complex roots: a heading, i1(0), then the oscillating scheme
 * shared with the inductor, which works on references into s, so its results stay there.
 */
#include "transient_complex/capacitor.h"

#include "report/text_output.h"
#include "solution/initial_values.h"
#include "solution/program_unit.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportCapacitorComplexRoots(CircuitState& s) {
  enterUnit(Unit::CapacitorComplex);
  writeText("--------Расчёт U и I на ёмкости--------");
  writeLineEnd();

  // Sets s.i1_0, which the scheme below reads as y(0).
  reportInitialSourceCurrent(s);

  // i1 = C*duc/dt; its forced part comes from Ucpr, not from I1pr.
  reportOscillatingElement(s,
                           {s.C, s.Ucpr, s.i1_0, s.ucpr_0, s.i1pr_0, s.fiC, s.Bfree, s.I1FreeSin,
                            s.I1FreeCos, s.I1fMag, s.I1FreeRe, s.I1FreeIm, s.I1Free},
                           "  B=", "Uc(t)=", "I1(t)=");
}

}  // namespace toe
