#include "solution/roots.h"

#include "report/text_output.h"
#include "solution/program_unit.h"

namespace toe {
namespace {

void printRealRoots(CircuitState& s, Ext firstCoefficient) {
  writeText("Корни уравнения действительные, дискреминант D=");
  writeReal(s.D, 9, 3);
  writeLineEnd();

  // A zero leading coefficient (L, C or R1 + R2 zero) stops here, before any root line.
  s.P1 = (-firstCoefficient + sqrt(s.D)) / (s.L * s.C * (s.R1 + s.R2) * 2);
  writeText("Первое действительное решение:P1=");
  writeReal(s.P1, 10, 3);
  writeLineEnd();

  s.P2 = (-firstCoefficient - sqrt(s.D)) / (s.L * s.C * (s.R1 + s.R2) * 2);
  writeText("Второе действительное решение:P2=");
  writeReal(s.P2, 10, 3);
  writeLineEnd();
}

void printComplexRoots(CircuitState& s, Ext firstCoefficient) {
  writeText("Корни уравнения комплексные, D=");
  writeReal(s.D, 12, 6);
  writeLineEnd();

  s.P1re = -firstCoefficient / (s.L * 2 * s.C * (s.R1 + s.R2));
  s.P1im = sqrt(abs(s.D)) / (s.L * 2 * s.C * (s.R1 + s.R2));
  writeText("Первое комплексное решение:P1=");
  writeReal(s.P1re, 9, 3);
  writeText("+j");
  writeReal(s.P1im, 9, 3);
  writeLineEnd();

  // The conjugate root; its imaginary part is written after "+j" with its own minus sign.
  s.P2re = -firstCoefficient / (s.L * 2 * s.C * (s.R1 + s.R2));
  s.P2im = (-sqrt(abs(s.D))) / (s.L * 2 * s.C * (s.R1 + s.R2));
  writeText("Второе комплексное решение:P2=");
  writeReal(s.P2re, 9, 3);
  writeText("+j");
  writeReal(s.P2im, 9, 3);
  writeLineEnd();

  // The free response decays as e^(-b*t) and oscillates at wfree.
  s.b = abs(s.P1re);
  s.wfree = s.P1im;
}

}  // namespace

RootKind solveCharacteristicEquation(CircuitState& s) {
  enterUnit(Unit::Roots);
  // The coefficient of p, in extended precision and never stored; it enters the
  // discriminant and every root.
  const Ext firstCoefficient = s.C * s.R1 * s.R2 + s.L;
  s.D = firstCoefficient * firstCoefficient - s.L * s.C * (s.R1 + s.R2) * 4 * s.R2;

  // The stored discriminant decides: one too small for a Real48 is zero, and real.
  if (s.D >= 0) {
    printRealRoots(s, firstCoefficient);
    return RootKind::Real;
  }
  printComplexRoots(s, firstCoefficient);
  return RootKind::Complex;
}

}  // namespace toe
