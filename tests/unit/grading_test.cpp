// The check of a solution and the answer key, inside the program: what a written number
// claims, the reading of an answer file and of a table of variants, the edges of the
// tolerance, and whole answer files judged against the runs of the report's two examples. The
// expectations are the report's printed numbers (tests/whole_run/transcripts/*_example.screen)
// and the circuit's physics, not the program's formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grading/answer_file.h"
#include "grading/answer_key.h"
#include "grading/check_text.h"
#include "grading/counted_noun.h"
#include "grading/printed_values.h"
#include "grading/report_file_name.h"
#include "grading/solution_check.h"
#include "grading/text_encoding_guess.h"
#include "grading/text_of_file.h"
#include "grading/tolerance.h"
#include "grading/variant_table.h"
#include "numbers/number_parser.h"
#include "tests/support/check_lines.h"
#include "tests/support/file_text.h"

namespace toe {
namespace {

using testing::utf16Bytes;

// The outcome of the parse is not looked at, so the text must be a valid number: a mistyped
// expectation would be compared as whatever value came back. Expected values are given as decimal
// text and not as C++ literals because a literal such as 0.005 would first be rounded to a
// double's 53 bits, and the exact comparisons with Ext below would then fail.
Ext number(const char* text) { return parseNumber(text).value; }

// Reads the number at the start of the text and hands back a default one when there is none, so
// that the calling test goes on to its other cases after the recorded failure. The length consumed
// is dropped here; a caller that needs the whole text to be read compares the result's text with
// it.
WrittenNumber written(const char* text) {
  std::size_t length = 0;
  std::optional<WrittenNumber> number = readWrittenNumber(text, length);
  EXPECT_TRUE(number.has_value()) << text;
  // value_or and not a dereference: EXPECT_TRUE above records a failure without leaving the
  // function, so an empty optional can still get here.
  return number.value_or(WrittenNumber{});
}

// Checks the half unit that a number claims by the way it is written. In 9.17 the last digit
// stands for 0.01, so the claim is 0.005. In -2100 the zeros are not counted, the last digit is
// the 1 of the hundreds, and the claim is 50. A power of ten scales the claim with the number:
// 2.5e+2 has its last digit worth 0.1 * 100 = 10 and claims 5.
TEST(WrittenNumber, ClaimsHalfAUnitOfItsLastSignificantDigit) {
  const struct {
    const char* reason;
    const char* text;
    const char* value;
    const char* asQuantity;  // the half unit its digits claim
    // An angle follows two other rules: the zeros of a whole number count as digits, so 110 claims
    // 0.5 and not 5, and a single significant digit is not read as two, so 0.004 claims 0.0005
    // where a quantity claims 0.00005. A written power of ten still scales it: 2.5e+2 claims 5
    // either way.
    const char* asAngle;
  } cases[] = {
      {"three significant digits", "9.17", "9.17", "0.005", "0.005"},
      {"a decimal comma", "0,917", "0.917", "0.0005", "0.0005"},
      {"leading zeros are no digits", "0.0041", "0.0041", "0.00005", "0.00005"},
      {"one significant digit is read as two", "0.004", "0.004", "0.00005", "0.0005"},
      {"one digit of a whole number too: 10 for 9.172 is no 10 +- 5", "10", "10", "0.5", "0.5"},
      {"trailing zeros of a whole number are no digits", "-2100", "-2100", "50", "0.5"},
      {"zeros after the point are digits", "25.000", "25", "0.0005", "0.0005"},
      {"a zero claims its last digit", "0", "0", "0.5", "0.5"},
      {"a zero with decimals", "-0.000", "0", "0.0005", "0.0005"},
      {"a power of ten", "4.1e-3", "0.0041", "0.00005", "0.00005"},
      {"a power of ten with a comma and a capital E", "4,1E-3", "0.0041", "0.00005", "0.00005"},
      {"a power of ten written out", "4.1*10^-3", "0.0041", "0.00005", "0.00005"},
      {"a power of ten in brackets, spaces around the sign", "4.1 * 10^(-3)", "0.0041", "0.00005",
       "0.00005"},
      {"a positive power of ten", "2.5e+2", "250", "5", "5"},
      {"whole degrees of an angle are degrees", "104", "104", "0.5", "0.5"},
      {"an angle of 110 degrees is no 110 +- 5", "110", "110", "5", "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const WrittenNumber n = written(c.text);
    // The text kept has to be the entire input, which shows that nothing was left behind, for
    // instance the bracketed power in "4.1 * 10^(-3)".
    EXPECT_EQ(n.text, c.text);
    // An ASSERT because the next line dereferences the optional. It ends the test, so the cases
    // after a failing one are not judged in that run.
    ASSERT_TRUE(valueOf(n).has_value());
    EXPECT_EQ(*valueOf(n), number(c.value));
    EXPECT_EQ(roundingOfDigits(n, WrittenAs::Quantity), number(c.asQuantity));
    EXPECT_EQ(roundingOfDigits(n, WrittenAs::Angle), number(c.asAngle));
  }
  // "ep1t" after a coefficient is no power of ten, nor "ej" before an angle.
  for (const char* text : {"1.284ep2t", "9.17ej31.7", "3.443e-bt", "2.5e"}) {
    // The reader reports through this argument how many bytes it took. For "3.443e-bt" that must
    // be 5, the coefficient alone.
    std::size_t length = 0;
    const std::optional<WrittenNumber> n = readWrittenNumber(text, length);
    ASSERT_TRUE(n.has_value()) << text;
    EXPECT_EQ(n->exponent, 0) << text;
    // The first character left over must be the e itself. Had the reader taken the e and then
    // found no exponent, the remainder would start later and whoever reads the exponential next
    // would miss its beginning. With the input used up, substr gives an empty text and the
    // comparison fails as well.
    EXPECT_EQ(std::string_view(text).substr(length, 1), "e") << text;
  }
}

TEST(AnswerFile, ReadsNamesAndNumbersAndNamesTheLinesItCannotRead) {
  // Some literals are cut in two after a hex escape because \x takes as many hexadecimal digits as
  // follow it: "\x92" directly followed by 3.443 would be read as one escape, \x923. Joining the
  // pieces breaks the text. The endings \r\n and \n are mixed, and both must be accepted in the
  // same file.
  const AnswerFile file = readAnswerFile(
      "\xEF\xBB\xBF# a comment line\r\n"
      "D = 0,004   # the discriminant\r\n"
      "\r\n"
      "I1pr = 9.17*ej31.7\n"
      "Zvx 10.902 -1.716\n"
      "P1 = -90.909+j287.48\n"
      "P2 = -90.909 - j 287.48\n"
      "P2 = -90.909+j -287.48\n"
      "i3(t) = -3.443*ep1t + 1.284*ep2t + 8.751*sin(wt+14.284)\n"
      "Ul(t) = 133.864*e(-bt)*sin(wt+-47.36)+155.596*sin(wt+112.332)\n"
      "= 5\n"
      "A1L = minus three\n"
      "D = 4e-3\n"
      "ul(0) = 25 В\n"
      "\x1b]0;title\a = 5\n"
      "A1L = \xE2\x88\x92"
      "3.443\n"
      "A2L = \xE2\x80\x93"
      "1.28\n"
      "Zab = 0.899+j2.858\n"
      "Zab = 0.899 \xE2\x88\x92 2.858j\n"
      "I1pr = 9.17\xE2\x88\xA0"
      "31.7\xC2\xB0\n"
      "I1pr = 9.17*e^(j31.7)\n"
      "i3(t) = -3.443*e^(-114.92t) + 1.284*exp(-435.08*t) + 8.751*sin(314t+14.284)\n"
      "i3(t) = -4.44*e^(-90.909t)*sin(287.48t + 25.09) + 4.955 sin(wt + 22.33)\n"
      "D = 4,1\xC2\xB7"
      "10^-3\n"
      "Zab = 2.996*ej72.5 + j1\n"
      "D = 1e9999\n"
      "D = 1e101\n"
      "ul(t) = 3.957*e^(p1t) - 5.585*e^(p2*t) + 27.478*sin(wt + 104.284)\n"
      "D = 1e99999\n"
      "D = 4.1e-3000000\n"
      "D = 1e4294967296\n");
  // The values expected in the order of the lines. The same name may come back several times, as D
  // and Zab do: the reader keeps each occurrence with its own line and does not let a later one
  // replace an earlier one.
  const struct {
    int line;
    const char* name;
    // Compared as text, so the normal form of a number is fixed too: a typographic minus or an en
    // dash becomes "-", the middle dot of a power of ten becomes "*", while a decimal comma stays
    // as the student wrote it. A sign outside the number is moved into it: "- j 287.48" gives
    // "-287.48".
    std::vector<std::string> numbers;
    // Rows without a fourth entry take this default. It stands for numbers with nothing between
    // them that says polar or rectangular, as in "Zvx 10.902 -1.716", and for time functions and
    // single numbers.
    ComplexWriting writing = ComplexWriting::Unmarked;
  } values[] = {
      {2, "D", {"0,004"}},
      {4, "I1pr", {"9.17", "31.7"}, ComplexWriting::Polar},
      {5, "Zvx", {"10.902", "-1.716"}},
      {6, "P1", {"-90.909", "287.48"}, ComplexWriting::Rectangular},
      {7, "P2", {"-90.909", "-287.48"}, ComplexWriting::Rectangular},
      {8, "P2", {"-90.909", "-287.48"}, ComplexWriting::Rectangular},
      {9, "i3(t)", {"-3.443", "1.284", "8.751", "14.284"}},
      {10, "Ul(t)", {"133.864", "-47.36", "155.596", "112.332"}},
      {13, "D", {"4e-3"}},
      {14, "ul(0)", {"25"}},
      {16, "A1L", {"-3.443"}},  // a typographic minus
      {17, "A2L", {"-1.28"}},   // an en dash
      {18, "Zab", {"0.899", "2.858"}, ComplexWriting::Rectangular},
      {19, "Zab", {"0.899", "-2.858"}, ComplexWriting::Rectangular},
      {20, "I1pr", {"9.17", "31.7"}, ComplexWriting::Polar},
      {21, "I1pr", {"9.17", "31.7"}, ComplexWriting::Polar},
      // The roots and the frequency times t restate the roots: they are not the line's.
      {22, "i3(t)", {"-3.443", "1.284", "8.751", "14.284"}},
      {23, "i3(t)", {"-4.44", "25.09", "4.955", "22.33"}},
      {24, "D", {"4,1*10^-3"}},
      {28, "ul(t)", {"3.957", "-5.585", "27.478", "104.284"}},
  };
  // Must stop the test on a difference: the loop indexes the expected array by the count of the
  // values read, and one value too many would read past its end.
  ASSERT_EQ(file.values.size(), std::size(values));
  for (std::size_t i = 0; i < file.values.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(values[i].line));
    EXPECT_EQ(file.values[i].line, values[i].line);
    EXPECT_EQ(file.values[i].name, values[i].name);
    // The texts are gathered into a plain list so that one comparison covers their count, order
    // and spelling, and a failure prints both lists.
    std::vector<std::string> numbers;
    for (const WrittenNumber& n : file.values[i].numbers) numbers.push_back(n.text);
    EXPECT_EQ(numbers, values[i].numbers);
    EXPECT_EQ(file.values[i].writing, values[i].writing);
  }
  const std::vector<std::pair<int, const char*>> unread = {
      {11, "нет имени"},
      {12, "нет ни одного числа"},
      {15, "в строке управляющий символ"},  // a terminal's escape sequence, never echoed
      {25, "запишите одно из двух"},        // both polar and rectangular: not guessed
      {26, "вне пределов"},
      {27, "вне пределов"},  // far beyond any report's value
      // Exponents of any length are read whole, never cut to a number the student did not write.
      {29, "вне пределов"},
      {30, "вне пределов"},
      {31, "вне пределов"},
  };
  // The exact count also proves that lines read as values are not reported a second time here.
  ASSERT_EQ(file.unread.size(), unread.size());
  for (std::size_t i = 0; i < unread.size(); ++i) {
    EXPECT_EQ(file.unread[i].line, unread[i].first);
    // A part of the reason is enough, so its wording may change around the words named in the
    // table.
    EXPECT_NE(file.unread[i].reason.find(unread[i].second), std::string::npos)
        << file.unread[i].reason;
  }
}

// Different spellings of one complex number must end in the same pair of numbers. For the polar
// form, the signs before the j and before the angle are multiplied: e^(-j(-58.3)) gives +58.3. For
// the rectangular form the real part comes first whatever the order on the line, so "5.72j+1.79"
// gives 1.79 and then 5.72.
TEST(AnswerFile, ReadsAComplexNumberInEachFormItIsWrittenIn) {
  const struct {
    const char* reason;
    const char* line;
    std::vector<std::string> numbers;  // magnitude and angle, or real and imaginary part
    ComplexWriting writing;
  } cases[] = {
      {"the textbook's exponential form, a negative angle",
       "Ucpr = 29.2e^(-j58.3°)",
       {"29.2", "-58.3"},
       ComplexWriting::Polar},
      {"a middle dot and a typographic minus",
       "Ucpr = 29.2\u00B7e^(\u2212j58.3\u00B0)",
       {"29.2", "-58.3"},
       ComplexWriting::Polar},
      {"no degree sign", "Ucpr = 29.2*e^(-j58.3)", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"no brackets", "Ucpr = 29.2 e^-j58.3", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"no caret", "Ucpr = 29.2*e-j58.3", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"braces", "Ucpr = 29.2*e^{-j58.3}", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"exp", "Ucpr = 29.2*exp(-j58.3)", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"j times the angle", "Ucpr = 29.2*e^(-j*58.3)", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"the sign after the j",
       "Ucpr = 29.2*e^(j(-58.3))",
       {"29.2", "-58.3"},
       ComplexWriting::Polar},
      {"two minuses are a plus",
       "Ucpr = 29.2*e^(-j(-58.3))",
       {"29.2", "58.3"},
       ComplexWriting::Polar},
      {"the j after the angle", "Ucpr = 29.2*e^(-58.3j)", {"29.2", "-58.3"}, ComplexWriting::Polar},
      {"the report's own form",
       "Ucpr = 29.211*ej-58.284",
       {"29.211", "-58.284"},
       ComplexWriting::Polar},
      {"an angle sign",
       "Ucpr = 29.2\u2220\u221258.3\u00B0",
       {"29.2", "-58.3"},
       ComplexWriting::Polar},
      {"the imaginary part first, its j after it",
       "Zab = 5.72j+1.79",
       {"1.79", "5.72"},
       ComplexWriting::Rectangular},
      {"the imaginary part first, its j before it",
       "Zab = j5.72 + 1.79",
       {"1.79", "5.72"},
       ComplexWriting::Rectangular},
      {"a j after the second number",
       "Zab = -90.9 + 287*j",
       {"-90.9", "287"},
       ComplexWriting::Rectangular},
      {"a spaced minus after a j that follows its number",
       "Zab = 287j - 90.9",
       {"-90.9", "287"},
       ComplexWriting::Rectangular},
      {"a sign on either side of the j",
       "P2 = -90.909+j -287.48",
       {"-90.909", "-287.48"},
       ComplexWriting::Rectangular},
      {"a unit after a root", "P1 = \u2212115 1/\u0441", {"-115"}, ComplexWriting::Unmarked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // The line is passed without a line ending, so these cases also show that a last line needs
    // none.
    const AnswerFile file = readAnswerFile(c.line);
    // The reason of the first unread line is added to the message, as a refused line is the likely
    // cause of a wrong count. The test for an empty list comes first because a line may also
    // produce neither a value nor a reason.
    ASSERT_EQ(file.values.size(), 1u) << (file.unread.empty() ? "" : file.unread[0].reason);
    std::vector<std::string> numbers;
    for (const WrittenNumber& n : file.values[0].numbers) numbers.push_back(n.text);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(file.values[0].writing, c.writing);
  }
  // What cannot be read with certainty is named, never guessed.
  const struct {
    const char* line;
    const char* reason;
  } unread[] = {
      {"P2 = \u2212140j\u2212246", "-140-j246 или -246-j140"},
      {"Zab = 3 + 4j + 5j", "не ясно, какая часть"},
      {"Zab = 3j 4", "между числами нет"},
      {"Ucpr = 29.2*e^(-58.3)", "нет j"},
      {"Ucpr = 29.2*e^(j58.3)*e^(j2)", "два угла"},
      {"Ucpr = 29.2*e^(-j58.3 rad)", "в радианах"},
      // A byte of another code page, in a file the whole-file test let through.
      {"i3\x88\x92 = 0.00909", "не UTF-8"},
      {"Ucpr = 29.2∠-1.017 рад", "в радианах"},
  };
  for (const auto& c : unread) {
    const AnswerFile file = readAnswerFile(c.line);
    // A refused line must not also leave a half-read value behind, which would then be judged as
    // the student's answer.
    EXPECT_TRUE(file.values.empty()) << c.line;
    ASSERT_EQ(file.unread.size(), 1u) << c.line;
    EXPECT_NE(file.unread[0].reason.find(c.reason), std::string::npos) << file.unread[0].reason;
  }
}

// A time function is read into two parallel results: the flat list of coefficients and phases, and
// the list of terms that says what each coefficient belongs to. The second lets the check match
// terms written in another order than the report's.
TEST(AnswerFile, ReadsATimeFunctionTermByTerm) {
  using TermKind = WrittenTerm::Kind;
  // A flattened picture of WrittenTerm. The reader's several ways of giving a rate, a number, a
  // root's name or the damping, are folded into one text, so that a row of the table stays short.
  struct Term {
    TermKind kind;
    const char* rate = "";  // as written, or "p1", "p2", "-b"
    bool cosine = false;
    // Empty when the frequency is written as the name w, and also for a term that has no sine; a
    // number such as "314" is kept as written.
    const char* frequency = "";
  };
  const struct {
    const char* reason;
    const char* line;
    std::vector<std::string> numbers;
    std::vector<Term> terms;
  } cases[] = {
      {"the rates of the exponents, in any order, a cosine",
       "i3(t) = \u22123.44*e^(\u2212435t) + 1.28*e^(\u2212115t) + 8.76*cos(wt+14.3\u00B0)",
       {"-3.44", "1.28", "8.76", "14.3"},
       {{TermKind::Exponential, "-435"},
        {TermKind::Exponential, "-115"},
        {TermKind::Sine, "", true}}},
      {"the roots' names, a minus between the terms",
       "ul(t) = 3.96*ep1t \u2212 5.57*ep2t + 27.5*sin(wt+104\u00B0)",
       {"3.96", "-5.57", "27.5", "104"},
       {{TermKind::Exponential, "p1"}, {TermKind::Exponential, "p2"}, {TermKind::Sine}}},
      {"a plus before a negative coefficient",
       "i3(t) = 4.38*e^(P1*t) + \u22126.54*e^(p2t) + 8.76*sin(wt+14.3)",
       {"4.38", "-6.54", "8.76", "14.3"},
       {{TermKind::Exponential, "p1"}, {TermKind::Exponential, "p2"}, {TermKind::Sine}}},
      {"exp, a rate times t, a frequency",
       "i3(t) = -3.443*exp(-114.92*t) + 1.284*e^-435.08t + 8.751*sin(314t + 14.284)",
       {"-3.443", "1.284", "8.751", "14.284"},
       {{TermKind::Exponential, "-114.92"},
        {TermKind::Exponential, "-435.08"},
        {TermKind::Sine, "", false, "314"}}},
      {"a growing exponential and a coefficient glued to its e",
       "i3(t) = 5e-115t + 2*e^(115t) + 3*sin(wt+1)",
       {"5", "2", "3", "1"},
       {{TermKind::Exponential, "-115"}, {TermKind::Exponential, "115"}, {TermKind::Sine}}},
      {"a damped sinusoid with its rate and frequency",
       "i3(t) = \u22129,31\u00B7e^(\u2212140t)\u00B7sin(246t \u2212 39\u00B0) + "
       "6,99\u00B7sin(wt \u2212 57\u00B0)",
       {"-9,31", "-39", "6,99", "-57"},
       {{TermKind::DampedSine, "-140", false, "246"}, {TermKind::Sine}}},
      {"the report's own damped line",
       "Ul(t)= 133.864*e(-bt)*sin(wt+-47.36)+ 155.596*sin(wt+ 112.332)",
       {"133.864", "-47.36", "155.596", "112.332"},
       {{TermKind::DampedSine, "-b"}, {TermKind::Sine}}},
      {"a coefficient in brackets",
       "i3(t) = (-3.44)*e^(p1t) + 1.28*e^(p2t) + 8.76*sin(wt+14.3)",
       {"-3.44", "1.28", "8.76", "14.3"},
       {{TermKind::Exponential, "p1"}, {TermKind::Exponential, "p2"}, {TermKind::Sine}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const AnswerFile file = readAnswerFile(c.line);
    ASSERT_EQ(file.values.size(), 1u) << (file.unread.empty() ? "" : file.unread[0].reason);
    // A reference into file, which therefore has to stay alive until the end of this round of the
    // loop.
    const GivenValue& value = file.values[0];
    std::vector<std::string> numbers;
    for (const WrittenNumber& n : value.numbers) numbers.push_back(n.text);
    EXPECT_EQ(numbers, c.numbers);
    // Stops before the loop below, which uses one index for both lists.
    ASSERT_EQ(value.terms.size(), c.terms.size());
    for (std::size_t k = 0; k < c.terms.size(); ++k) {
      const WrittenTerm& term = value.terms[k];
      EXPECT_EQ(term.kind, c.terms[k].kind) << k;
      // Builds the rate in rising order of precedence: the number if there is one, then a root's
      // name over it, then the damping's name over both. A root of 0 means that no root was named.
      std::string rate = term.rate ? term.rate->text : "";
      if (term.root != 0) rate = "p" + std::to_string(term.root);
      // For the report's e(-bt) the minus is kept in a flag beside the name, not in a number, so
      // both have to be put together to tell -b from b.
      if (term.damping) rate = term.negatedName ? "-b" : "b";
      EXPECT_EQ(rate, c.terms[k].rate) << k;
      EXPECT_EQ(term.cosine, c.terms[k].cosine) << k;
      EXPECT_EQ(term.frequency ? term.frequency->text : "", c.terms[k].frequency) << k;
    }
  }
  // Three functions with one unreadable piece each: a time constant in place of a rate, a bare
  // number 1.28 that no function of time multiplies, and two exponentials multiplied together. The
  // line is refused as a whole, though its other terms could be read.
  const AnswerFile unread = readAnswerFile(
      "i3(t) = 2*e^(-t/0.0087) + 1*e^(p2t) + 3*sin(wt)\n"
      "i3(t) = 2*e^(p1t) + 1.28 + 3*sin(wt+1)\n"
      "i3(t) = 2*e^(p1t)*e^(p2t) + 3*sin(wt+1)\n");
  ASSERT_EQ(unread.unread.size(), 3u);
  EXPECT_NE(unread.unread[0].reason.find("показатель степени не прочитан"), std::string::npos);
  EXPECT_NE(unread.unread[1].reason.find("без функции времени"), std::string::npos);
  EXPECT_NE(unread.unread[2].reason.find("две экспоненты"), std::string::npos);
}

// Covers lines copied from the report and lines that hold several values. A chain of equals signs
// belongs to one value: "eqC = -0.0223 = -0.00909 + ..." gives three numbers, with ctg(fi)
// contributing none. Values standing side by side are separated by a comma, a semicolon or only by
// spaces before the next name.
TEST(AnswerFile, ReadsTheReportsLabelsAndSeveralValuesOnALine) {
  const AnswerFile file = readAnswerFile(
      "  52.3 = \u22129.09 + 28.7*ctg(fi)\n"
      "\u0423\u0433\u043e\u043b fi = 24.7  A = \u22124.48\n"
      "eqL: 53.2= -9.09+ 28.7*ctg(fi)\n"
      "A1 = -3.44, A2 = 1.28; ul(0) = 25\n"
      "eqC = -0.0223 = -0.00909 + 0.0287*ctg(fi)\n");
  // Eight values from five lines: the second line gives two and the fourth gives three. The name
  // is empty for the equation that the report prints without a label; it still has to arrive as a
  // value so that its numbers can be recognised later.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"", {"52.3", "-9.09", "28.7"}},  // the report's unnamed phase equation
      {"\u0423\u0433\u043e\u043b fi", {"24.7"}},
      {"A", {"-4.48"}},
      {"eqL", {"53.2", "-9.09", "28.7"}},
      {"A1", {"-3.44"}},
      {"A2", {"1.28"}},
      {"ul(0)", {"25"}},
      {"eqC", {"-0.0223", "-0.00909", "0.0287"}},
  };
  ASSERT_EQ(file.values.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(file.values[i].name, expected[i].first);
    std::vector<std::string> numbers;
    for (const WrittenNumber& n : file.values[i].numbers) numbers.push_back(n.text);
    EXPECT_EQ(numbers, expected[i].second) << expected[i].first;
  }
}

// The question here is about the bytes of a whole file, before any line is read: whether they are
// UTF-8 and, if not, which code page they resemble. Files that another step deals with, such as
// UTF-16 with its mark or text with a zero byte, must come back with no problem, so that the
// student gets the more fitting message.
TEST(AnswerFile, NamesTheCodePageOfAFileThatIsNoUtf8) {
  // "ulсв(0) = -1.6 # решение вручную" in each code page.
  const struct {
    const char* reason;
    // A std::string with an explicit length where needed, because two rows contain zero bytes, at
    // which a plain C string would end. The lengths are counted by hand: FF FE and six more bytes
    // make 8, and "D = 0", the zero, E9 and the line feed make 8 too.
    std::string bytes;
    const char* said;  // empty: read as it is
  } cases[] = {
      {"UTF-8", "ul\u0441\u0432(0) = -1.6 # \u0440\u0435\u0448\u0435\u043d\u0438\u0435\n", ""},
      {"UTF-8 with its byte-order mark",
       "\xEF\xBB\xBF"
       "D = 0.004\n",
       ""},
      {"Windows-1251",
       "ul\xF1\xE2(0) = -1.6 # \xF0\xE5\xF8\xE5\xED\xE8\xE5 \xE2\xF0\xF3\xF7\xED\xF3\xFE\n",
       "файл не в UTF-8: похоже, в кодировке Windows-1251; сохраните его в UTF-8"},
      {"KOI8-R",
       "ul\xD3\xD7(0) = -1.6 # \xD2\xC5\xDB\xC5\xCE\xC9\xC5 \xD7\xD2\xD5\xDE\xCE\xD5\xC0\n",
       "похоже, в кодировке KOI8-R"},
      {"DOS", "ul\xE1\xA2(0) = -1.6 # \xE0\xA5\xE8\xA5\xAD\xA8\xA5 \xA2\xE0\xE3\xE7\xAD\xE3\xEE\n",
       "похоже, в кодировке DOS (866)"},
      {"Latin-1, no Russian letters to tell by", "D = 0.004 # caf\xE9\n",
       "файл не в UTF-8; сохраните его в UTF-8"},
      {"UTF-16, read by its byte-order mark elsewhere",
       std::string("\xFF\xFE"
                   "D\0 \0=\0",
                   8),
       ""},
      {"a zero byte, named by the line reader", std::string("D = 0\0\xE9\n", 8), ""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> problem = notUtf8Problem(c.bytes);
    if (std::string_view(c.said).empty()) {
      EXPECT_FALSE(problem.has_value()) << c.reason;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.reason;
      // The Latin-1 row also checks that no guess is made: its expected text has the semicolon
      // directly after "UTF-8", where a named code page would bring a colon and "похоже".
      EXPECT_NE(problem->find(c.said), std::string::npos) << c.reason << ": " << *problem;
    }
  }
}

// What would reach a terminal through the check's echo of a line: refused, named by its line.
TEST(AnswerFile, RefusesLinesWithControlCharactersOrBytesThatAreNotUtf8) {
  const struct {
    const char* reason;
    // The line without its ending, which the loop adds. Literals are split after some hex escapes
    // here as well, since a following 2 or 0 would be taken as a further digit of the escape.
    std::string line;
    const char* why;  // a part of the reason given; empty: the line is read
  } cases[] = {
      {"C0: the escape of a control sequence", "\x1b[2J = 5", "управляющий символ"},
      {"DEL", "D\x7F = 5", "управляющий символ"},
      {"C1: the control sequence introducer",
       "D\xC2\x9B"
       "2J = 5",
       "управляющий символ"},
      {"C1: the operating system command and the string terminator",
       "D\xC2\x9D"
       "0;x\xC2\x9C = 5",
       "управляющий символ"},
      {"a raw CSI byte, which a single-byte terminal obeys",
       "D\x9B"
       "2J = 5",
       "не UTF-8"},
      {"a code page's Cyrillic saved as such", "ul\xF1\xE2(0) = 5", "не UTF-8"},
      {"a lone surrogate's bytes", "D\xED\xA0\x80 = 5", "не UTF-8"},
      {"a right-to-left override in a name", "D\u202E = 5", "невидимый символ U+202E"},
      {"a zero-width space that makes one name look like another", "P\u200B1 = 5",
       "невидимый символ U+200B"},
      {"a byte order mark inside the file", "D\uFEFF = 5", "невидимый символ U+FEFF"},
      {"a tab is a space", "D\t= 5", ""},
      {"no-break spaces and Cyrillic are text", "ul\xD1\x81\xD0\xB2(0)\xC2\xA0= 5", ""},
      {"what follows # is never shown", "D = 5 # \x1b]0;title\a\xC2\x9B", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const AnswerFile file = readAnswerFile(c.line + "\n");
    if (*c.why == '\0') {
      // The call of front() is safe on the empty list of a passing case because the streamed
      // message is evaluated only when the expectation fails.
      EXPECT_TRUE(file.unread.empty()) << file.unread.front().reason;
      EXPECT_EQ(file.values.size(), 1u);
      continue;
    }
    // Exactly one reason for the line, even where several characters of it are refused, as in the
    // row with two C1 characters. The ASSERT also guards the index used below.
    ASSERT_EQ(file.unread.size(), 1u);
    EXPECT_EQ(file.values.size(), 0u);
    EXPECT_NE(file.unread[0].reason.find(c.why), std::string::npos) << file.unread[0].reason;
  }
}

// Notepad's "Unicode" is UTF-16 with its byte-order mark; UTF-8 may come with one or without.
TEST(TextOfFile, ReadsUtf8AndUtf16ByTheirByteOrderMarks) {
  // The byte-order mark alone decides how the bytes are read. Without one they pass through
  // unchanged, zero bytes included, so a UTF-16 file saved without its mark is not guessed at
  // here.
  const struct {
    const char* reason;
    // Both are std::string because zero bytes are part of the data. Damaged UTF-16 must stay
    // recognisable as damage: an odd last byte turns into FF and a lone surrogate into its three
    // bytes, neither of which is valid UTF-8, so a later check of the encoding can still refuse
    // the text.
    std::string bytes, text;
  } cases[] = {
      {"UTF-8 as it is", "D = 1\r\n", "D = 1\r\n"},
      {"UTF-8 without its mark",
       "\xEF\xBB\xBF"
       "D = 1",
       "D = 1"},
      {"UTF-16 little-endian, Cyrillic", utf16Bytes(u"ulсв(0) = 1\r\n", true), "ulсв(0) = 1\r\n"},
      {"UTF-16 big-endian", utf16Bytes(u"Иванов;0,01", false), "Иванов;0,01"},
      {"a character beyond the first plane, as a pair", utf16Bytes(u"\U0001D11E", true),
       "\U0001D11E"},
      {"a lone surrogate: its three bytes, which are no UTF-8", utf16Bytes(u"a\xD800", true),
       "a\xED\xA0\x80"},
      {"an odd last byte", utf16Bytes(u"ab", true) + "x", "ab\xFF"},
      {"no mark: bytes as they are, UTF-16 or not", std::string("D\0 \0", 4),
       std::string("D\0 \0", 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(textOfFile(c.bytes), c.text) << c.reason;
  // And the readers read it.
  const AnswerFile answers =
      readAnswerFile(utf16Bytes(u"D = 0,004\r\nP1 = \u2212114.92\r\n", true));
  // The ASSERT guards the index 1 used below. That readAnswerFile takes raw UTF-16 bytes shows
  // that it does the conversion itself; a caller need not pass the text through textOfFile first.
  ASSERT_EQ(answers.values.size(), 2u);
  EXPECT_TRUE(answers.unread.empty());
  EXPECT_EQ(answers.values[1].numbers[0].text, "-114.92");
}

// The report's examples, typed as a person types them.
Variant realExample() { return {1, "real", {"0.01", "0.001", "10", "10", "100", "30"}}; }
// The keys stand in the order of the table of variants: L, C, R1, R2, A, B. Against the real
// example L is ten times larger, C ten times smaller and R2 ten times larger, which makes the
// discriminant negative, -0.4, and the roots the conjugate pair -90.909 +- j287.48. The solution
// then has other names, such as fiL and Afree in place of A1L and A2L.
Variant complexExample() { return {1, "complex", {"0.1", "0.0001", "10", "100", "100", "30"}}; }
// L = 0 makes the roots' leading coefficient zero: the run stops after the discriminant.
Variant stoppingVariant() { return {1, "stop", {"0", "0.001", "10", "10", "100", "30"}}; }

const CheckSettings& onePercent() {
  // Parsed once, on the first call, and alive until the program ends, so the returned reference
  // can be kept. The result is dereferenced without a test: the text must be a percentage that
  // checkSettings accepts.
  static const CheckSettings settings = *checkSettings("1");
  return settings;
}

// The tolerances of value `name` on the run of `variant`, at its exact solution.
std::vector<Ext> tolerancesAt(const Variant& variant, const char* name, const char* percent) {
  // Goes the same way as a real check: run the program, read the printed report, take from it
  // which kind of roots the circuit has, and solve it exactly for that kind. The tolerances are
  // then taken at the exact solution and not at a student's numbers. The variant's inputs are
  // dereferenced, so it has to be one whose run provides them.
  const VariantRun run = runVariant(variant);
  const PrintedValues printed = readPrintedValues(run.printed);
  const SolutionNumbers exact = solveCircuit(printed.roots, {*run.inputs});
  // The name must exist in the solution of this kind of roots, since the result is dereferenced at
  // once: fiL can be asked of the complex example but not of the real one. In "ulсв(0)" the
  // letters с and в are Cyrillic, and a Latin c would not be found.
  const SolutionValue& value = *findSolutionValue(printed.roots, name);
  return tolerancesOf(printed.roots, indexOf(printed.roots, value), exact, {*run.inputs},
                      checkSettings(percent)->relativeTolerance);
}

// Brackets the tolerance from both sides, since a value too wide is as wrong as one too narrow: it
// would let mistakes pass. The bounds are loose on purpose of the physics alone and do not repeat
// the program's formula.
TEST(Tolerance, GivesADifferenceOfLargeTermsTheRoomOfItsTerms) {
  // ul(0) - ulpr(0) = 25 - 26.629 in the real example: each term rounded by 1 % moves the
  // difference by 0.25 or more, far beyond 1 % of 1.63.
  const Ext free = tolerancesAt(realExample(), "ulсв(0)", "1")[0];
  // One percent of the difference itself would be 0.016. The two terms give 0.25 and 0.266,
  // together 0.516, and the tolerance must exceed even that sum.
  EXPECT_GT(free, number("0.25") + number("0.266"));
  // And it must stay below the size of the value, or an answer of 0 would count as right.
  EXPECT_LT(free, number("1.63"));
  // Zab = R2*jXL / (R2 + jXL) from XL alone: no more than twice the 1 % of its magnitude.
  const Ext zab = tolerancesAt(realExample(), "Zab", "1")[0];
  // With a magnitude of 2.9958 the two bounds are 0.02996 and 0.05992.
  EXPECT_GT(zab, number("0.01") * number("2.9958"));
  EXPECT_LT(zab, number("0.02") * number("2.9958"));
  // An angle on its own: 1 % of a radian, 0.573 degrees, and what its equation adds.
  const Ext fi = tolerancesAt(complexExample(), "fiL", "1")[0];
  // The lower bound is one percent of 57.3 degrees, whatever the size of the angle: one percent of
  // fiL's own 25.09 degrees would be only 0.25.
  EXPECT_GT(fi, number("0.573"));
  EXPECT_LT(fi, number("2"));
  // The tolerance given scales it.
  EXPECT_EQ(tolerancesAt(realExample(), "Zab", "0")[0], Ext(0));
  // A tenth of the percentage must give a tenth of the tolerance. The comparison allows a
  // thousandth of it, as the two are computed separately and need not agree to the last bit.
  const Ext tenth = tolerancesAt(realExample(), "Zab", "0.1")[0];
  EXPECT_LT(abs(tenth * 10 - zab), zab / 1000);
}

// The counterpart of the test above: where no terms cancel, the tolerance must stay close to the
// percentage asked for.
TEST(Tolerance, HoldsAWellConditionedValueToLittleMoreThanR) {
  // Ulpr = I1pr*Zab: its own rounding and its two sources' add as independent roundings, to
  // the root of three at 1 % (1.73 %), not to their sum (3 %), which let a 3 % slip pass.
  const struct {
    Variant variant;
    const char* name;
    // Taken from the report and used for scale only, so its last digit does not matter. For
    // i1pr(0), an instantaneous value, it is the size without the sign.
    const char* size;  // the value's magnitude
  } cases[] = {
      {realExample(), "Ulpr", "27.478"},
      {realExample(), "I3pr", "8.751"},
      {{1, "negative phase", {"0.05", "0.001", "20", "20", "141", "-120"}}, "Ulpr", "61.34"},
      {{1, "negative phase", {"0.05", "0.001", "20", "20", "141", "-120"}}, "i1pr(0)", "3.615"},
      {complexExample(), "Ulpr", "155.596"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant.name) + ", " + c.name);
    const Ext tolerance = tolerancesAt(c.variant, c.name, "1")[0];
    EXPECT_GT(tolerance, number("0.01") * number(c.size));
    // The limit of 2.5 % lies between the two ways of adding three errors of 1 %: the root of the
    // sum of squares, 1.73 %, passes and the plain sum, 3 %, fails. For Ulpr in the real example
    // the tolerance must thus lie between 0.275 and 0.687.
    EXPECT_LT(tolerance, number("0.025") * number(c.size));
  }
}

// A percentage of zero is zero, so the only room left is the half unit of the digits written. The
// answer 0 claims 0.5 and contains the exact value, while 0.0004 is read to two digits, claims
// 0.000005 and does not reach zero.
TEST(Tolerance, AValueOfZeroIsHeldToTheDigitsWritten) {
  // With the source's phase zero the currents at switching are zero: no tolerance at all.
  const Variant zeroPhase{1, "zero", {"0.01", "0.001", "10", "10", "100", "0"}};
  // Exactly zero, not merely small: a tiny remainder from the sine would still be a tolerance and
  // is not accepted here.
  EXPECT_EQ(tolerancesAt(zeroPhase, "i2(0)", "1")[0], Ext(0));
  const VariantRun run = runVariant(zeroPhase);
  const struct {
    const char* answer;
    bool right;
  } cases[] = {{"i2(0) = 0", true},
               {"i2(0) = -0.000", true},
               {"i2(0) = 0.01", false},
               {"i2(0) = 0.0000", true},
               {"i2(0) = 0.0004", false}};
  for (const auto& c : cases) {
    const SolutionCheck check =
        checkSolution(readAnswerFile(c.answer), run.printed, run.inputs, "", onePercent());
    // A file that gives a single right value counts as entirely right: values left out are no
    // errors. That is what lets each answer be judged alone.
    EXPECT_EQ(everythingRight(check), c.right) << c.answer;
  }
}

// What is expected of one given value. The rows of the big table below list these for the values
// that the student gave and leave out the rest of the solution.
struct Expected {
  const char* name;
  Verdict verdict;
  // When it is left empty the search below finds it at position 0 of any text. A row without a
  // slip therefore does not claim that none was reported.
  const char* slip = "";  // a part of the words said, when a slip is expected
};
// OWN is for a value that differs from the exact one but follows from the student's own earlier
// numbers. In the real example A1L + A2L must be -2.159; a student who gives A1L = 1.284 by
// mistake and then A2L = -2.159 - 1.284 = -3.443 has made one error, not two.
constexpr Verdict RIGHT = Verdict::Right, WRONG = Verdict::Wrong, OWN = Verdict::RightByOwnData;

struct AnswerCase {
  const char* reason;
  Variant variant;
  const char* answers;
  // A file may give its values in any order, but the verdicts come back sorted by the course of
  // the solution, which is also what decides the first error named in the summary.
  std::vector<Expected> verdicts;  // in the order of the solution
  // Searched after broken lines have been joined, so a phrase may be longer than a line of the
  // console. The defaults from here on let a row end at its last interesting entry.
  const char* said = "";           // a part of the section
  std::vector<int> unreadLines = {};
  // Names of values that were given but could not be judged because the run stopped earlier. They
  // are no errors, unlike the lines counted in the other two lists, which keep the file from being
  // entirely right.
  std::vector<std::string> notReached = {};
  std::vector<int> otherKindLines = {};
};

// Sends whole answer files through reading, running, checking and the printed section, and
// compares the outcome at both ends: the structured verdicts and the words shown to the student.
TEST(SolutionCheck, JudgesAnswerFilesAgainstTheReportsExamples) {
  // The row of other forms rests on identities that can be checked by hand: 222.64 - 360 =
  // -137.36; fiL = 25.09 + 180 = 205.09 together with the sign of Afree turned; and -4.955*sin(wt
  // - 157.668) = 4.955*sin(wt + 22.332). In the row of too few digits, D = 0.005 against 0.0041 is
  // off by 0.0009, which is the 22 % in its message: the digits do not earn it more room.
  const AnswerCase cases[] = {
      {"every value of the real example right, to the report's digits",
       realExample(),
       "D = 0.004\nP1 = -114.922\nP2 = -435.078\nZab = 2.996*ej72.568\nZvx = 10.902*ej-1.716\n"
       "I1pr = 9.172*ej31.716\nUcpr = 29.211*ej-58.284\nUlpr = 27.478*ej104.284\n"
       "I2pr = 2.748*ej104.284\nI3pr = 8.751*ej14.284\ni2(0) = 2.5000\nul(0) = 25.000\n"
       "A1L = -3.443\nA2L = 1.284\ni3(t) = -3.443 1.284 8.751 14.284\n"
       "ul(t) = 3.957 -5.585 27.478 104.284\ni1(0) = 2.5000\nA1C = 26.516\nA2C = -1.667\n"
       "Uc(t) = 26.516 -1.667 29.211 -58.284\ni1(t) = -3.047 0.725 9.172 31.716\n"
       "I2(t) = 0.396 -0.559 2.748 104.284\n",
       {{"D", RIGHT},     {"P1", RIGHT},    {"P2", RIGHT},   {"Zab", RIGHT},  {"Zvx", RIGHT},
        {"I1pr", RIGHT},  {"Ucpr", RIGHT},  {"Ulpr", RIGHT}, {"I2pr", RIGHT}, {"I3pr", RIGHT},
        {"i2(0)", RIGHT}, {"ul(0)", RIGHT}, {"A1L", RIGHT},  {"A2L", RIGHT},  {"i3(t)", RIGHT},
        {"ul(t)", RIGHT}, {"i1(0)", RIGHT}, {"A1C", RIGHT},  {"A2C", RIGHT},  {"Uc(t)", RIGHT},
        {"i1(t)", RIGHT}, {"I2(t)", RIGHT}},
       "Итог: верно 22, ошибок 0."},
      {"every value of the complex example right, in any order, with decimal commas",
       complexExample(),
       "I2(t) = 1,339 -47,36 1,556 112,332\nD = -0,4\nP1 = -90,909+j287,48\n"
       "P2 = -90,909-j287,48\nI3pr = 4,955 22,332\neqL = 52,299 -9,091 28,748\nfiL = 25,09\n"
       "Afree = -4,4398\nUl(t) = 133,864 -47,36 155,596 112,332\nfiC = -64,91\n"
       "Bfree = -140,3978\nI1(t) = 4,233 222,64 5,194 39,764\n",
       {{"D", RIGHT},
        {"P1", RIGHT},
        {"P2", RIGHT},
        {"I3pr", RIGHT},
        {"eqL", RIGHT},
        {"fiL", RIGHT},
        {"Afree", RIGHT},
        {"Ul(t)", RIGHT},
        {"fiC", RIGHT},
        {"Bfree", RIGHT},
        {"I1(t)", RIGHT},
        {"I2(t)", RIGHT}}},
      {"the same functions in other forms: angles a turn away, (-A, fi + 180), the arccotangent's"
       " fi, a rectangular phasor, the report's labels",
       complexExample(),
       "I1(t) = 4.233 -137.36 5.194 39.764\nfiL = 205.09\nAfree = 4.4398\n"
       "i3(t) = 4.4398*e(-bt)*sin(wt+205.09) - 4.955*sin(wt-157.668)\nfiC = 115.09\n"
       "Bfree = 140.3978\nZab = 8.988 + j28.578\n",
       {{"Zab", RIGHT},
        {"fiL", RIGHT},
        {"Afree", RIGHT},
        {"i3(t)", RIGHT},
        {"fiC", RIGHT},
        {"Bfree", RIGHT},
        {"I1(t)", RIGHT}}},
      {"the report's labels A1 and A2: the inductor's first, the capacitor's second",
       realExample(),
       "A1 = -3.443\nA2 = 1.284\nA1 = 26.516\nA2 = -1.667\n",
       {{"A1L", RIGHT}, {"A2L", RIGHT}, {"A1C", RIGHT}, {"A2C", RIGHT}}},
      {"a sign error",
       realExample(),
       "A1L = 3.443\n",
       {{"A1L", WRONG, "неверный знак"}},
       "Первая ошибка по ходу решения: A1L"},
      {"the roots alone named the other way round: the same solution",
       realExample(),
       "P1 = -435.078\nP2 = -114.922\n",
       {{"P1", RIGHT}, {"P2", RIGHT}},
       "названы наоборот"},
      {"the roots swapped and the constants not: a slip",
       realExample(),
       "P1 = -435.078\nP2 = -114.922\nA1L = -3.443\nA2L = 1.284\n",
       {{"P1", WRONG, "P1 и P2 переставлены"},
        {"P2", WRONG, "P2 и P1 переставлены"},
        {"A1L", RIGHT},
        {"A2L", RIGHT}},
       "Первая ошибка по ходу решения: P1"},
      {"the constants swapped, the roots not",
       realExample(),
       "P1 = -114.922\nA1L = 1.284\nA2L = -3.443\n",
       // A2L is what -i3pr(0) - A1L gives from the student's own A1L: one slip, counted once.
       {{"P1", RIGHT}, {"A1L", WRONG, "A1L и A2L переставлены"}, {"A2L", OWN}}},
      {"an angle in radians for degrees, and degrees taken for radians",
       complexExample(),
       "fiL = 0.438\nfiC = -3718.9\n",
       {{"fiL", WRONG, "в радианах, а нужен в градусах"},
        {"fiC", WRONG, "градусы приняты за радианы"}},
       "Первая ошибка по ходу решения: fiL"},
      {"a phase off by 180 degrees: the magnitude right, the angle wrong",
       realExample(),
       "I2pr = 2.748*ej-75.716\n",
       {{"I2pr", WRONG, "модуль верен, угол неверен; фаза отличается на 180°"}},
       "Первая ошибка по ходу решения: I2pr"},
      {"the magnitude right and the angle simply wrong",
       realExample(),
       "I1pr = 9.172*ej35\n",
       {{"I1pr", WRONG, "модуль верен, угол неверен"}}},
      {"an angle in whole degrees, and a phasor's angle judged with its magnitude",
       realExample(),
       "I1pr = 9.17*ej32\nI3pr = 8.75*ej14.3\nUlpr = 27.5 104\n",
       {{"I1pr", RIGHT}, {"Ulpr", RIGHT}, {"I3pr", RIGHT}}},
      {"too few digits claim no more than they say: 10 for 9.172, 0.005 for 0.0041",
       realExample(),
       "D = 0.005\nI1pr = 10*ej31.7\nA1L = 0.1\nP2 = -435\n",
       {{"D", WRONG, "на 22 %"}, {"P2", RIGHT}, {"I1pr", WRONG}, {"A1L", WRONG}}},
      {"numbers far beyond the circuit's are wrong, an angle of 10^99 degrees or not",
       realExample(),
       "D = 9e99\nI1pr = 1e99*ej1e99\nZab = 9e99+j9e99\n",
       {{"D", WRONG, "больше чем в 10 раз"}, {"Zab", WRONG}, {"I1pr", WRONG}}},
      {"a time function's phase in radians",
       realExample(),
       "i3(t) = -3.443 1.284 8.751 0.249\n",
       {{"i3(t)", WRONG, "угол (числа №4) записан в радианах"}}},
      {"a wrong step, the steps it came from named, the right ones after it right",
       realExample(),
       "ul(0) = 25\nI3pr = 8.751*ej14.284\nA2L = 1.284\nA1L = -5\ni3(t) = -3.443 1.284 8.751 "
       "14.284\n",
       {{"I3pr", RIGHT}, {"ul(0)", RIGHT}, {"A1L", WRONG}, {"A2L", RIGHT}, {"i3(t)", RIGHT}},
       "из: P1 — не дано, P2 — не дано, XL — не дано, I3pr — верно, ul(0) — верно, i3pr(0) — "
       "не дано, ulpr(0) — не дано, ulсв(0) — не дано."},
      {"a wrong value carried on: the later one right by the student's own data",
       realExample(),
       "A1L = -5\nA2L = 1.284\ni3(t) = -5 1.284 8.751 14.284\n",
       {{"A1L", WRONG}, {"A2L", RIGHT}, {"i3(t)", OWN}},
       "Итог: верно 1, верно по вашим данным 1, ошибок 1."},
      {"a value the run did not reach, because it stopped before the roots",
       stoppingVariant(),
       "D = 0.01\nP1 = -3\nZab = 3 72\n",
       {{"D", RIGHT}},
       "",
       {},
       {"P1", "Zab"}},
      {"a pair of conjugate roots in the other order is the same pair",
       complexExample(),
       "P1 = -90.909-j287.48\nP2 = -90.909+j287.48\n",
       {{"P1", RIGHT}, {"P2", RIGHT}},
       "точно: -90.9091-j287.480  верно"},
      {"the report's own lines of the complex path, pasted with its labels",
       complexExample(),
       "  52.299=  -9.091+  28.748*ctg(fi)\nУгол fi= 25.09  A=   -4.4398\n"
       "  -0.023=  -0.009+   0.029*ctg(fi)\nУгол fi=-64.91  B= -140.3978\n",
       {{"eqL", RIGHT},
        {"fiL", RIGHT},
        {"Afree", RIGHT},
        {"eqC", RIGHT},
        {"fiC", RIGHT},
        {"Bfree", RIGHT}},
       "Итог: верно 6, ошибок 0."},
      {"an unknown name, with the names that stand at its place",
       realExample(),
       "Zab = 2.996*ej72.568\nZz = 10.9 -1.7\nI1pr = 9.172*ej31.716\n",
       {{"Zab", RIGHT}, {"I1pr", RIGHT}},
       "Строка 2 не прочитана: нет значения с именем «Zz»; на этом месте решения ожидаются: XC, "
       "Zvx",
       {2}},
      {"i for the imaginary unit, a unit of 1/s after a root, superscript powers of ten",
       realExample(),
       "D = 4.1\u00B710\u207B\u00B3\nP1 = -115 \u0441^-1\nP2 = -4.35\u00B710\u00B2 s-1\n"
       "Ucpr = 15.36 - i24.85\nI1pr = 7.80 + 4.82i\n",
       {{"D", RIGHT}, {"P1", RIGHT}, {"P2", RIGHT}, {"I1pr", RIGHT}, {"Ucpr", RIGHT}},
       "Итог: верно 5, ошибок 0."},
      {"a word that holds a number is no number of the value: the line is unread",
       realExample(),
       "P2 = -435 x^2\nUcpr = 15.36 - k24.85\n",
       {},
       "не ясно, что значит «x»",
       {1, 2}},
      {"a small b is the damping of e(-bt), not the amplitude B; the free frequency likewise",
       complexExample(),
       "b = 90.9\nw\u0441\u0432 = 287.5\nB = -140.4\n",
       {{"Bfree", RIGHT}},
       "«b» — часть корня P1",
       {1, 2}},
      {"the tally names the lines unread",
       realExample(),
       "D = 0.004\nX = 1\n",
       {{"D", RIGHT}},
       "Итог: верно 1, ошибок 0, не прочитано строк: 1.",
       {2}},
      {"the conjugate's angle, a root in milliseconds, an angle 3 degrees off",
       realExample(),
       "P1 = -0.115\nZab = 2.996*ej-72.568\nI1pr = 9.172*ej34.716\n",
       {{"P1", WRONG, "в 1000 раз меньше верного"},
        {"Zab", WRONG, "неверный знак угла"},
        {"I1pr", WRONG, "модуль верен, угол неверен; отличается на 3.0°"}}},
      {"a time function term by term, its terms in another order, a cosine",
       realExample(),
       "i3(t) = 8.751*cos(wt - 75.716) + 1.284*e^(-435.08t) - 3.443*e^(-114.92t)\n",
       {{"i3(t)", RIGHT}},
       "i3(t)   ваше: 8.751  -75.716  1.284  -3.443 точно: 8.7511  -75.7161  1.2838  -3.4429"},
      {"unreadable lines are named and judge nothing else wrong; a value of the other kind of "
       "solution is named as such",
       realExample(),
       "D = 0.004\nD 0.004\nX1 = 5\nA1L = three\nfiL = 3\nI1pr = 9.172\nP1 = -114.922\n",
       {{"D", RIGHT}, {"P1", RIGHT}},
       "Не проверены — это решение с комплексными корнями, а корни этой цепи действительные: "
       "fiL (строка 5).",
       {2, 3, 4, 6},
       {},
       {5}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const VariantRun run = runVariant(c.variant);
    // The fourth argument is the message of a run that stopped and is empty for one that finished.
    // A fixed text serves here because this test does not look for it in the section.
    const SolutionCheck check =
        checkSolution(readAnswerFile(c.answers), run.printed, run.inputs,
                      run.status == 0 ? "" : "Runtime error 200 at 0002:0013.", onePercent());
    // Joining undoes the line breaks made for the console's width and leaves \n as the line
    // ending; the raw section ends its lines with \r\n. The whole text is added to the failure
    // messages below, as it shows all the verdicts at once.
    const std::string text = testing::joinedCheck(checkSectionText(check));
    // Compares the number of values judged and protects the index into the verdicts in the loop.
    ASSERT_EQ(check.verdicts.size(), c.verdicts.size()) << text;
    // Collects what everythingRight should answer from the verdicts themselves, for the comparison
    // further down. RightByOwnData leaves it true.
    bool allRight = true;
    for (std::size_t i = 0; i < c.verdicts.size(); ++i) {
      const ValueVerdict& verdict = check.verdicts[i];
      EXPECT_EQ(verdict.value->name, c.verdicts[i].name);
      EXPECT_EQ(verdict.verdict, c.verdicts[i].verdict) << c.verdicts[i].name << "\n" << text;
      std::string slips;
      // The slips are joined by "; " so that an expected text can reach from one into the next.
      for (const std::string& slip : verdict.slips) slips += (slips.empty() ? "" : "; ") + slip;
      EXPECT_NE(slips.find(c.verdicts[i].slip), std::string::npos)
          << c.verdicts[i].name << ": " << slips;
      allRight = allRight && verdict.verdict != Verdict::Wrong;
    }
    std::vector<int> unread;
    for (const UnreadLine& line : check.unread) unread.push_back(line.line);
    EXPECT_EQ(unread, c.unreadLines);
    std::vector<std::string> notReached;
    for (const GivenValue& given : check.notReached) notReached.push_back(given.name);
    EXPECT_EQ(notReached, c.notReached);
    std::vector<int> otherKind;
    for (const OtherKindLine& line : check.otherKind) otherKind.push_back(line.line);
    EXPECT_EQ(otherKind, c.otherKindLines);
    // Values not reached are left out of this condition on purpose of the rule: the student cannot
    // be blamed for a run that stopped. In the stopping variant only D is judged, P1 and Zab are
    // not reached, and the file still counts as entirely right.
    EXPECT_EQ(everythingRight(check),
              allRight && c.unreadLines.empty() && c.otherKindLines.empty());
    EXPECT_TRUE(text.starts_with("--------Проверка решения--------\n"));
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    // Though they do not count against the student, such values must be mentioned, or they would
    // seem to have been accepted.
    if (!c.notReached.empty()) {
      EXPECT_NE(text.find("не проверены"), std::string::npos) << text;
    }
  }
}

// Whatever a student writes, each line of the check fits the console: a name or a number
// longer than a line is broken where the line ends, not by the terminal in mid-word.
TEST(SolutionCheck, EveryLineFitsTheConsoleWhateverTheStudentWrote) {
  // Each input has a single piece that is longer than a line or that a terminal would widen: the
  // first name has 95 characters without a space at which it could be broken.
  const struct {
    const char* what;
    std::string answers;
    const char* kept;  // the student's text, found again with the broken lines joined
  } cases[] = {
      {"an unknown name longer than a line", "i2(0)" + std::string(90, '^') + " = 2.5\n",
       "^^^^^^^^^^"},
      {"tabs in an unknown name, which a terminal would widen", "i2(0)\t\t\t\t\t\tA0L = 2.5\n",
       "i2(0) A0L"},
      {"a number of ninety digits", "D = 0.0041" + std::string(80, '0') + "1\n", "0.0041000"},
      {"a time function of long numbers",
       "i3(t) = -3.4430000000000000000001 1.2840000000000000000001 8.7510000000000000000001 "
       "14.280000000000000000001\n",
       "8.7510000000000000000001"},
  };
  const VariantRun run = runVariant(realExample());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The raw section and not the joined one: the breaks themselves are what is measured here.
    const std::string text = checkSectionText(
        checkSolution(readAnswerFile(c.answers), run.printed, run.inputs, "", onePercent()));
    std::size_t start = 0;
    // Walks from one \r\n to the next. The ASSERT inside requires the pair after the last line as
    // well, so a section that ends without it fails and the loop cannot run on with an invalid
    // position.
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = text.substr(start, end - start);
      // Counts characters, not bytes: in UTF-8 the bytes that continue a character have 10 as
      // their top bits, and leaving them out counts a Cyrillic letter of two bytes once. This
      // equals the columns on the screen for the letters and signs used here.
      const auto columns =
          std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
      EXPECT_LE(static_cast<std::size_t>(columns), CHECK_LINE_WIDTH) << line;
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
      start = end + 2;
    }
    // Breaking must not lose anything: after joining, the student's own text has to be there
    // again. This also fails for an empty section, for which the loop above would check nothing.
    EXPECT_NE(testing::joinedCheck(text).find(c.kept), std::string::npos) << text;
  }
}

// A file with nothing to check is no solution found right: the check says so, and ends with
// the solution-wrong status (or the stop's, when the run stopped).
TEST(SolutionCheck, AFileWithNoValueIsNoRightSolution) {
  // Run once and shared by the rows, which hold references to them; both must therefore be
  // declared before the table and outlive it.
  const VariantRun real = runVariant(realExample()), stopped = runVariant(stoppingVariant());
  const struct {
    const char* reason;
    const VariantRun& run;
    const char* answers;
    // The code the program ends with: 1 when the solution is not found right, but the run's own
    // code when the run stopped, here 200. The stop takes precedence even though the answer file
    // is empty as well.
    int status;
    const char* said;
  } cases[] = {
      {"an empty file", real, "", 1, "Итог: в файле ответов нет ни одного значения."},
      {"comments and empty lines alone", real, "# мой расчёт\r\n\r\n   # потом\r\n", 1,
       "нет ни одного значения"},
      {"a byte-order mark alone", real, "\xEF\xBB\xBF", 1, "нет ни одного значения"},
      {"a run that stopped: its stop", stopped, "", 200, "нет ни одного значения"},
      {"one unread line is something given", real, "X = 1\n", 1,
       "Итог: ни одно значение не проверено, не прочитано строк: 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // One side of the conditional is turned into a string_view explicitly, so that the literal and
    // the run's last words have a common type. The view is into c.run, which stays alive for the
    // whole test.
    const SolutionCheck check =
        checkSolution(readAnswerFile(c.answers), c.run.printed, c.run.inputs,
                      c.run.status == 0 ? "" : std::string_view(c.run.lastWords), onePercent());
    // An empty list of verdicts contains no wrong one, so a test for errors alone would answer yes
    // here.
    EXPECT_FALSE(everythingRight(check));
    EXPECT_EQ(checkStatus(check, c.run.status), c.status);
    const std::string text = checkSectionText(check);
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
  }
}

// The exact value is shown with one digit more than the student wrote, so that they can see how it
// rounds: beside 9.45 stands 9.172, and beside 31.7 stands 31.72. The error is (9.45 - 9.172) /
// 9.172, about 3.0 %.
TEST(SolutionCheck, ShowsTheExactValueToOneDigitMoreThanWrittenAndHowFarOffAnErrorIs) {
  const VariantRun run = runVariant(realExample());
  const SolutionCheck check = checkSolution(
      readAnswerFile("I1pr = 9.45*ej31.7\nZab = 0.8975 + j2.858\nI2pr = 2.748*ej-255.72\n"),
      run.printed, run.inputs, "", onePercent());
  const std::string text = testing::joinedCheck(checkSectionText(check));
  // Finds the line of a value by a line break, the name and a space. The break keeps the name from
  // matching inside a sentence, and the space keeps it from matching the start of a longer name.
  // When the line is missing the result is empty, and the search for the first piece reports it.
  const auto lineOf = [&](std::string_view name) {
    const std::size_t start = text.find("\n" + std::string(name) + " ");
    return start == std::string::npos
               ? std::string()
               : text.substr(start + 1, text.find('\n', start + 1) - start - 1);
  };
  const struct {
    const char* name;
    std::vector<std::string> pieces;  // in this order on the value's line
  } lines[] = {
      {"Zab", {"ваше: 0.8975+j2.858", "точно: 0.89747+j2.8582", "верно"}},
      {"I1pr",
       {"ваше: 9.45*ej31.7", "точно: 9.172*ej31.72",
        "ошибка: угол верен, модуль неверен; отличается на 3.0 %"}},
      // The exact angle a turn from the report's, as near the student's as it is.
      {"I2pr", {"ваше: 2.748*ej-255.72", "точно: 2.7478*ej-255.716", "верно"}},
  };
  for (const auto& line : lines) {
    const std::string shown = lineOf(line.name);
    std::size_t at = 0;
    // Each search starts where the piece before was found, which enforces their order. An ASSERT
    // is needed, as a failed search leaves npos in the position, and the next round would start
    // from there.
    for (const std::string& piece : line.pieces) {
      at = shown.find(piece, at);
      ASSERT_NE(at, std::string::npos) << piece << "\n" << text;
    }
  }
  EXPECT_TRUE(text.ends_with("Итог: верно 2, ошибок 1.\n")) << text;

  // The exact angle in the range of the student's, however far from theirs: the report's
  // 188.6 is -171.4 beside a student's 171.
  const Variant negativePhase{1, "negative phase", {"0.05", "0.001", "20", "20", "141", "-120"}};
  // A second circuit is needed because the angle must lie beyond 180 degrees in the report: 188.6
  // - 360 = -171.4. The student's 171 is wrong by 17.6 degrees, so the turn is chosen for a wrong
  // answer too, by the range the student writes in and not by nearness.
  const VariantRun other = runVariant(negativePhase);
  const std::string range = checkSectionText(checkSolution(
      readAnswerFile("I3pr = 3.907*ej171\n"), other.printed, other.inputs, "", onePercent()));
  EXPECT_NE(range.find("точно: 3.9071*ej-171.4"), std::string::npos) << range;
}

// Copies the variants out of the table into a list that can be indexed; the order is that in which
// the table hands them over.
std::vector<Variant> variantsOf(const VariantTable& table) {
  std::vector<Variant> variants;
  table.forEach([&](const Variant& variant) {
    variants.push_back(variant);
    return true;
  });
  return variants;
}

// Three tables: one in the Russian dialect with semicolons and decimal commas, one in the English
// with commas and points, and one of bad rows. The third has no heading line, so a heading is
// optional and the first row may already be a variant.
TEST(VariantTable, ReadsBothDialectsAndNamesBadRowsByTheirRow) {
  const VariantTable russian(
      "\xEF\xBB\xBFВариант;L;C;R1;R2;A;B\r\n"
      "Иванов;0,01;0,001;10;10;100;30\r\n"
      "\r\n"
      "\"Петров; П.\";0.1;1e-4;10;100;100;30;;\r\n",
      {});
  // Read first because a table with problems need not give any variants; the message then names
  // the first problem, evaluated only on failure.
  ASSERT_TRUE(russian.problems().empty()) << russian.problems().front();
  const std::vector<Variant> read = variantsOf(russian);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(russian.size(), 2u);
  // Rows are counted as in the file, with the heading and empty lines: the first variant is in row
  // 2 and the second, after an empty line, in row 4. The teacher can thus find the row named in a
  // message. The empty fields at the end of row 4 are ignored.
  EXPECT_EQ(read[0].row, 2);
  EXPECT_EQ(read[0].keys[0], "0.01");  // typed with the dialogue's point
  EXPECT_EQ(read[1].row, 4);
  // The semicolon inside the quotes belongs to the name and does not separate fields.
  EXPECT_EQ(read[1].name, "Петров; П.");
  EXPECT_EQ(read[1].keys[1], "1e-4");

  const VariantTable english(
      "\"Variant\",\"L\",\"C\",\"R1\",\"R2\",\"A\",\"B\"\n7,0.1,0.0001,10,100,100,30\n", {});
  ASSERT_TRUE(english.problems().empty());
  ASSERT_EQ(variantsOf(english).size(), 1u);
  // The last of the six keys, B. Seeing it in place shows that no field was split or shifted by
  // the comma, which is a separator in this dialect.
  EXPECT_EQ(variantsOf(english)[0].keys[5], "30");

  // Rows 1, 7, 10 and 15 are good by themselves; each is the partner that a later row collides
  // with. The unclosed quote in row 6 must end with its line: if it ran on to the next quote, the
  // rows after it would be swallowed and their numbers below would not fit.
  const VariantTable bad(
      "1;0,01;0,001;10;10;100;30\n"
      "2;0,01;0,001;10;10;100\n"
      "3;0,01;x;10;10;100;30\n"
      "1;0,1;0,001;10;10;100;30\n"
      ";0,1;0,001;10;10;100;30\n"
      "\"4;0,1;0,001;10;10;100;30\n"
      "a/b;0,1;0,001;10;10;100;30\n"
      "a?b;0,1;0,001;10;10;100;30\n"
      "A_B;0,1;0,001;10;10;100;30\n"
      "Ёж;0,1;0,001;10;10;100;30\n"
      "ёж;0,1;0,001;10;10;100;30\n"
      "=HYPERLINK(\"x\")\x1b[2J;0,1;0,001;10;10;100;30\n"
      "a\xC2\x9B"
      "b;0,1;0,001;10;10;100;30\n"
      "a\xFF"
      "b;0,1;0,001;10;10;100;30\n"
      "Семёнов;0,1;0,001;10;10;100;30\n"
      "Семе\xCC\x88нов;0,1;0,001;10;10;100;30\n"
      "Иванов\u202Etxt.exe;0,1;0,001;10;10;100;30\n"
      "Петр\u200Bов;0,1;0,001;10;10;100;30\n"
      "Сидо\uFEFFров;0,1;0,001;10;10;100;30\n"
      "\u2066Орлов\u2069;0,1;0,001;10;10;100;30\n"
      "Кузне\u200Dцов;0,1;0,001;10;10;100;30\n",
      {});
  // Rows 8, 9 and 11 have different names but the same file. Both a/b and a?b become a_b.txt, and
  // A_B.txt differs from it by case alone, which a file system that ignores case does not
  // distinguish. One report would overwrite another, so the row is refused and the message names
  // its partner.
  const std::vector<std::string> expected = {
      "строка 2: нужно 7 полей", "строка 3: не число: C «x»",
      "строка 4: вариант «1» уже есть в строке 1", "строка 5: нет имени варианта",
      "строка 6: кавычка не закрыта",
      "строка 8: отчёт варианта «a?b» лёг бы в тот же файл «a_b.txt», что и отчёт строки 7",
      "строка 9: отчёт варианта «A_B» лёг бы в тот же файл «A_B.txt», что и отчёт строки 7",
      "строка 11: отчёт варианта «ёж» лёг бы в тот же файл «ёж.txt», что и отчёт строки 10",
      "строка 12: в имени варианта управляющий символ",  // ESC, never echoed nor written
      "строка 13: в имени варианта управляющий символ",  // C1's CSI
      "строка 14: имя варианта не в UTF-8",
      // The same name typed with a combining diaeresis, which NFC composes.
      "строка 16: вариант «Семёнов» уже есть в строке 15",
      // Invisible format characters: a name read backwards, or one that looks like another.
      "строка 17: в имени варианта невидимый символ U+202E",
      "строка 18: в имени варианта невидимый символ U+200B",
      "строка 19: в имени варианта невидимый символ U+FEFF",
      "строка 20: в имени варианта невидимый символ U+2066",
      "строка 21: в имени варианта невидимый символ U+200D"};
  ASSERT_EQ(bad.problems().size(), expected.size());
  // The count and the list agree here because the list is short enough to be kept in full; a test
  // further down covers a longer one.
  EXPECT_EQ(bad.problemCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(bad.problems()[i].starts_with(expected[i])) << bad.problems()[i];
  }
}

TEST(CountedNoun, TakesTheFormThatTheNumbersLastDigitsAsk) {
  // The three forms in the order of the numbers 1, 2 to 4, and 5 and up.
  const RussianNoun variants{"вариант", "варианта", "вариантов"};
  // The last digit decides except where the last two are 11 to 14: 101 ends in 1 and takes the
  // first form, but 111 takes the third; 22 takes the second, but 12 and 112 the third. The cases
  // above a hundred show that two digits are looked at and not the whole number.
  const struct {
    std::size_t count;
    const char* text;
  } cases[] = {
      {0, "0 вариантов"},      {1, "1 вариант"},       {2, "2 варианта"},
      {4, "4 варианта"},       {5, "5 вариантов"},     {11, "11 вариантов"},
      {12, "12 вариантов"},    {14, "14 вариантов"},   {21, "21 вариант"},
      {22, "22 варианта"},     {25, "25 вариантов"},   {101, "101 вариант"},
      {111, "111 вариантов"},  {112, "112 вариантов"}, {1000, "1000 вариантов"},
      {1003, "1003 варианта"},
  };
  for (const auto& c : cases) EXPECT_EQ(counted(c.count, variants), c.text) << c.count;
}

// Each of a variant's files against the folder: its name's length in bytes, the names that the
// key itself writes, and with the checks, a check against another variant's report.
// Every character a text shows as nothing, or as a break where the file has none, makes a name
// that looks like another: refused by its row, named by its code point.
TEST(VariantTable, RefusesNamesWithCharactersThatShowAsNothing) {
  const struct {
    const char* name;
    const char* codePoint;
  } cases[] = {
      {"Ива\u00ADнов", "U+00AD"},       // a soft hyphen
      {"Иванов\u3164", "U+3164"},       // a filler
      {"Ив\u2028анов", "U+2028"},       // a line separator
      {"Иванов\U000E0001", "U+E0001"},  // a tag
      {"Иван\uFE0Fов", "U+FE0F"},       // a variation selector
      {"Ив\u034Fанов", "U+034F"},       // a grapheme joiner
  };
  for (const auto& c : cases) {
    // The first row holds the plain name and the second its lookalike. One problem is expected, so
    // the second row is refused for its character and is not reported as a repetition too.
    const VariantTable table(
        std::string("Иванов;0,1;0,001;10;10;100;30\n") + c.name + ";0,1;0,001;10;10;100;30\n", {});
    ASSERT_EQ(table.problems().size(), 1u) << c.codePoint;
    EXPECT_TRUE(table.problems()[0].starts_with(
        std::string("строка 2: в имени варианта невидимый символ ") + c.codePoint))
        << table.problems()[0];
  }
}

TEST(VariantTable, ChecksEachRowsFilesAgainstTheFolderBeforeAnythingIsWritten) {
  // Lengths are in bytes, and the letter Щ takes two. The report's name for shch is 160 + 4 = 164
  // bytes, within the usual 255 but not within 143; the one for longest is 252 + 4 = 256, one too
  // many.
  std::string shch, longest;
  for (int i = 0; i < 80; ++i) shch += "Щ";      // 160 bytes: a name the usual folders take
  for (int i = 0; i < 126; ++i) longest += "Щ";  // 252 bytes, and ".txt"
  const auto table = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + ";0,01;0,001;10;10;100;30\n";
    return text;
  };
  // With the checks each variant has a second file, whose name ends in .check.txt. For the first
  // 246 bytes of longest, which are 123 whole letters, the report's 250 bytes fit and the check's
  // 256 do not.
  VariantFiles withChecks;
  withChecks.withChecks = true;
  // Names of files that the key writes for itself. They are compared without regard to case, so
  // KEY.incomplete is refused for key.incomplete.txt.
  VariantFiles reserving;
  reserving.reservedNames = {"key.incomplete.txt"};
  VariantFiles small;
  small.longestName = 143;  // eCryptfs's
  const struct {
    const char* reason;
    std::vector<std::string> names;
    VariantFiles files;
    // Given as beginnings because the messages may go on with advice; an empty list means that the
    // table must be accepted.
    std::vector<std::string> problems;  // the start of each
  } cases[] = {
      {"80 letters Щ fit the usual 255 bytes", {"Иванов", shch, "Петров"}, {}, {}},
      {"and not a folder of 143",
       {"Иванов", shch, "Петров"},
       small,
       {"строка 2: имя варианта «ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ…» слишком длинное: "
        "в имени его файла «ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ…» байтов: 164, а папка "
        "принимает не больше 143"}},
      {"256 bytes with the report's ending", {longest}, {}, {"строка 1: имя варианта"}},
      {"the check's name is the longer one",
       {longest.substr(0, 246)},
       withChecks,
       {"строка 1: имя варианта"}},
      {"a name the key writes itself, in any case",
       {"KEY.incomplete"},
       reserving,
       {"строка 1: отчёт варианта «KEY.incomplete» лёг бы в файл «KEY.incomplete.txt», который "
        "ключ пишет сам"}},
      {"a check on another variant's report",
       {"Ivanov", "ivanov.check"},
       withChecks,
       {"строка 1: проверка варианта «Ivanov» легла бы в тот же файл «Ivanov.check.txt», что и "
        "отчёт строки 2"}},
      {"no check without the answers", {"Ivanov", "ivanov.check"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const VariantTable read(table(c.names), c.files);
    // For an accepted table this expects zero problems, so the message has to allow for an empty
    // list before taking the first.
    ASSERT_EQ(read.problems().size(), c.problems.size())
        << (read.problems().empty() ? "" : read.problems().front());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_TRUE(read.problems()[i].starts_with(c.problems[i])) << read.problems()[i];
    }
  }
}

// A table of many bad rows lists the first of them by row and counts the others, and finds
// repeats far apart.
TEST(VariantTable, ListsTheFirstProblemsAndCountsTheRest) {
  // The first loop gives 5000 different names, and the second repeats the even ones from 5000 down
  // to 2, which makes 2500 repetitions in the rows from 5001 on.
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + ";0,01;0,001;10;10;100;30\n";
  for (int i = 5000; i >= 1; i -= 2) text += std::to_string(i) + ";0,01;0,001;10;10;100;30\n";
  const VariantTable table(text, {});
  // The total goes on counting after the list has stopped growing, so a message can say how many
  // problems are not shown.
  EXPECT_EQ(table.problemCount(), 2500u);
  ASSERT_EQ(table.problems().size(), VariantTable::PROBLEMS_KEPT);
  EXPECT_EQ(table.problems()[0], "строка 5001: вариант «5000» уже есть в строке 5000");
  // Row 5002 repeats 4998, the name from row 4998: a repetition is traced to its first row,
  // however many rows lie between.
  EXPECT_EQ(table.problems()[1], "строка 5002: вариант «4998» уже есть в строке 4998");
}

// Checks the rule that turns a variant's name into a file name. Forbidden characters become "_"
// one for one, so the length stays recognisable; a leading point or hyphen is replaced too; points
// and spaces at the end are dropped; and a device name of Windows gets "_" in front. The ending
// .txt is added in every case, so a name that already has it ends in .txt.txt.
TEST(ReportFileName, KeepsTheNameAsWrittenAndMakesItSafe) {
  // Different names may give the same file, as the empty name and "..." both give _.txt. This
  // function does not prevent that; the table of variants compares the results and refuses the
  // later row.
  const struct {
    std::string name, file;
  } cases[] = {
      {"Иванов", "Иванов.txt"},  // a student's name as the table writes it
      {"Щукина Юлия", "Щукина Юлия.txt"},
      {"Ёжиков Ъ", "Ёжиков Ъ.txt"},
      {"Ωμέγα 7", "Ωμέγα 7.txt"},                        // any script
      {"Иванов И.И.", "Иванов И.И.txt"},                 // Windows drops a final point
      {"x  . .", "x.txt"},                               // and final spaces
      {"  Петров", "Петров.txt"},                        // a quoted cell's leading spaces
      {"../../etc/passwd", "_._.._etc_passwd.txt"},      // no folder, no way out of the folder
      {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i.txt"},  // what Windows refuses
      {".hidden", "_hidden.txt"},
      {"--help", "_-help.txt"},
      {"CON", "_CON.txt"},  // the devices of Windows, in any case and with any extension
      {"com1.txt", "_com1.txt.txt"},
      {"nul .x", "_nul .x.txt"},
      {"LPT\u00B9", "_LPT\u00B9.txt"},
      {"conin$", "_conin$.txt"},
      {"CONSOLE", "CONSOLE.txt"},  // only the names themselves
      {"LPT10", "LPT10.txt"},
      {"a\tb\x01"
       "c\x7F",
       "a_b_c_.txt"},  // control characters, which a terminal would obey
      {"\xC2\x9B"
       "2J",
       "_2J.txt"},                   // C1's control sequence introducer
      {"имя\xFF\xD0", "имя__.txt"},  // bytes that are not UTF-8, one "_" each
      {"\xED\xA0\x80", "___.txt"},   // a surrogate's bytes
      {"...", "_.txt"},
      {"", "_.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(reportFileName(c.name), c.file) << c.name;
  // Never cut: a name too long for its folder is the table's to refuse, not to shorten into
  // another student's.
  EXPECT_EQ(reportFileName(std::string(300, 'x')), std::string(300, 'x') + ".txt");
}

// Folding is for comparison: two names are the same file when their folded forms are equal. It
// removes case alone and keeps accents, so ÿ and y stay different, and a byte that is not UTF-8 is
// kept while the letters around it are still folded.
TEST(ReportFileName, FoldsCaseAsFileSystemsThatIgnoreItDo) {
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"Ivanov_ABC.txt", "iVANOV_abc.txt", true},
      {"Иванов.txt", "иВАНОВ.TXT", true},
      {"Ёжик.txt", "ёжик.txt", true},
      {"Їжак Ґ.txt", "їжак ґ.txt", true},
      {"ΩΜΈΓΑ.txt", "ωμέγα.txt", true},
      {"Ärger.txt", "ärger.txt", true},
      {"Łódź Ž.txt", "łódź ž.txt", true},
      {"ÿ.txt", "y.txt", false},
      {"Иванов.txt", "Иванова.txt", false},
      {"a\xFF.txt", "A\xFF.txt", true},
  };
  for (const auto& c : cases) {
    // Compares the two folded forms with each other and not with a fixed text, so the folding may
    // choose upper or lower case freely.
    EXPECT_EQ(foldedFileName(c.a) == foldedFileName(c.b), c.same) << c.a << " " << c.b;
  }
}

// Builds a key table of three variants with three kinds of outcome, real roots, complex roots and
// a stopped run, and looks for the start of each row.
TEST(AnswerKey, TableHoldsTheExactValuesToSixDigitsAndTheStatusOfEachVariant) {
  const std::vector<Variant> variants = {realExample(), complexExample(), stoppingVariant()};
  // Parallel to variants: the run at an index belongs to the variant at the same index. The runs
  // are made once and used for both dialects.
  std::vector<VariantRun> runs;
  for (const Variant& variant : variants) runs.push_back(runVariant(variant));
  const auto keyTable = [&](CsvLocale locale) {
    std::string table = keyTableHeader(locale);
    for (std::size_t i = 0; i < variants.size(); ++i) {
      table += keyTableRow(variants[i], runs[i], locale);
    }
    return table;
  };
  const std::string table = keyTable(CsvLocale::Russian);
  EXPECT_TRUE(table.starts_with("\xEF\xBB\xBFВариант;Код завершения;D;P1;P1, j;P2;P2, j;Zab;"));
  // D = 0.0121 - 0.008 and its roots: the report prints 0.004, -114.922 and -435.078.
  EXPECT_NE(table.find("\r\nreal;0;0,00410000;-114,922;;-435,078;;2,99578;72,5677;"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("\r\ncomplex;0;-0,400000;-90,9091;287,480;-90,9091;-287,480;29,9578;"),
            std::string::npos)
      << table;
  // A variant that stops: its code and the values up to the stop.
  EXPECT_NE(table.find("\r\nstop;200;0,0100000;;;"), std::string::npos) << table;
  // In this dialect the comma separates the fields and the point stands in the numbers.
  const std::string english = keyTable(CsvLocale::English);
  EXPECT_NE(english.find("\r\nreal,0,0.00410000,-114.922,,-435.078,"), std::string::npos);
}

// A later key reads back which variants an earlier key.csv spoke of, to know their files: each
// name as the table gave it, whatever quoting or guard its cell took, in both dialects; and a
// file that is no key table says nothing.
TEST(AnswerKey, ReadsTheVariantsNamesBackFromAnEarlierKeyTable) {
  // Only the name changes from case to case, so one run is enough for all the rows.
  Variant variant = realExample();
  const VariantRun run = runVariant(variant);
  const char* names[] = {
      "Иванов",
      "Петров; П.",         // the Russian dialect's separator, quoted there
      "Smith, J.",          // the English one's
      "say \"hi\"",         // quotes doubled
      "=HYPERLINK(\"x\")",  // guarded by ' against the spreadsheet
      "+7",                 // a number: left as it is
      "@home",
      "-x",
  };
  for (const CsvLocale locale : {CsvLocale::Russian, CsvLocale::English}) {
    // The separator is recognised from the heading line alone, which is passed without its line
    // ending, as a reader that takes the file line by line would have it.
    const std::optional<char> separator =
        keyTableSeparator(keyTableHeader(locale).substr(0, keyTableHeader(locale).find('\r')));
    ASSERT_TRUE(separator.has_value());
    for (const char* name : names) {
      variant.name = name;
      const std::string row = keyTableRow(variant, run, locale);
      // The name must come back exactly, with the quoting and the guarding apostrophe taken off
      // again. The row is cut at its line ending first; none of the names contains one.
      EXPECT_EQ(keyTableRowName(row.substr(0, row.find("\r\n")), *separator), name) << row;
    }
  }
  // This heading begins with the same column as a key table, so the first column is not enough to
  // tell them apart.
  EXPECT_FALSE(keyTableSeparator("Вариант;L;C;R1;R2;A;B"));  // a table of variants, no key
  EXPECT_FALSE(keyTableSeparator("\xEF\xBB\xBFt;e;i1"));     // a --csv table
  // A name whose quote is never closed, and a line without a separator, give nothing rather than a
  // guessed name, since the result is used to tell which files belong to a variant.
  EXPECT_FALSE(keyTableRowName("\"never closed;0;1", ';'));
  EXPECT_FALSE(keyTableRowName("no separator", ';'));
}

// Six significant digits, wherever the point stands: 0.0041 is filled up with zeros to 0,00410000.
// Rounding may carry into a new digit, and the count is kept then too: 9.999996 becomes 10,0000.
// In a whole number of more than six digits the rest are zeros, as in 12345700. Very small and
// very large values change to a power of ten.
TEST(AnswerKey, WritesNumbersToSignificantDigits) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"0.000631285897537", "0,000631286"},
      {"-2142.94", "-2142,94"},
      {"999999.6", "1000000"},
      {"12345678", "12345700"},
      {"0.0041", "0,00410000"},
      {"1.5e-9", "1,50000E-9"},
      {"-2.5e20", "-2,50000E+20"},
      {"0", "0"},
      {"9.999996", "10,0000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(significantDigits(number(c.value), 6, ','), c.text) << c.value;
}

// Looks for files in the folder of answers that fit no variant and, where a name is nearly right,
// says whose it may be. Nearly right covers case, ё written as е, й written as и and a doubled
// ending.
TEST(AnswerKey, NamesTheFilesOfTheAnswersFolderThatAreNoVariantsAndWhatTheyAreLike) {
  const std::vector<Variant> variants = {{1, "Иванов", {}},  {2, "Ёлкин Пётр", {}},
                                         {3, "Смирнов", {}}, {4, "Иванов Иван", {}},
                                         {5, "Петров", {}},  {6, "Йорк", {}}};
  // One mark for each variant, at the same index. The name of the answer file is derived in the
  // same way as that of the report, so a student's file has to be called exactly what the program
  // would call it.
  std::vector<VariantMarks> marks(variants.size());
  for (std::size_t i = 0; i < variants.size(); ++i) {
    marks[i].answerFile = reportFileName(variants[i].name);
  }
  marks[0].standing = VariantMarks::Standing::Checked;
  // Петров's file was found as "петров.txt" by a system that ignores case.
  marks[4].standing = VariantMarks::Standing::Checked;
  // "Иванов.txt" is an exact match and ".DS_Store" a hidden file; neither may appear in the
  // result. "петров.txt" may not either: its variant is marked as checked, and no file with the
  // exact name is there, so this file must be the one that was read.
  const std::vector<std::string> files = {"Иванов.txt",          "Елкин Петр.txt", "смирнов.txt",
                                          "Иванов Иван.txt.txt", ".DS_Store",      "notes.md",
                                          "петров.txt",          "иорк.txt",       "иванов.txt"};
  // Sorted by the bytes of the names, which puts Latin letters before Cyrillic and capitals before
  // small ones. The second entry is empty when no variant is suggested, as for "иванов.txt", whose
  // variant already has its own file.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"notes.md", ""},
      // "иванов.txt" beside "Иванов.txt" is another file, on a system that keeps case.
      {"Елкин Петр.txt", "Ёлкин Пётр"},
      {"Иванов Иван.txt.txt", "Иванов Иван"},
      {"иванов.txt", ""},
      {"иорк.txt", "Йорк"},
      {"смирнов.txt", "Смирнов"},
  };
  const std::vector<StrayAnswerFile> strays = strayAnswerFiles(files, variants, marks);
  std::vector<std::pair<std::string, std::string>> found;
  for (const StrayAnswerFile& stray : strays) {
    // The suggestion is an index into variants and may be missing, so it is tested before it is
    // used.
    found.emplace_back(stray.file, stray.like ? variants[*stray.like].name : "");
  }
  EXPECT_EQ(found, expected);
  const auto smirnov = std::find_if(strays.begin(), strays.end(), [](const StrayAnswerFile& s) {
    return s.file == "смирнов.txt";
  });
  // An ASSERT because the iterator is dereferenced below.
  ASSERT_NE(smirnov, strays.end());
  const std::string row = marksTableStrayRow(*smirnov, variants, CsvLocale::Russian);
  // A stray file gets a row in the same ten columns as the students. The variant's field at the
  // start is empty, and so are the counts and the code, so the row cannot be taken for a student's
  // result.
  EXPECT_EQ(row,
            ";смирнов.txt;;;;;;;файл не относится ни к одному варианту, похоже на «Смирнов.txt» "
            "(вариант «Смирнов»), но имя должно совпадать;\r\n");
}

TEST(AnswerKey, MarksEachStudentsAnswerFile) {
  const std::vector<Variant> variants = {
      realExample(),
      complexExample(),
      stoppingVariant(),
      {4, "Петров", {"0.01", "0.001", "10", "10", "100", "30"}},
      {5, "Сидоров", {"0.01", "0.001", "10", "10", "100", "30"}}};
  std::vector<VariantMarks> marks;
  // Does for one student what the key does: run the variant, check the answers against the run and
  // condense the check into a mark. The name of the file is set afterwards, as marksOf receives
  // the check and the status and knows nothing of files.
  const auto markOf = [&](const Variant& variant, const char* answers) {
    const VariantRun run = runVariant(variant);
    VariantMarks mark = marksOf(checkSolution(readAnswerFile(answers), run.printed, run.inputs,
                                              run.status == 0 ? "" : run.lastWords, onePercent()),
                                run.status);
    mark.answerFile = reportFileName(variant.name);
    return mark;
  };
  marks.push_back(markOf(variants[0], "Zab = 3.14*ej90\nZvx = 10.5 17.4\nP1 = -114.9\nX = 1\n"));
  marks.push_back(markOf(variants[1], "D = -0.4\n"));
  marks.push_back(markOf(variants[2], "D = 0.01\n"));
  // Built by hand, since there is nothing to run for them. The first keeps the standing it is
  // created with, which means that no file was found; its row must print the file name from the
  // mark, Petrov.txt, and not one derived anew from the variant's name.
  VariantMarks missing, notRead;
  missing.answerFile = "Petrov.txt";
  notRead.answerFile = "Сидоров.txt";
  notRead.standing = VariantMarks::Standing::NotRead;
  notRead.whyNotRead = "это папка";
  notRead.status = 66;
  marks.push_back(missing);
  marks.push_back(notRead);
  std::string table = marksTableHeader(CsvLocale::Russian);
  for (std::size_t i = 0; i < variants.size(); ++i) {
    table += marksTableRow(variants[i], marks[i], CsvLocale::Russian);
  }
  // In the first row P1 is right, Zab and Zvx are wrong and the line with X is unread, which gives
  // 1, 0, 2 and 1; three of the 30 values were judged. The total is 32 for the complex example, as
  // its solution has other steps. A student whose file is missing or unreadable gets empty counts
  // and not zeros, so that an average over the column leaves them out.
  const std::vector<std::string> rows = {
      "\xEF\xBB\xBFВариант;Файл ответов;Верно;Верно по своим данным;Ошибок;Первая ошибка;"
      "Не прочитано строк;Код завершения;Итог;Проверено значений\r\n",
      "real;real.txt;1;0;2;Zab;1;1;есть ошибки, проверено 3 из 30;3\r\n",
      // One value given and right is no whole solution right.
      "complex;complex.txt;1;0;0;;0;0;всё верно, проверено 1 из 32;1\r\n",
      "stop;stop.txt;1;0;0;;0;200;расчёт остановлен (код 200);1\r\n",
      "Петров;Petrov.txt;;;;;;;нет файла ответов;\r\n",
      "Сидоров;Сидоров.txt;;;;;;66;файл ответов не прочитан: это папка;\r\n"};
  std::string expected;
  for (const std::string& row : rows) expected += row;
  // The whole table is compared in one piece, so an extra row, a missing line ending or a shifted
  // separator fails as well.
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace toe
