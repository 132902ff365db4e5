// A student's answers, one value a line, named as the report names them:
//
//   # the inductor, worked out by hand
//   D = 0,004
//   P1 = -114.92
//   I1pr = 9.17*ej31.7        (or "9.17 31.7", "9.17∠31.7": magnitude and angle)
//   Zab = 0.899+j2.858        (or "0.899 + 2.858j": real and imaginary part)
//   P1 = -90.909+j287.48      (a complex root: "-90.909 287.48" too)
//   A1 = −3.443               (the report's label: the first A1 the inductor's, the second
//                              the capacitor's)
//   i3(t) = -3.443*e^(-114.92t) + 1.284*ep2t + 8.751*sin(wt+14.284)
//
// The name ends at "=" or at the first space. Then the numbers of the value, in the order of
// the report's line; what stands between them ("*ej", "+j", "*ep1t+", "*sin(wt+", units) is
// not read, but a minus before a number, or before the "j" of an imaginary part, is its sign.
// A rate times t ("e^(-114.92t)", "exp(-114.92*t)", "sin(314t+") restates a root or the
// frequency and is not one of the numbers. The minus may be typographic (U+2212) or an en
// dash, a power of ten "4.1e-3" or "4.1·10^-3", a decimal comma the student's own notation;
// "#" starts a comment.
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

struct GivenValue {
  int line = 0;
  std::string name;  // as written
  std::vector<WrittenNumber> numbers;
  ComplexWriting writing = ComplexWriting::Unmarked;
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
