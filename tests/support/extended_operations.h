// The five operations of the working precision named by one value, so that a comparison with
// the x87 unit runs each through the same code: in software as the rounding rules give it, and
// checked, as the program's formulas use it.
#pragma once

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/extended.h"
#include "x87.h"  // beside this header

namespace toe::testing {

// The square root takes a alone.
inline Ext inSoftware(x87::Operation operation, Ext a, Ext b) {
  switch (operation) {
    case x87::Operation::Add:
      return extended::add(a, b);
    case x87::Operation::Subtract:
      return extended::subtract(a, b);
    case x87::Operation::Multiply:
      return extended::multiply(a, b);
    case x87::Operation::Divide:
      return extended::divide(a, b);
    case x87::Operation::SquareRoot:
      return extended::squareRoot(a);
  }
  return Ext(0);
}

inline Ext checked(x87::Operation operation, Ext a, Ext b) {
  switch (operation) {
    case x87::Operation::Add:
      return a + b;
    case x87::Operation::Subtract:
      return a - b;
    case x87::Operation::Multiply:
      return a * b;
    case x87::Operation::Divide:
      return a / b;
    case x87::Operation::SquareRoot:
      return sqrt(a);
  }
  return Ext(0);
}

}  // namespace toe::testing
