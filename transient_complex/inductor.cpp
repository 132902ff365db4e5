#include "transient_complex/inductor.h"

#include "circuit/initial_values.h"
#include "report/program_unit.h"
#include "report/text_output.h"
#include "transient_complex/phase_equation.h"

namespace toe {

void reportInductorComplexRoots(CircuitState& s) {
  enterUnit(Unit::InductorComplex);
  writeText("--------Расчёт U и I на индуктивности--------");
  writeLineEnd();

  reportInitialValuesAb(s);

  // (ul(0) - ulpr(0)) / (-i3pr(0)) = -L*b + L*wfree*ctg(fi); a zero source stops the run
  // at this division, before the equation is printed.
  s.i3pr_0 = s.I3pr.mag * sin(s.I3pr.deg * DEG_TO_RAD);
  s.eqDamp = (-s.L) * s.b;
  s.eqCtg = s.L * s.wfree;
  s.ulpr_0 = s.L * w * s.I3pr.mag * cos(s.I3pr.deg * DEG_TO_RAD);
  s.eqLeft = (s.ul_0 - s.ulpr_0) / (-s.i3pr_0);
  writePhaseEquation(s);
  solvePhaseEquation(s, s.i3pr_0, s.fiL, s.Afree, "  A=");
  writeFreeResponseLine("i3(t)=", s.Afree, s.fiL, s.I3pr);

  // ul = L*di3/dt: the damping gives the sine term, the oscillation the cosine term.
  s.UlFreeSin = s.Afree * (-1) * s.L * s.b;
  s.UlFreeCos = s.Afree * s.L * s.wfree;
  s.UlfMag = s.L * w * s.I3pr.mag;
  addFreeTerms(s.UlFreeSin, s.UlFreeCos, s.fiL, s.UlFreeRe, s.UlFreeIm, s.UlFree);
  writeDampedLine("Ul(t)=", s.UlFree, s.UlfMag, s.I3pr.deg + 90);
}

}  // namespace toe
