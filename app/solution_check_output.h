// --check: the student's answers are read before the run, the report's numbers are recorded
// as it prints them, and the section "Проверка решения" follows the report on its console.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue_flow.h"
#include "grading/answer_file.h"
#include "grading/solution_check.h"
#include "report/printed_number.h"

namespace toe {

class SolutionCheckRun {
 public:
  // Reads the answers of `path`, to be judged with `settings`; see failure().
  SolutionCheckRun(const std::string& path, CheckSettings settings);
  SolutionCheckRun(const SolutionCheckRun&) = delete;
  SolutionCheckRun& operator=(const SolutionCheckRun&) = delete;

  // The line for the error stream when the answers cannot be read, without its line end.
  const std::optional<std::string>& failure() const { return failure_; }

  // Where the run records the report's numbers.
  std::vector<PrintedNumber>* record() { return &printed_; }
  // After the run: the check's section on `console` (unless the person broke the run off or
  // the screen is gone), and the run's status as the check sees it: the stop's when the run
  // stopped, the solution-wrong status when a value is wrong or a line unread, else 0.
  int finish(Console& console, const RunOutcome& outcome);

 private:
  AnswerFile answers_;
  CheckSettings settings_;
  std::vector<PrintedNumber> printed_;
  std::optional<std::string> failure_;
};

}  // namespace toe
