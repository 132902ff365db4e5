// Sine and cosine of an extended value, computed by the program itself so that every
// platform prints the same digits (the C libraries differ in the last bit). The argument is
// reduced to |r| <= pi/4 with as many digits of 2/pi as the largest extended value needs,
// and the series is summed in a pair of extended values (about 128 bits), so the result is
// the correctly rounded value except in cases rarer than one in 2^50.
#pragma once

namespace toe {

long double sinExtended(long double x);
long double cosExtended(long double x);

}  // namespace toe
