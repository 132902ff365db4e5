/*
 * Checks parseNumber against one table of tokens it must accept, with their values, and one of
 * tokens it must reject, with the exact error. Two separate limits are at work: the written
 * exponent has bounds of its own, and the resulting value must fit the extended format. The last
 * test takes tokens on the edge of both.
 */
#include "numbers/number_parser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/extended_values.h"

namespace toe {
namespace {

using testing::ext;

struct Accepted {
  const char* token;
  long double value;  // the compiler's own correctly rounded reading of the same decimal
};

// Exactly the list in the parser's header.
const Accepted ACCEPTED[] = {
    {"12", 12.0L},
    {"-0.5", -0.5L},
    {"+.5", 0.5L},
    {"5.", 5.0L},
    {"1e-3", 1e-3L},
    {"2.5E+02", 250.0L},
    {"1E$A", 1e10L},
    {"1e-$a", 1e-10L},
    {".", 0.0L},
    {"-.", -0.0L},
    {"007", 7.0L},
    {"1e-4998", 0.0L},
    {"0.1", 0.1L},
    {"-1.5e2", -150.0L},
    {"1e39", 1e39L},
    {"1e-40", 1e-40L},
    {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
    {"1.18973149535723176502e4932", 1.18973149535723176502e4932L},
    {"000.000e4998", 0.0L},
};

// The error tells which limit was hit: 1e4998 has a permitted exponent but too large a value,
// while 1e5000 already fails on the exponent.
struct Rejected {
  const char* token;
  NumberError error;
};

const Rejected REJECTED[] = {
    {"1,5", NumberError::Syntax},
    {"12abc", NumberError::Syntax},
    {"1.2.3", NumberError::Syntax},
    {"-", NumberError::Syntax},
    {"+", NumberError::Syntax},
    {"1e", NumberError::Syntax},
    {"1e+", NumberError::Syntax},
    {"1E$", NumberError::Syntax},
    {"1E$G", NumberError::Syntax},
    {"e5", NumberError::Syntax},
    {"", NumberError::Syntax},
    {"--1", NumberError::Syntax},
    {"1e5000", NumberError::ExponentOutOfBounds},
    {"1e-4999", NumberError::ExponentOutOfBounds},
    {"1E$1387", NumberError::ExponentOutOfBounds},  // 4999 in hexadecimal
    {"1e99999999999999999999", NumberError::ExponentOutOfBounds},
    {"1e4933", NumberError::BeyondExtendedRange},
    {"1e4998", NumberError::BeyondExtendedRange},
};

TEST(ParseNumber, AcceptsTheListedForms) {
  for (const auto& c : ACCEPTED) {
    const ParsedNumber parsed = parseNumber(c.token);
    EXPECT_FALSE(parsed.error) << c.token;
    EXPECT_EQ(parsed.value, ext(c.value)) << c.token;
    // The sign is compared on its own so that "-." is held to negative zero, whatever equality
    // makes of the two zeros.
    EXPECT_EQ(parsed.value.negative(), std::signbit(c.value)) << c.token;
  }
}

TEST(ParseNumber, RejectsTheListedForms) {
  for (const auto& c : REJECTED) {
    EXPECT_EQ(parseNumber(c.token).error, c.error) << c.token;
  }
}

TEST(ParseNumber, ExponentBoundsAreInclusive) {
  // The range is judged by the value and not by the written exponent: 4936 exceeds the largest
  // power, but four decimals bring it back to 4932.
  EXPECT_FALSE(parseNumber("0.0001e4936").error);  // 1e4932: within bounds and range
  EXPECT_FALSE(parseNumber("1e-4998").error);
  // Hexadecimal 1386 is still within the exponent bounds, so the value is what fails; 1387 in the
  // table above fails on the exponent.
  EXPECT_EQ(parseNumber("1E$1386").error, NumberError::BeyondExtendedRange);  // 4998
}

}  // namespace
}  // namespace toe
