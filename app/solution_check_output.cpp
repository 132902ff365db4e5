#include "app/solution_check_output.h"

#include "app/command_line.h"
#include "app/input_file.h"
#include "app/shown_name.h"
#include "grading/check_text.h"
#include "grading/solution_check.h"
#include "grading/text_encoding_guess.h"

namespace toe {

SolutionCheckRun::SolutionCheckRun(const std::string& path, CheckSettings settings)
    : settings_(std::move(settings)) {
  std::string text;
  if (const std::optional<std::string> failure = readInputFile(path, LARGEST_ANSWER_FILE, text)) {
    failure_ = "toe-transient: ответы " + inGuillemets(path) + " не прочитаны: " + *failure;
    return;
  }
  if (const std::optional<std::string> problem = notUtf8Problem(text)) {
    failure_ = "toe-transient: ответы " + inGuillemets(path) + " не прочитаны: " + *problem;
    return;
  }
  answers_ = readAnswerFile(text);
}

int SolutionCheckRun::finish(Console& console, const RunOutcome& outcome) {
  // A normal end, or a stop with its message: the person is there to read the check. After
  // the break key they asked to leave, and a lost screen shows nothing.
  const bool stopped = outcome.end == RunEnd::Stopped;
  if (outcome.end != RunEnd::Complete && !stopped) return outcome.status;
  const SolutionCheck check = checkSolution(answers_, printed_, inputsOf(outcome.typed),
                                            stopped ? outcome.lastWords : std::string(), settings_);
  try {
    console.write(checkSectionText(check));
    console.flush();
  } catch (const BreakKeyPressed&) {
    return statusCode(ExitStatus::BreakKey);
  } catch (const ConsoleLost&) {
    return stopped ? outcome.status : statusCode(ExitStatus::ConsoleLost);
  }
  return checkStatus(check, stopped ? outcome.status : statusCode(ExitStatus::Normal));
}

}  // namespace toe
