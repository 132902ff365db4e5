// A number as the report printed it, for a check or a key to read the values behind the digits.
#pragma once

#include "numbers/extended.h"

namespace toe {

// Its value before rounding, and the decimals shown.
struct PrintedNumber {
  Ext value;
  int decimals;
};

}  // namespace toe
