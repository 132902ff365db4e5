#include "solution/steady_state.h"

#include <string_view>

#include "report/run_context.h"
#include "solution/phasor_text.h"
#include "solution/program_unit.h"

namespace toe {
namespace {

void writePhasorLine(RunContext& run, std::string_view label, const Phasor& x) {
  run.writeText(label);
  writePhasor(run, x, 8, 3);
  run.writeLineEnd();
}

}  // namespace

void computeSteadyState(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::SteadyState);
  // Section a-b: R2 * jwL / (R2 + jwL). R2 = 0 stops at the polar conversion of R2 + jwL.
  s.R2wL = s.R2 * w * s.L;
  s.Z2LRe = s.R2;
  s.Z2LIm = s.L * w;
  toPolar(s.Z2L, s.Z2LRe, s.Z2LIm);
  s.Zab.mag = s.R2wL / s.Z2L.mag;
  s.Zab.deg = 90 - s.Z2L.deg;
  writePhasorLine(run, "Сопротивление участка a-b Zab=", s.Zab);

  // The whole loop: R1 - jXc + Zab.
  s.ZabRe = phasorRe(s.Zab);
  s.ZabIm = phasorIm(s.Zab);
  s.Xc = 1 / (s.C * w);
  s.ZvxRe = s.R1 + s.ZabRe;
  s.ZvxIm = s.ZabIm - s.Xc;
  toPolar(s.Zvx, s.ZvxRe, s.ZvxIm);
  writePhasorLine(run, "Входное сопротивление Zvx=", s.Zvx);

  // I1 = E / Zvx.
  s.I1pr.mag = s.A / s.Zvx.mag;
  s.I1pr.deg = s.B - s.Zvx.deg;
  run.writeText("--------Рассчёт принужденных значений--------");
  run.writeLineEnd();
  writePhasorLine(run, "I1pr=", s.I1pr);

  // The capacitor voltage lags its current by 90 degrees.
  s.Ucpr.mag = s.I1pr.mag / (s.C * w);
  s.Ucpr.deg = s.I1pr.deg - 90;
  writePhasorLine(run, "Ucpr=", s.Ucpr);

  s.Ulpr.mag = s.I1pr.mag * s.Zab.mag;
  s.Ulpr.deg = s.I1pr.deg + s.Zab.deg;
  writePhasorLine(run, "Ulpr=", s.Ulpr);

  // The current in R2 is in phase with the voltage of section a-b.
  s.I2pr.mag = s.Ulpr.mag / s.R2;
  s.I2pr.deg = s.Ulpr.deg;
  writePhasorLine(run, "I2pr=", s.I2pr);

  // The current in L lags that voltage by 90 degrees.
  s.I3pr.mag = s.Ulpr.mag / (s.L * w);
  s.I3pr.deg = s.Ulpr.deg - 90;
  writePhasorLine(run, "I3pr=", s.I3pr);
}

}  // namespace toe
