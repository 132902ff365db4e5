// The few functions of doubles that the samples, the scales and the number texts need, built on
// IEEE double addition, subtraction, multiplication and division alone (and the fields of a
// double), so that every machine and compiler gives the same bits: the table written on one
// system is the table written on any other.
#pragma once

namespace toe {

// e^x within 1 ulp. Beyond about 709.78 it is +infinity; below the normals the result
// goes down through the denormals to 0.
double exponential(double x);

// sin x within 1 ulp. Arguments below 8e6 in magnitude are reduced by pi/2 in four parts of
// a 143-bit pi/2, which is exact enough for each of them; larger ones by the extended sine,
// whose reduction is exact for every double.
double sine(double x);

// The whole number at or above x (a zero result keeps the sign of x).
double wholeAtOrAbove(double x);

// x to the nearest whole number, halves away from zero.
double nearestWhole(double x);
// The same as an integer, for |x| < 2^63.
long long nearestInteger(double x);

// x - n*m for the whole n that leaves the sign of x and a magnitude below m: exact, as every
// such remainder of two doubles is a double. m > 0 and finite.
double remainderOf(double x, double m);

// 10^n, the double nearest to it for |n| <= 22; beyond, within |n| ulps.
double powerOfTen(int n);

}  // namespace toe
