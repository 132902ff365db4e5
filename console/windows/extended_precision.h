// The x87 unit's precision control on Windows. A Windows runtime may start a program with the
// x87 unit rounding every result to 53 bits, the precision of double; the report's digits are
// those of 64-bit significands, so the run sets the control before it computes anything.
#pragma once

namespace toe {

// Sets the x87 precision control to 64-bit significands, leaving the other control bits.
void useFullExtendedPrecision();
// The significand bits that x87 results are rounded to now: 24, 53 or 64.
int x87SignificandBits();

}  // namespace toe
