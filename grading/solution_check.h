// The check of a student's solution against the run's own report: each value the student
// gave, the program's number to the student's decimals, and a verdict; the first wrong step
// in the order of the solution with the values it came from; and the typical slips, where the
// numbers show them, said in words.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grading/answer_file.h"
#include "grading/report_values.h"

namespace toe {

struct ValueVerdict {
  const ReportValue* value = nullptr;
  GivenValue given;
  bool right = false;
  std::vector<std::string> programNumbers;  // to the decimals the student wrote
  std::vector<std::string> slips;           // in words; empty when none is recognised
};

struct SolutionCheck {
  // The values given and judged, in the order of the solution.
  std::vector<ValueVerdict> verdicts;
  // The lines that were not read or name no value of this solution, in the order of the file.
  std::vector<UnreadLine> unread;
  // Values given that the run did not reach, because it stopped before them.
  std::vector<GivenValue> notReached;
  // The line that stopped the run ("Runtime error 200 at 0004:000C."), or empty.
  std::string stop;
};

// `printed`: every number of the report, as recorded while it was printed; `stop`: the last
// words of a run that stopped, or empty.
SolutionCheck checkSolution(const AnswerFile& answers, std::span<const PrintedNumber> printed,
                            std::string_view stop);

// Every given value was right, and every line was read.
bool everythingRight(const SolutionCheck& check);

// The section "Проверка решения" that follows the report, its lines ending in CR LF.
std::string checkSectionText(const SolutionCheck& check);

}  // namespace toe
