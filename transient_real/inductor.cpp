#include "transient_real/inductor.h"

#include "circuit/initial_values.h"
#include "report/program_unit.h"
#include "report/text_output.h"
#include "transient_real/aperiodic_line.h"

namespace toe {

void reportInductorRealRoots(CircuitState& s) {
  enterUnit(Unit::InductorReal);
  writeText("--------Расчёт U и I на индуктивности--------");
  writeLineEnd();

  reportInitialValuesAb(s);

  // The forced current and voltage of L at t = 0.
  s.i3pr_0 = s.I3pr.mag * sin(s.I3pr.deg * DEG_TO_RAD);
  s.P1L = s.P1 * s.L;
  s.P2L = s.P2 * s.L;
  s.ulpr_0 = s.L * w * s.I3pr.mag * cos(s.I3pr.deg * DEG_TO_RAD);
  // A1 + A2 + i3pr(0) = 0 and P1L*A1 + P2L*A2 + ulpr(0) = ul(0). With equal roots the
  // denominator is zero: there is no separate formula for a double root.
  s.A2L = (-s.i3pr_0 * s.P1L + s.ulpr_0 - s.ul_0) / (-s.P2L + s.P1L);
  s.A1L = -s.A2L - s.i3pr_0;
  writeText("A1=");
  writeReal(s.A1L, 9, 3);
  writeLineEnd();
  writeText("A2=");
  writeReal(s.A2L, 9, 3);
  writeLineEnd();

  writeAperiodicLine("i3(t)=", s.A1L, s.A2L, s.I3pr.mag, s.I3pr.deg);
  // ul = L*di3/dt: each exponential gains its root, the sinusoid w*L and 90 degrees. These
  // products are printed unrounded, so a negative root times a zero constant shows "-0.000".
  writeAperiodicLine("ul(t)=", s.P1L * s.A1L, s.P2L * s.A2L, s.I3pr.mag * s.L * w,
                     s.I3pr.deg + 90);
}

}  // namespace toe
