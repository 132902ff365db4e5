// Sine, cosine and arctangent of an extended value, computed by the program itself so that
// every platform prints the same digits (the C libraries and the x87 unit differ in the last
// bit). The argument of sine and cosine is reduced to |r| <= pi/4 with as many digits of 2/pi
// as the largest extended value needs; the arctangent's, to |u| <= 1/32 by a table of
// arctangents. The series are summed in 128-bit fixed point; where that value lies too near the
// half-way point between two extended values to round safely (Ziv's test), a second step with
// 320 bits decides, so every result is the correctly rounded value. None of them counts a step
// or stops the run: a NaN or an infinite argument gives what the hardware would give.
#pragma once

#include "numbers/extended.h"

namespace toe {

Ext sinExtended(Ext x);
Ext cosExtended(Ext x);
Ext atanExtended(Ext x);

}  // namespace toe
