// A student's answers, one value a line, named as the report names them:
//
//   # the inductor, worked out by hand
//   D = 0,004
//   P1 = -114.92
//   I1pr = 9.17*ej31.7        (or "9.17 31.7": magnitude and angle)
//   P1 = -90.909+j287.48      (a complex root: "-90.909 287.48" too)
//   i3(t) = -3.443*ep1t + 1.284*ep2t + 8.751*sin(wt+14.284)
//
// The name ends at "=" or at the first space. Then the numbers of the value, in the order of
// the report's line; what stands between them ("*ej", "+j", "*ep1t+", "*sin(wt+", units) is
// not read, but a minus before a number, or before the "j" of an imaginary part, is its sign.
// A decimal comma is the student's own notation and is accepted; "#" starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/written_number.h"

namespace toe {

struct GivenValue {
  int line = 0;
  std::string name;  // as written
  std::vector<WrittenNumber> numbers;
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

// The file's text, UTF-8 with or without a byte-order mark, lines ending in LF or CR LF.
AnswerFile readAnswerFile(std::string_view text);

}  // namespace toe
