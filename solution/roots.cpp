#include "solution/roots.h"

#include "report/run_context.h"
#include "solution/program_unit.h"

namespace toe {
namespace {

void printRealRoots(RunContext& run, CircuitState& s, Ext firstCoefficient) {
  run.writeText("Корни уравнения действительные, дискреминант D=");
  run.writeReal(s.D, 9, 3);
  run.writeLineEnd();

  // A zero leading coefficient (L, C or R1 + R2 zero) stops here, before any root line.
  s.P1 = (-firstCoefficient + sqrt(s.D)) / (s.L * s.C * (s.R1 + s.R2) * 2);
  run.writeText("Первое действительное решение:P1=");
  run.writeReal(s.P1, 10, 3);
  run.writeLineEnd();

  s.P2 = (-firstCoefficient - sqrt(s.D)) / (s.L * s.C * (s.R1 + s.R2) * 2);
  run.writeText("Второе действительное решение:P2=");
  run.writeReal(s.P2, 10, 3);
  run.writeLineEnd();
}

void printComplexRoots(RunContext& run, CircuitState& s, Ext firstCoefficient) {
  run.writeText("Корни уравнения комплексные, D=");
  run.writeReal(s.D, 12, 6);
  run.writeLineEnd();

  s.P1re = -firstCoefficient / (s.L * 2 * s.C * (s.R1 + s.R2));
  s.P1im = sqrt(abs(s.D)) / (s.L * 2 * s.C * (s.R1 + s.R2));
  run.writeText("Первое комплексное решение:P1=");
  run.writeReal(s.P1re, 9, 3);
  run.writeText("+j");
  run.writeReal(s.P1im, 9, 3);
  run.writeLineEnd();

  // The conjugate root; its imaginary part is written after "+j" with its own minus sign.
  s.P2re = -firstCoefficient / (s.L * 2 * s.C * (s.R1 + s.R2));
  s.P2im = (-sqrt(abs(s.D))) / (s.L * 2 * s.C * (s.R1 + s.R2));
  run.writeText("Второе комплексное решение:P2=");
  run.writeReal(s.P2re, 9, 3);
  run.writeText("+j");
  run.writeReal(s.P2im, 9, 3);
  run.writeLineEnd();

  // The free response decays as e^(-b*t) and oscillates at wfree.
  s.b = abs(s.P1re);
  s.wfree = s.P1im;
}

}  // namespace

RootKind solveCharacteristicEquation(RunContext& run, CircuitState& s) {
  enterUnit(run, Unit::Roots);
  // The coefficient of p, in extended precision and never stored; it enters the
  // discriminant and every root.
  const Ext firstCoefficient = s.C * s.R1 * s.R2 + s.L;
  s.D = firstCoefficient * firstCoefficient - s.L * s.C * (s.R1 + s.R2) * 4 * s.R2;

  // The stored discriminant decides: one too small for a Real48 is zero, and real.
  if (s.D >= 0) {
    printRealRoots(run, s, firstCoefficient);
    return RootKind::Real;
  }
  printComplexRoots(run, s, firstCoefficient);
  return RootKind::Complex;
}

}  // namespace toe
