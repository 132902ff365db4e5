#include "transient_complex/capacitor.h"

#include "circuit/initial_values.h"
#include "report/program_unit.h"
#include "report/text_output.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportCapacitorComplexRoots(CircuitState& s) {
  enterUnit(Unit::CapacitorComplex);
  writeText("--------Расчёт U и I на ёмкости--------");
  writeLineEnd();

  reportInitialSourceCurrent(s);

  // (i1(0) - i1pr(0)) / (-ucpr(0)) = -C*b + C*wfree*ctg(fi).
  s.ucpr_0 = s.Ucpr.mag * sin(s.Ucpr.deg * DEG_TO_RAD);
  s.eqDamp = (-s.C) * s.b;
  s.eqCtg = s.C * s.wfree;
  s.i1pr_0 = s.C * w * s.Ucpr.mag * cos(s.Ucpr.deg * DEG_TO_RAD);
  s.eqLeft = (s.i1_0 - s.i1pr_0) / (-s.ucpr_0);
  writePhaseEquation(s);
  solvePhaseEquation(s, s.ucpr_0, s.fiC, s.Bfree, "  B=");
  writeFreeResponseLine("Uc(t)=", s.Bfree, s.fiC, s.Ucpr);

  // i1 = C*duc/dt; its forced part comes from Ucpr, not from I1pr.
  s.I1FreeSin = s.Bfree * (-1) * s.C * s.b;
  s.I1FreeCos = s.Bfree * s.C * s.wfree;
  s.I1fMag = s.C * w * s.Ucpr.mag;
  addFreeTerms(s.I1FreeSin, s.I1FreeCos, s.fiC, s.I1FreeRe, s.I1FreeIm, s.I1Free);
  writeDampedLine("I1(t)=", s.I1Free, s.I1fMag, s.Ucpr.deg + 90);
}

}  // namespace toe
