#include "numbers/extended.h"

#include <cmath>

#include "numbers/run_stop.h"
#include "numbers/trigonometry.h"

namespace toe {
namespace {

// Operands are always finite (a fault never lets a value through), so a NaN result is an
// invalid operation and an infinite one an overflow of the extended range.
Ext checked(long double result) {
  if (std::isnan(result)) runtimeStop(StopCode::InvalidOperation);
  if (std::isinf(result)) runtimeStop(StopCode::Overflow);
  return Ext(result);
}

}  // namespace

Ext operator+(Ext a, Ext b) {
  countStep();
  return checked(a.value() + b.value());
}

Ext operator-(Ext a, Ext b) {
  countStep();
  return checked(a.value() - b.value());
}

Ext operator*(Ext a, Ext b) {
  countStep();
  return checked(a.value() * b.value());
}

Ext operator/(Ext a, Ext b) {
  countStep();
  if (b.value() == 0) {
    runtimeStop(a.value() == 0 ? StopCode::InvalidOperation : StopCode::DivisionByZero);
  }
  return checked(a.value() / b.value());
}

Ext operator-(Ext a) {
  countStep();
  return Ext(-a.value());
}

Ext sqrt(Ext x) {
  countStep();
  return checked(std::sqrt(x.value()));
}

Ext sin(Ext radians) {
  countStep();
  return checked(sinExtended(radians.value()));
}

Ext cos(Ext radians) {
  countStep();
  return checked(cosExtended(radians.value()));
}

Ext atan(Ext x) {
  countStep();
  return checked(std::atan(x.value()));
}

Ext abs(Ext x) {
  countStep();
  return Ext(std::fabs(x.value()));
}

}  // namespace toe
