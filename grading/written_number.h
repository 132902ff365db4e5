// A number as a student writes it by hand: a sign, digits, a decimal point or comma, perhaps a
// power of ten. What the digits say is kept beside the value, because a written number claims
// no more than its last digit: 9.17 means "9.17, give or take the rounding of the next digit".
//
//   "9.17" -> 9.17 +- 0.005      "0,004" -> 0.004 +- 0.00005 (one significant digit is read
//   "4.1e-3", "4,1E-3", "4.1*10^-3", "4.1·10^(-3)" -> 0.0041 +- 0.00005      as two)
//   "2100" -> 2100 +- 50 (the trailing zeros of a whole number are no digits of it)
//   "10" -> 10 +- 0.5            "0" -> 0 +- 0.5           an angle "104" -> 104 +- 0.5
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numbers/extended.h"

namespace toe {

struct WrittenNumber {
  std::string text;  // as written, decimal comma and power of ten all, its sign in front
  bool negative = false;
  std::string digits;  // every digit before the power of ten, without the point: "0917"
  int decimals = 0;    // digits after the point or comma
  int exponent = 0;    // the power of ten written after the digits: -3 for 4.1e-3
};

// The number at the start of `text`: [+|-]digits[(.|,)digits], or [+|-](.|,)digits, then
// perhaps a power of ten, "e" or "E" and a whole number, or "*" and "10^" and a whole number
// (in brackets or not); nothing when the text does not start with one. `length` receives how
// much of it was read. A "·" or "×" is taken for "*", a typographic minus for "-", before.
std::optional<WrittenNumber> readWrittenNumber(std::string_view text, std::size_t& length);

// The value, to the nearest extended value; nothing when it lies beyond the extended range.
std::optional<Ext> valueOf(const WrittenNumber& number);

// What the digits of a number claim, and of an angle in degrees: every digit an angle is
// written with counts, whole degrees are degrees.
enum class WrittenAs { Quantity, Angle };

// Half a unit of the last digit that the number claims: for a quantity its trailing zeros
// before the point are no digits of it, and a number of one significant digit is read to two,
// since a single digit is a guess rather than a result; for an angle, the last digit written.
Ext roundingOfDigits(const WrittenNumber& number, WrittenAs as);

// The power of ten of the last digit written: -2 for 9.17, 2 for 2100, -4 for 4.1e-3.
int lastWrittenPower(const WrittenNumber& number);

// A number to `significant` significant digits, with the decimal sign `decimalSign`: fixed
// point from 10^-7 to below 10^15, else "1,23457E-12".
std::string significantDigits(Ext x, int significant, char decimalSign);

}  // namespace toe
