// A student's answers, one value a line, named as the report names them:
//
//   # the inductor, worked out by hand
//   D = 0,004
//   P1 = -114.92
//   I1pr = 9.17*ej31.7        (or "9.17 31.7", "9.17∠31.7°", "9.17*e^(j31.7)", "9.17e^(-j*31.7)",
//                              "9.17*exp(j31.7)", "9.17 e^{j31.7}": magnitude and angle)
//   Zab = 0.899+j2.858        (or "0.899 + 2.858j", "j2.858 + 0.899": real and imaginary part)
//   P1 = -90.909+j287.48      (a complex root: "-90.909 287.48" too)
//   A1 = −3.443               (the report's label: the first A1 the inductor's, the second
//                              the capacitor's)
//   i3(t) = -3.443*e^(-114.92t) + 1.284*ep2t + 8.751*sin(wt+14.284)
//   52.299 = -9.091 + 28.748*ctg(fi)        (the report's phase equation, named by its place)
//   Угол fi = 25.09  A = -4.4398            (two values on a line, as the report prints them)
//
// The name ends at "=" (or ":" before a number, or the first space). Then the numbers of the
// value: a minus before a number, or before or after the "j" in front of it, is its sign; the
// "j" marks the imaginary part, wherever it stands beside its number; "ej", "e^(j...)",
// "exp(j...)" and "∠" mark an angle. A time function is read term by term: each term's
// coefficient, its exponent (a rate times t, "e^(-114.92t)", "exp(-114.92*t)", or a root's
// name, "ep1t", "e^(p2*t)"), its sine or cosine with the argument's frequency ("wt", "246t")
// and phase. The minus may be typographic (U+2212) or an en dash, a power of ten "4.1e-3" or
// "4.1·10^-3", a decimal comma the student's own notation; "#" starts a comment. What cannot be
// read with certainty ("-140j-246": is j the first number's or the second's?) is named, with
// its line, and never guessed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/written_number.h"

namespace toe {

// An answer file is a page of handwriting, a few hundred lines at the most. The check's
// report grows with every line that it cannot read, and the page's program has room for the
// check of any text of this size (its fixed memory ran out at about 40 KB of such lines).
inline constexpr std::size_t LARGEST_ANSWER_FILE = std::size_t{16} << 10;

// How the two numbers of a complex value were marked: as magnitude and angle ("*ej", "∠"), as
// real and imaginary part ("+j", "2.858j"), or not at all ("9.17 31.7").
enum class ComplexWriting { Unmarked, Polar, Rectangular };

// One term of a time function as it is written: an exponential A*e^(P1*t), a damped sinusoid
// A*e^(-b*t)*sin(wfree*t + fi), or a sinusoid M*sin(w*t + psi).
struct WrittenTerm {
  enum class Kind { Exponential, DampedSine, Sine };
  Kind kind = Kind::Sine;
  std::size_t coefficient = 0;  // the positions of its numbers among the value's numbers
  std::size_t phase = 0;        // of a sine's phase
  bool cosine = false;          // cos for sin: cos(x) = sin(x + 90°)
  // The exponent: a rate written before t ("-115" of e^(-115t)); or the name of a root, 1 for
  // "p1t" and 2 for "p2t"; or the report's damping ("-bt"); or nothing that could be told.
  std::optional<WrittenNumber> rate;
  int root = 0;
  bool damping = false;
  bool negatedName = false;  // a minus before the root's or the damping's name
  // The number written before t in a sine's argument ("246" of sin(246t - 39)); none for "wt".
  std::optional<WrittenNumber> frequency;
};

struct GivenValue {
  int line = 0;
  // As written; empty for the report's phase equation, which stands without a name.
  std::string name;
  std::vector<WrittenNumber> numbers;
  ComplexWriting writing = ComplexWriting::Unmarked;
  // A time function's terms, when it was written with its functions of t; its numbers are
  // then the terms' coefficients and phases, in the order written.
  std::vector<WrittenTerm> terms;
};

// A line that could not be read, and why, in words for the student.
struct UnreadLine {
  int line = 0;
  std::string reason;
};

struct AnswerFile {
  std::vector<GivenValue> values;  // in the order of the file
  std::vector<UnreadLine> unread;
};

// The file's bytes: UTF-8 or UTF-16 (see text_of_file.h), lines ending in LF or CR LF.
AnswerFile readAnswerFile(std::string_view bytes);

}  // namespace toe
