#include "transient_real/aperiodic_scheme.h"

#include "report/run_context.h"

namespace toe {
namespace {

// "label" and four numbers as 9:3, a negative one after the plus sign and its field's spaces.
void writeAperiodicLine(RunContext& run, std::string_view label, Ext first, Ext second,
                        Ext forcedMag, Ext forcedDeg) {
  run.writeNumberLine(label, {{first, 9, 3, "*ep1t+"},
                              {second, 9, 3, "*ep2t+"},
                              {forcedMag, 9, 3, "*sin(wt+"},
                              {forcedDeg, 9, 3, ")"}});
}

}  // namespace

void solveAperiodicConstants(RunContext& run, const CircuitState& s, const AperiodicElement& e) {
  e.forcedAtZero = e.forced.mag * sin(e.forced.deg * DEG_TO_RAD);
  e.P1E = s.P1 * e.element;
  e.P2E = s.P2 * e.element;
  e.forcedDerivativeAtZero = e.element * w * e.forced.mag * cos(e.forced.deg * DEG_TO_RAD);
  e.A2 =
      (-e.forcedAtZero * e.P1E + e.forcedDerivativeAtZero - e.derivativeAtZero) / (-e.P2E + e.P1E);
  e.A1 = -e.A2 - e.forcedAtZero;
  run.writeNumberLine("A1=", {{e.A1, 9, 3, ""}});
  run.writeNumberLine("A2=", {{e.A2, 9, 3, ""}});
}

void writeAperiodicFunctions(RunContext& run, const AperiodicElement& e, std::string_view label,
                             std::string_view derivativeLabel) {
  writeAperiodicLine(run, label, e.A1, e.A2, e.forced.mag, e.forced.deg);
  // The derivative: each exponential gains its root, the sinusoid E*w and 90 degrees.
  writeAperiodicLine(run, derivativeLabel, e.P1E * e.A1, e.P2E * e.A2, e.forced.mag * e.element * w,
                     e.forced.deg + 90);
}

}  // namespace toe
