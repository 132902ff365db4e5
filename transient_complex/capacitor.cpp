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
  reportOscillatingElement(run, s,
                           {s.C, s.Ucpr, s.i1_0, s.ucpr_0, s.i1pr_0, s.fiC, s.Bfree, s.I1FreeSin,
                            s.I1FreeCos, s.I1fMag, s.I1FreeRe, s.I1FreeIm, s.I1Free},
                           "  B=", "Uc(t)=", "I1(t)=");
}

}  // namespace toe
