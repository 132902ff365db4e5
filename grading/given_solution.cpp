#include "grading/given_solution.h"

#include <algorithm>

#include "grading/counted_noun.h"

namespace toe {
namespace {

using TermKind = WrittenTerm::Kind;

// A name without spaces, its Latin letters in lower case.
std::string comparable(std::string_view name) {
  std::string result;
  for (const char c : name) {
    if (c == ' ' || c == '\t') continue;
    result += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return result;
}

// The report's label of the angle fi: "Угол fi= 25.09".
bool isPhaseLabel(std::string_view name) {
  const std::string label = comparable(name);
  for (const std::string_view word :
       {"", "\u0423\u0433\u043e\u043b", "\u0443\u0433\u043e\u043b", "\u0423\u0413\u041e\u041b"}) {
    for (const std::string_view fi : {"fi", "\u03c6", "\u03d5"}) {
      if (label == std::string(word) + std::string(fi)) return true;
    }
  }
  return false;
}

// The labels the report prints for a value where its name stands for it on one path: A1 and A2
// for each element's constants on the real path, the phase equation without a name, "Угол fi",
// "A" and "B" on the complex path. `used` counts each label's uses, which give their order.
struct Labels {
  int a1 = 0, a2 = 0, equation = 0, phase = 0;
};

const SolutionValue* labelled(RootKind roots, const GivenValue& given, Labels& used) {
  const std::string label = comparable(given.name);
  const auto inTurn = [&](int& count, std::string_view first, std::string_view second) {
    return findSolutionValue(roots, count++ == 0 ? first : second);
  };
  if (roots == RootKind::Real) {
    if (label == "a1") return inTurn(used.a1, "A1L", "A1C");
    if (label == "a2") return inTurn(used.a2, "A2L", "A2C");
    return nullptr;
  }
  if (given.name.empty()) return inTurn(used.equation, "eqL", "eqC");
  if (isPhaseLabel(given.name)) return inTurn(used.phase, "fiL", "fiC");
  if (label == "a") return findSolutionValue(roots, "Afree");
  // The report's amplitude is a capital B; a small b is its damping, in e(-bt).
  if (given.name == "B") return findSolutionValue(roots, "Bfree");
  return nullptr;
}

// Whether the name is one of the parts of a complex root the report writes in its time
// functions: the damping b of e(-bt) (δ, α in some books) and the free frequency.
bool namesAPartOfTheRoot(const GivenValue& given) {
  constexpr std::string_view DAMPING[] = {"b", "\u03b4", "\u03b1"};
  if (std::find(std::begin(DAMPING), std::end(DAMPING), given.name) != std::end(DAMPING)) {
    return true;
  }
  const std::string label = comparable(given.name);
  constexpr std::string_view FREQUENCY[] = {"wсв", "wsv", "wfree", "w0", "wc"};
  return std::find(std::begin(FREQUENCY), std::end(FREQUENCY), label) != std::end(FREQUENCY);
}

// Whether the name is one of the other path's, or a label the report prints only there.
bool namesTheOtherPath(RootKind roots, const GivenValue& given) {
  if (findValueOfOtherPath(roots, given.name) != nullptr) return true;
  const std::string label = comparable(given.name);
  if (roots == RootKind::Complex) return label == "a1" || label == "a2";
  return given.name.empty() || isPhaseLabel(given.name) || label == "a" || label == "b";
}

std::string numberCount(std::size_t count) {
  if (count == 1) return "одно число";
  return counted(count, {"число", "числа", "чисел"});
}

std::size_t countOf(const GivenValue& given, TermKind kind) {
  return static_cast<std::size_t>(
      std::count_if(given.terms.begin(), given.terms.end(),
                    [&](const WrittenTerm& t) { return t.kind == kind; }));
}

// The written terms in the value's order: on the real path the two exponentials (by their
// roots' names, else by their rates, the slower root's first as the report's P1 is, else as
// written) and the sinusoid; on the complex path the damped sinusoid and the forced one.
std::vector<std::size_t> termOrderOf(RootKind roots, const GivenValue& given, bool& byRate) {
  std::vector<std::size_t> exponentials, sines, damped;
  for (std::size_t t = 0; t < given.terms.size(); ++t) {
    switch (given.terms[t].kind) {
      case TermKind::Exponential:
        exponentials.push_back(t);
        break;
      case TermKind::Sine:
        sines.push_back(t);
        break;
      case TermKind::DampedSine:
        damped.push_back(t);
        break;
    }
  }
  if (roots == RootKind::Complex) return {damped[0], sines[0]};
  const WrittenTerm& a = given.terms[exponentials[0]];
  const WrittenTerm& b = given.terms[exponentials[1]];
  bool swap = false;
  if (a.root != 0 && b.root != 0 && a.root != b.root) {
    swap = a.root == 2;
  } else if (a.root == 2 || b.root == 1) {
    swap = true;
  } else if (a.rate && b.rate && a.root == 0 && b.root == 0) {
    byRate = true;
    // By size: a rate written with the wrong sign still names its root.
    swap = abs(*valueOf(*a.rate)) > abs(*valueOf(*b.rate));
  }
  if (swap) std::swap(exponentials[0], exponentials[1]);
  return {exponentials[0], exponentials[1], sines[0]};
}

// Why a time function's terms are not the ones its value has, or nothing.
std::optional<std::string> termsProblem(RootKind roots, const GivenValue& given, bool& otherKind) {
  const std::size_t exponentials = countOf(given, TermKind::Exponential);
  const std::size_t sines = countOf(given, TermKind::Sine);
  const std::size_t damped = countOf(given, TermKind::DampedSine);
  if (roots == RootKind::Real) {
    if (exponentials == 2 && sines == 1 && damped == 0) return std::nullopt;
    otherKind = damped > 0;
    return "ожидаются две экспоненты и синусоида: A1*e^(P1t) + A2*e^(P2t) + M*sin(wt+ψ)";
  }
  if (damped == 1 && sines == 1 && exponentials == 0) return std::nullopt;
  otherKind = exponentials > 0 && damped == 0;
  return "ожидаются затухающая и принуждённая синусоиды: A*e^(-bt)*sin(wt+fi) + M*sin(wt+ψ)";
}

bool isRoot(const SolutionValue& value) { return value.name == "P1" || value.name == "P2"; }

// The names of the path's values that stand between positions `after` and `before` and were not
// given, for a line whose name is unknown there; nothing where no given value marks the place,
// or none stands between.
std::string namesForThePlace(std::span<const SolutionValue> values,
                             const std::vector<std::optional<StudentValue>>& given,
                             std::optional<std::size_t> after, std::optional<std::size_t> before) {
  constexpr std::size_t MOST_NAMES = 8;
  if (!after && !before) return "";
  std::vector<std::string_view> names;
  const std::size_t from = after ? *after + 1 : 0, to = before ? *before : values.size();
  for (std::size_t i = from; i < to; ++i) {
    if (!given[i]) names.push_back(values[i].name);
  }
  if (names.empty()) return "";
  std::string text = "; на этом месте решения ожидаются: ";
  for (std::size_t k = 0; k < names.size() && k < MOST_NAMES; ++k) {
    text += (k == 0 ? "" : ", ") + std::string(names[k]);
  }
  if (names.size() > MOST_NAMES) text += ", …";
  return text;
}

}  // namespace

GivenSolution givenSolution(const AnswerFile& answers, RootKind roots, bool pathKnown) {
  GivenSolution solution;
  solution.roots = roots;
  solution.unread = answers.unread;
  const std::span<const SolutionValue> values = solutionValues(roots);
  solution.values.resize(values.size());
  Labels labels;
  // The lines of unknown names, and for each the values given before and after it.
  struct Unknown {
    const GivenValue* given;
    std::optional<std::size_t> after;
  };
  std::vector<Unknown> unknown;
  std::optional<std::size_t> lastPlaced;
  std::vector<std::pair<std::size_t, std::size_t>> placedAfterUnknown;  // unknown's, the value

  for (const GivenValue& given : answers.values) {
    if (!pathKnown) {
      const bool known = findSolutionValue(RootKind::Real, given.name) != nullptr ||
                         findSolutionValue(RootKind::Complex, given.name) != nullptr;
      if (known) {
        solution.unplaced.push_back(&given);
      } else {
        solution.unread.push_back({given.line, "нет значения с именем «" + given.name + "»"});
      }
      continue;
    }
    const SolutionValue* value = findSolutionValue(roots, given.name);
    if (value == nullptr) value = labelled(roots, given, labels);
    if (value == nullptr && roots == RootKind::Complex && namesAPartOfTheRoot(given)) {
      solution.unread.push_back(
          {given.line, "«" + given.name +
                           "» — часть корня P1 = -b + j·wсв, отдельно не проверяется: "
                           "запишите корень, P1 = -b+jwсв"});
      continue;
    }
    if (value == nullptr) {
      if (namesTheOtherPath(roots, given)) {
        solution.otherKind.push_back({given.line, given.name});
      } else {
        unknown.push_back({&given, lastPlaced});
      }
      continue;
    }
    const std::size_t index = indexOf(roots, *value);
    StudentValue student;
    student.given = &given;
    const std::size_t expected = value->numberCount();
    if (isRoot(*value) && given.numbers.size() != expected && given.numbers.size() <= 2) {
      // "P1 = -275+j354" where the roots are real: an answer of the other kind, and wrong.
      student.rootOfOtherKind = true;
    } else if (value->form == ValueForm::Line && !given.terms.empty()) {
      bool otherKind = false;
      if (const auto problem = termsProblem(roots, given, otherKind)) {
        if (otherKind) {
          solution.otherKind.push_back({given.line, std::string(value->name)});
        } else {
          solution.unread.push_back({given.line, *problem});
        }
        continue;
      }
      student.termOrder = termOrderOf(roots, given, student.exponentialsByRate);
    }
    if (!student.rootOfOtherKind && given.numbers.size() != expected) {
      solution.unread.push_back({given.line, "у «" + std::string(value->name) + "» " +
                                                 numberCount(expected) + ", а в строке " +
                                                 numberCount(given.numbers.size())});
      continue;
    }
    if (solution.values[index]) {
      solution.unread.push_back(
          {given.line, "«" + std::string(value->name) + "» уже дано в строке " +
                           std::to_string(solution.values[index]->given->line)});
      continue;
    }
    solution.values[index] = student;
    for (Unknown& u : unknown) {
      if (u.after == lastPlaced) placedAfterUnknown.emplace_back(&u - unknown.data(), index);
    }
    lastPlaced = index;
  }
  for (std::size_t u = 0; u < unknown.size(); ++u) {
    std::optional<std::size_t> before;
    for (const auto& [which, index] : placedAfterUnknown) {
      if (which == u) {
        before = index;
        break;
      }
    }
    // The places are kept in the path's order only when the file kept it.
    if (before && unknown[u].after && *before < *unknown[u].after) before.reset();
    solution.unread.push_back(
        {unknown[u].given->line,
         "нет значения с именем «" + unknown[u].given->name + "»" +
             namesForThePlace(values, solution.values, unknown[u].after, before)});
  }
  // A pair of conjugate roots in the other order is the same pair.
  if (roots == RootKind::Complex) {
    const std::size_t p1 = indexOf(roots, *findSolutionValue(roots, "P1"));
    const std::size_t p2 = indexOf(roots, *findSolutionValue(roots, "P2"));
    const auto imaginaryNegative = [&](std::size_t i) {
      const StudentValue& s = *solution.values[i];
      if (s.rootOfOtherKind || s.given->numbers.size() < 2) return false;
      return s.given->writing == ComplexWriting::Polar
                 ? *valueOf(s.given->numbers[1]) < 0 && *valueOf(s.given->numbers[1]) > -180
                 : *valueOf(s.given->numbers[1]) < 0;
    };
    const bool first = solution.values[p1] && imaginaryNegative(p1);
    const bool second = solution.values[p2] && !imaginaryNegative(p2);
    if (first && (second || !solution.values[p2])) {
      solution.values[p1]->conjugated = true;
      if (solution.values[p2]) solution.values[p2]->conjugated = true;
    } else if (second && !solution.values[p1]) {
      solution.values[p2]->conjugated = true;
    }
  }
  std::stable_sort(solution.unread.begin(), solution.unread.end(),
                   [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });
  return solution;
}

std::vector<std::size_t> writtenPositions(const SolutionValue& value, const StudentValue& student,
                                          RootOrder order) {
  const GivenValue& given = *student.given;
  std::vector<std::size_t> positions;
  if (student.termOrder.empty()) {
    for (std::size_t k = 0; k < given.numbers.size(); ++k) positions.push_back(k);
    return positions;
  }
  std::vector<std::size_t> terms = student.termOrder;
  const bool exponentials = value.parts[0] == ValuePart::Plain;
  if (exponentials && student.exponentialsByRate && order == RootOrder::Swapped) {
    std::swap(terms[0], terms[1]);
  }
  for (const std::size_t t : terms) {
    const WrittenTerm& term = given.terms[t];
    positions.push_back(term.coefficient);
    if (term.kind != TermKind::Exponential) positions.push_back(term.phase);
  }
  return positions;
}

GivenValue writtenInOrder(const SolutionValue& value, const StudentValue& student,
                          RootOrder order) {
  GivenValue written = *student.given;
  written.terms.clear();
  written.numbers.clear();
  for (const std::size_t k : writtenPositions(value, student, order)) {
    written.numbers.push_back(student.given->numbers[k]);
  }
  return written;
}

bool isCosinePhase(const SolutionValue& value, const StudentValue& student, std::size_t k) {
  if (student.termOrder.empty()) return false;
  const GivenValue& given = *student.given;
  if (value.parts[0] == ValuePart::Plain) {
    return k == 3 && given.terms[student.termOrder[2]].cosine;
  }
  return (k == 1 && given.terms[student.termOrder[0]].cosine) ||
         (k == 3 && given.terms[student.termOrder[1]].cosine);
}

std::vector<WrittenRate> writtenRates(const SolutionValue& value, const StudentValue& student,
                                      RootOrder order) {
  std::vector<WrittenRate> rates;
  if (student.termOrder.empty()) return rates;
  const GivenValue& given = *student.given;
  using Of = WrittenRate::Of;
  if (value.parts[0] == ValuePart::Plain) {
    std::vector<std::size_t> terms = student.termOrder;
    if (student.exponentialsByRate && order == RootOrder::Swapped) std::swap(terms[0], terms[1]);
    for (std::size_t slot = 0; slot < 2; ++slot) {
      const WrittenTerm& term = given.terms[terms[slot]];
      const Of of = slot == 0 ? Of::FirstRoot : Of::SecondRoot;
      if (term.rate) rates.push_back({of, term.rate, false});
      if (term.root != 0 && term.negatedName) rates.push_back({of, std::nullopt, true});
      // The damping's name where the roots are real: the rate is the root itself.
      if (term.damping) rates.push_back({of, std::nullopt, !term.negatedName});
    }
    const WrittenTerm& sine = given.terms[terms[2]];
    if (sine.frequency) rates.push_back({Of::ForcedFrequency, sine.frequency, false});
    return rates;
  }
  const WrittenTerm& damped = given.terms[student.termOrder[0]];
  if (damped.rate) rates.push_back({Of::Damping, damped.rate, false});
  if (damped.damping && !damped.negatedName) rates.push_back({Of::Damping, std::nullopt, true});
  if (damped.frequency) rates.push_back({Of::FreeFrequency, damped.frequency, false});
  const WrittenTerm& forced = given.terms[student.termOrder[1]];
  if (forced.frequency) rates.push_back({Of::ForcedFrequency, forced.frequency, false});
  return rates;
}

}  // namespace toe
