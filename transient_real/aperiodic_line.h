// A time function of the real-root path as the report writes it:
//   label A1*ep1t+ A2*ep2t+ M*sin(wt+ psi)
// each number as 9:3, a negative one after the plus sign and its field's spaces.
#pragma once

#include <string_view>

#include "numbers/extended.h"

namespace toe {

void writeAperiodicLine(std::string_view label, Ext first, Ext second, Ext forcedMag,
                        Ext forcedDeg);

}  // namespace toe
