#include "solution/steady_state.h"

#include <string_view>

#include "report/text_output.h"
#include "solution/phasor_text.h"
#include "solution/program_unit.h"

namespace toe {
namespace {

void writePhasorLine(std::string_view label, const Phasor& x) {
  writeText(label);
  writePhasor(x, 8, 3);
  writeLineEnd();
}

}  // namespace

void computeSteadyState(CircuitState& s) {
  enterUnit(Unit::SteadyState);
  // Section a-b: R2 * jwL / (R2 + jwL). R2 = 0 stops at the polar conversion of R2 + jwL.
  s.R2wL = s.R2 * w * s.L;
  s.Z2LRe = s.R2;
  s.Z2LIm = s.L * w;
  toPolar(s.Z2L, s.Z2LRe, s.Z2LIm);
  s.Zab.mag = s.R2wL / s.Z2L.mag;
  s.Zab.deg = 90 - s.Z2L.deg;
  writePhasorLine("Сопротивление участка a-b Zab=", s.Zab);

  // The whole loop: R1 - jXc + Zab.
  s.ZabRe = phasorRe(s.Zab);
  s.ZabIm = phasorIm(s.Zab);
  s.Xc = 1 / (s.C * w);
  s.ZvxRe = s.R1 + s.ZabRe;
  s.ZvxIm = s.ZabIm - s.Xc;
  toPolar(s.Zvx, s.ZvxRe, s.ZvxIm);
  writePhasorLine("Входное сопротивление Zvx=", s.Zvx);

  // I1 = E / Zvx.
  s.I1pr.mag = s.A / s.Zvx.mag;
  s.I1pr.deg = s.B - s.Zvx.deg;
  writeText("--------Рассчёт принужденных значений--------");
  writeLineEnd();
  writePhasorLine("I1pr=", s.I1pr);

  // The capacitor voltage lags its current by 90 degrees.
  s.Ucpr.mag = s.I1pr.mag / (s.C * w);
  s.Ucpr.deg = s.I1pr.deg - 90;
  writePhasorLine("Ucpr=", s.Ucpr);

  s.Ulpr.mag = s.I1pr.mag * s.Zab.mag;
  s.Ulpr.deg = s.I1pr.deg + s.Zab.deg;
  writePhasorLine("Ulpr=", s.Ulpr);

  // The current in R2 is in phase with the voltage of section a-b.
  s.I2pr.mag = s.Ulpr.mag / s.R2;
  s.I2pr.deg = s.Ulpr.deg;
  writePhasorLine("I2pr=", s.I2pr);

  // The current in L lags that voltage by 90 degrees.
  s.I3pr.mag = s.Ulpr.mag / (s.L * w);
  s.I3pr.deg = s.Ulpr.deg - 90;
  writePhasorLine("I3pr=", s.I3pr);
}

}  // namespace toe
