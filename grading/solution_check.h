// The check of a student's solution, as a careful teacher checks it. The reference is the
// circuit's exact solution, from the six inputs the run stored; the report's printed value
// counts as right too. A value is right when each of its measures lies within the larger of
// what the student's digits claim and what honest rounding of its sources gives (see
// tolerance.h). A value wrong against the reference but right when worked out again from the
// student's own earlier values is right by their data and no error: one mistake carried
// through is one error. Equal answers in another form are equal: angles modulo 360 degrees,
// (A, fi) and (-A, fi + 180), a phasor as magnitude and angle or as real and imaginary part,
// the real roots (and with them the constants) named the other way round throughout.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue_flow.h"
#include "grading/answer_file.h"
#include "grading/given_solution.h"
#include "grading/printed_values.h"
#include "grading/solution_values.h"

namespace toe {

// The tolerance when none is asked for: 1 %, room for a student who rounds every number to
// three significant digits (0.5 % at most) and carries it on.
inline constexpr std::string_view DEFAULT_TOLERANCE_PERCENT = "1";

enum class Verdict { Right, RightByOwnData, Wrong };

struct ValueVerdict {
  const SolutionValue* value = nullptr;
  GivenValue given;
  Verdict verdict = Verdict::Right;
  // The student's numbers as they wrote them, and the exact value's, each number to one digit
  // more than theirs, in their way of writing it: "9.17*ej31.7" and "9.172*ej31.72".
  std::string studentText, exactText;
  std::vector<std::string> slips;  // in words, for a wrong value: the slips and how far off
};

struct SolutionCheck {
  // The values given and judged, in the order of the solution.
  std::vector<ValueVerdict> verdicts;
  // The lines that were not read or name no value of this solution, in the order of the file.
  std::vector<UnreadLine> unread;
  // Values given that the run did not reach, because it stopped before them.
  std::vector<GivenValue> notReached;
  // Lines of the other kind of solution than the circuit's roots give, not judged.
  std::vector<OtherKindLine> otherKind;
  RootKind roots = RootKind::Real;
  // The line that stopped the run ("Runtime error 200 at 0004:000C."), or empty.
  std::string stop;
  // The roots (and the constants with them) named the other way round throughout.
  bool rootsNamedTheOtherWay = false;
  std::string tolerancePercent;  // as given: "1", "0.2"
};

struct CheckSettings {
  // The relative rounding of each source, as a fraction (0.01) and as the person wrote it.
  Ext relativeTolerance;
  std::string tolerancePercent;
};

// The settings for a tolerance in percent as a person types it ("1", "0.2", "0,5"); nothing
// for a text that is no number from 0 to 100.
std::optional<CheckSettings> checkSettings(std::string_view percent);

// `printed`: every number of the report, as recorded while it was printed; `inputs`: the six
// values the run stored, when it read them all; `stop`: the last words of a run that stopped,
// or empty.
SolutionCheck checkSolution(const AnswerFile& answers, std::span<const PrintedNumber> printed,
                            const std::optional<CircuitInputs>& inputs, std::string_view stop,
                            const CheckSettings& settings);

struct CheckCounts {
  int right = 0, rightByOwnData = 0, wrong = 0;
};
CheckCounts countsOf(const SolutionCheck& check);

// The first wrong value in the order of the solution, or nullptr.
const ValueVerdict* firstWrong(const SolutionCheck& check);

// The answers hold no value at all: an empty file, or one of comments alone.
bool nothingGiven(const SolutionCheck& check);

// Something was given, no given value was wrong, every line was read, and none was of the
// other kind of solution: a file with nothing in it is no solution that is right.
bool everythingRight(const SolutionCheck& check);

// How a run that checks a solution ends: with the run's stop when it stopped, else 0 when
// everything is right and the solution-wrong status when not.
int checkStatus(const SolutionCheck& check, int runStatus);

// The six values a run stored, for its exact solution.
std::optional<CircuitInputs> inputsOf(const std::optional<TypedValues>& typed);

}  // namespace toe
