#include "numbers/extended.h"

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/run_stop.h"
#include "numbers/trigonometry.h"

namespace toe {
namespace {

// Operands are always finite (a fault never lets a value through), so a NaN result is an
// invalid operation and an infinite one an overflow of the extended range.
Ext checked(Ext result) {
  if (result.isNaN()) runtimeStop(StopCode::InvalidOperation);
  if (result.isInfinity()) runtimeStop(StopCode::Overflow);
  return result;
}

}  // namespace

Ext operator+(Ext a, Ext b) {
  countStep();
  return checked(extended::add(a, b));
}

Ext operator-(Ext a, Ext b) {
  countStep();
  return checked(extended::subtract(a, b));
}

Ext operator*(Ext a, Ext b) {
  countStep();
  return checked(extended::multiply(a, b));
}

Ext operator/(Ext a, Ext b) {
  countStep();
  if (b.isZero()) runtimeStop(a.isZero() ? StopCode::InvalidOperation : StopCode::DivisionByZero);
  return checked(extended::divide(a, b));
}

Ext operator-(Ext a) {
  countStep();
  return extended::negate(a);
}

Ext sqrt(Ext x) {
  countStep();
  return checked(extended::squareRoot(x));
}

Ext sin(Ext radians) {
  countStep();
  return checked(sinExtended(radians));
}

Ext cos(Ext radians) {
  countStep();
  return checked(cosExtended(radians));
}

Ext atan(Ext x) {
  countStep();
  return checked(atanExtended(x));
}

Ext abs(Ext x) {
  countStep();
  return extended::magnitude(x);
}

}  // namespace toe
