// A student's answers taken into the values of the circuit's path: each line's name found
// (as the report names the value, by the report's own label in the report's order, or in
// another spelling), its numbers put in the value's own order and form, and each line that
// names no value of this path kept with the reason, in words for the student.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grading/answer_file.h"
#include "grading/solution_values.h"

namespace toe {

// A rate or a frequency written in a time function's term, and what it stands for.
struct WrittenRate {
  enum class Of { FirstRoot, SecondRoot, Damping, FreeFrequency, ForcedFrequency };
  Of of = Of::FirstRoot;
  std::optional<WrittenNumber> number;  // as written; nothing for a name ("p1t", "-bt", "wt")
  bool growing = false;                 // a name with the wrong sign: e^(-p1t), e^(bt)
};

// A value the student gave, as the check takes it.
struct StudentValue {
  const GivenValue* given = nullptr;  // as read
  // A time function written term by term: for each of the value's terms in its own order,
  // which written term it is; empty for a line of bare numbers, taken in the value's order.
  std::vector<std::size_t> termOrder;
  // The exponentials' terms were told apart by their rates, which name a root by its size,
  // not by its name: with the roots named the other way round they change places.
  bool exponentialsByRate = false;
  bool conjugated = false;  // a complex root written as the conjugate of the report's
  // A root of the other kind: a complex root where the circuit's are real, or a real one where
  // they are complex, with its numbers as written.
  bool rootOfOtherKind = false;
};

// A line whose value belongs to the other kind of solution: a name of the other path's
// values (eqL where the roots are real), or a time function of the other form (a damped
// sinusoid where the process is aperiodic).
struct OtherKindLine {
  int line = 0;
  std::string name;
};

struct GivenSolution {
  RootKind roots = RootKind::Real;
  std::vector<std::optional<StudentValue>> values;  // by the path's order
  std::vector<UnreadLine> unread;                   // in the order of the file
  std::vector<OtherKindLine> otherKind;
  std::vector<const GivenValue*> unplaced;  // named values of a run that stopped before its path
};

// The values of `answers` on path `roots`; with `pathKnown` false (the run stopped before its
// roots) every named value is unplaced.
GivenSolution givenSolution(const AnswerFile& answers, RootKind roots, bool pathKnown);

// The student's numbers of a value, in the value's own order and form, as written: the time
// function's terms in the value's order, with the exponentials told apart by rate taken in
// `order`.
GivenValue writtenInOrder(const SolutionValue& value, const StudentValue& student, RootOrder order);

// For each number of writtenInOrder's value, its position among the numbers as written.
std::vector<std::size_t> writtenPositions(const SolutionValue& value, const StudentValue& student,
                                          RootOrder order);

// Whether number `k` of `written` (from writtenInOrder) is a phase written for a cosine.
bool isCosinePhase(const SolutionValue& value, const StudentValue& student, std::size_t k);

// The rates and frequencies written in a time function, in the value's order of terms.
std::vector<WrittenRate> writtenRates(const SolutionValue& value, const StudentValue& student,
                                      RootOrder order);

}  // namespace toe
