/*
 * Matches a student's answers to the numbers the run printed, judges each to the precision the
 * student wrote, and renders the result as Russian text. checkSolution sends every answer to one
 * of three places: the unread lines, the values not reached, or a verdict from judge, which also
 * looks for a recognisable slip in a wrong one. checkSectionText and everythingRight then work
 * from the finished SolutionCheck alone. Its verdicts point at ReportValue entries, so those must
 * outlive it.
 */
#include "grading/solution_check.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "circuit/phasor.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

// An angle is judged to 0.1 degree, or to one unit of the last digit when more decimals were
// written: one written in whole degrees is read as tenths, 32 as 32.0, so that 31.716 is not
// taken for 32.
WrittenNumber asJudged(const WrittenNumber& written, NumberRole role) {
  if (role != NumberRole::Angle || written.decimals > 0) return written;
  WrittenNumber tenths = written;
  // Digits and decimals must change together: "32" with 0 decimals becomes "320" with 1, which is
  // still 32.0.
  tenths.digits += '0';
  tenths.decimals = 1;
  return tenths;
}

// The same allowance of 1 is passed for both roles; the role only changes how an angle written in
// whole degrees is read. The text left in shown becomes the program's column in the report.
bool agrees(Ext programValue, const WrittenNumber& written, NumberRole role, std::string& shown) {
  return agreesWithin(programValue, asJudged(written, role), 1, shown);
}

// For the slip and exchange tests, which need the answer but not the program's number as text.
bool agrees(Ext programValue, const WrittenNumber& written, NumberRole role) {
  std::string shown;
  return agrees(programValue, written, role, shown);
}

// Whether a number the program derives from its own value agrees with the student's; a
// derivation beyond the extended range agrees with nothing.
bool derivedAgrees(const std::function<Ext()>& derive, const WrittenNumber& written,
                   NumberRole role) {
  try {
    // derive runs inside the try because its arithmetic can itself throw RunStop; this is why
    // callers pass a function and not a finished value.
    return agrees(derive(), written, role);
  } catch (const RunStop&) {
    return false;
  }
}

// The words for the k-th number of a value, in the genitive: "угла", "модуля", "числа №3".
std::string numberWord(const ReportValue& value, std::size_t k) {
  switch (value.form) {
    case ValueForm::Number:
      // Empty for a single plain number: numberSlips then leaves the word out of its sentence.
      return value.numbers[k] == NumberRole::Angle ? "угла" : "";
    case ValueForm::Phasor:
      return k == 0 ? "модуля" : "угла";
    case ValueForm::ComplexNumber:
      return k == 0 ? "действительной части" : "мнимой части";
    case ValueForm::Line:
      break;
  }
  return "числа №" + std::to_string(k + 1);
}

// The slips that one wrong number shows, in words.
void numberSlips(const ReportValue& value, std::size_t k, Ext x, const WrittenNumber& written,
                 std::vector<std::string>& slips) {
  const NumberRole role = value.numbers[k];
  const std::string of = numberWord(value, k);
  const std::string ofText = of.empty() ? "" : " " + of;
  // The sign is tried first, for both roles, and ends the search. For x = 90 and a written -90,
  // both -x and x - 180 agree, and only the sign is reported.
  if (derivedAgrees([&] { return -x; }, written, role)) {
    slips.push_back("неверный знак" + ofText + ": верно число с обратным знаком");
    return;
  }
  if (role != NumberRole::Angle) return;
  // An angle of 90 written as 1.57 is caught here. The tests from here on form one else-if chain,
  // so a number gets at most one slip.
  if (derivedAgrees([&] { return x * DEG_TO_RAD; }, written, role)) {
    slips.push_back("угол" + (of == "угла" ? std::string() : " (" + of + ")") +
                    " записан в радианах, а нужен в градусах");
  } else if (derivedAgrees([&] { return x * RAD_TO_DEG; }, written, role)) {
    slips.push_back("градусы приняты за радианы: угол" +
                    (of == "угла" ? std::string() : " (" + of + ")") +
                    " лишний раз умножен на 180/π");
  } else if (derivedAgrees([&] { return x + 180; }, written, role) ||
             derivedAgrees([&] { return x - 180; }, written, role)) {
    // For a program angle of 31.7 this catches 211.7 and -148.3.
    slips.push_back("фаза" + (of == "угла" ? std::string() : " " + of) + " отличается на 180°");
  } else if (derivedAgrees([&] { return x + 360; }, written, role) ||
             derivedAgrees([&] { return x - 360; }, written, role)) {
    // The angle -90 written as 270 lands here. The slip only explains the difference; the verdict
    // stays wrong.
    slips.push_back("угол отличается на 360°: это тот же угол, но в решении он записан так, " +
                    std::string("как в отчёте"));
  }
}

// Two values that a slip of the pen exchanges: the roots, and the constants of one element.
std::optional<std::string_view> partnerOf(std::string_view name) {
  constexpr std::pair<std::string_view, std::string_view> PAIRS[] = {
      {"P1", "P2"}, {"A1L", "A2L"}, {"A1C", "A2C"}};
  // Each pair is listed once and matched from either side.
  for (const auto& [a, b] : PAIRS) {
    if (name == a) return b;
    if (name == b) return a;
  }
  return std::nullopt;
}

std::size_t indexOf(std::span<const ReportValue> values, std::string_view name) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].name == name) return i;
  }
  // An absent name gives size(), which judge recognises as out of range.
  return values.size();
}

// Relies on checkSolution: given.numbers is as long as value.numbers, and program is not empty.
// With an empty program the loop would not run and the verdict would stay right.
ValueVerdict judge(const ReportValue& value, const GivenValue& given,
                   const std::vector<PrintedNumber>& program, const ReachedValues& reached) {
  ValueVerdict verdict{&value, given, true, {}, {}};
  std::vector<bool> numberRight;
  for (std::size_t k = 0; k < program.size(); ++k) {
    std::string shown;
    const WrittenNumber& written = given.numbers[k];
    numberRight.push_back(agrees(program[k].value, written, value.numbers[k], shown));
    verdict.programNumbers.push_back(shown);
    // The loop goes on after a wrong number, because programNumbers and numberRight need an entry
    // for every one.
    verdict.right = verdict.right && numberRight.back();
  }
  if (verdict.right) return verdict;

  // Exchanged with its partner: every number agrees with the other value's.
  if (const std::optional<std::string_view> partner = partnerOf(value.name)) {
    // reached.numbers runs parallel to reportValues for the same roots, so an index found in one
    // serves for the other.
    const std::size_t index = indexOf(reportValues(reached.roots), *partner);
    // Gives the reference below something to bind to when the partner has no entry.
    const std::vector<PrintedNumber> none;
    const std::vector<PrintedNumber>& other =
        index < reached.numbers.size() ? reached.numbers[index] : none;
    // An unreached partner must be ruled out here, since a loop over no numbers would leave all
    // true. Equal sizes keep given.numbers[k] in range.
    bool all = !other.empty() && other.size() == program.size();
    for (std::size_t k = 0; all && k < other.size(); ++k) {
      all = agrees(other[k].value, given.numbers[k], value.numbers[k]);
    }
    // The exchange explains the whole value, so it replaces the slips of single numbers. With P1 =
    // -10 and P2 = -40, a given P1 of -40 gets this one sentence.
    if (all) {
      verdict.slips.push_back(std::string(value.name) + " и " + std::string(*partner) +
                              " переставлены местами");
      return verdict;
    }
  }
  // True when exactly one of the two numbers is wrong; when both are, only numberSlips below may
  // add something.
  if (value.form == ValueForm::Phasor && numberRight[0] != numberRight[1]) {
    verdict.slips.push_back(numberRight[0] ? "модуль верен, угол неверен"
                                           : "угол верен, модуль неверен");
  }
  for (std::size_t k = 0; k < program.size(); ++k) {
    if (!numberRight[k]) numberSlips(value, k, program[k].value, given.numbers[k], verdict.slips);
  }
  return verdict;
}

// Russian takes one noun form after 2 to 4 and another from 5 on; 0 shares the latter.
std::string numberCount(std::size_t count) {
  if (count == 1) return "одно число";
  if (count >= 2 && count <= 4) return std::to_string(count) + " числа";
  return std::to_string(count) + " чисел";
}

// A value's numbers written as the report writes them.
std::string asTheReportWrites(ValueForm form, const std::vector<std::string>& numbers) {
  // The phasor and complex forms need two strings; the others are joined by two spaces, so a
  // single number comes out unchanged.
  switch (form) {
    case ValueForm::Phasor:
      return numbers[0] + "*ej" + numbers[1];
    case ValueForm::ComplexNumber:
      return numbers[0] + "+j" + numbers[1];
    case ValueForm::Number:
    case ValueForm::Line:
      break;
  }
  std::string text;
  for (const std::string& number : numbers) text += (text.empty() ? "" : "  ") + number;
  return text;
}

// Characters, not bytes, for the columns: the texts are UTF-8.
std::size_t characters(std::string_view text) {
  // Skips UTF-8 continuation bytes, 10xxxxxx: "угол" is 8 bytes but counts as 4.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(std::string text, std::size_t width) {
  const std::size_t length = characters(text);
  // Text longer than the width is returned whole, never cut.
  if (length < width) text.append(width - length, ' ');
  return text;
}

constexpr std::string_view LINE_END = "\r\n";
constexpr std::size_t NAME_WIDTH = 6, COLUMN_LIMIT = 20;

}  // namespace

SolutionCheck checkSolution(const AnswerFile& answers, std::span<const PrintedNumber> printed,
                            std::string_view stop) {
  SolutionCheck check;
  check.stop = std::string(stop);
  check.unread = answers.unread;
  const ReachedValues reached = readReachedValues(printed);
  const std::span<const ReportValue> values = reportValues(reached.roots);
  // One slot per value of the path, pointing into answers.values. It reveals duplicates and turns
  // the order of the file into the order of the solution.
  std::vector<const GivenValue*> givenFor(values.size(), nullptr);

  for (const GivenValue& given : answers.values) {
    const ReportValue* value = nullptr;
    if (reached.anyPrinted) {
      value = findReportValue(reached.roots, given.name);
      if (value == nullptr) {
        const ReportValue* other = findValueOfOtherPath(reached.roots, given.name);
        check.unread.push_back(
            {given.line,
             other != nullptr
                 ? "«" + std::string(other->name) + "» есть только в решении с " +
                       (reached.roots == RootKind::Real ? "комплексными" : "действительными") +
                       " корнями, а корни этой цепи " +
                       (reached.roots == RootKind::Real ? "действительные" : "комплексные")
                 : "нет значения с именем «" + given.name + "»"});
        continue;
      }
    } else {
      // The run stopped before the roots: the path is not known, and nothing can be judged.
      value = findReportValue(RootKind::Real, given.name);
      // A name known to either path counts as a value not reached; only one unknown to both is
      // reported as unread.
      if (value == nullptr) value = findReportValue(RootKind::Complex, given.name);
      if (value == nullptr) {
        check.unread.push_back({given.line, "нет значения с именем «" + given.name + "»"});
      } else {
        check.notReached.push_back(given);
      }
      continue;
    }
    // judge indexes the given numbers by the program's, so a line with another count must not get
    // that far.
    if (given.numbers.size() != value->numbers.size()) {
      check.unread.push_back({given.line, "у «" + std::string(value->name) + "» " +
                                              numberCount(value->numbers.size()) + ", а в строке " +
                                              numberCount(given.numbers.size())});
      continue;
    }
    // The subtraction needs findReportValue to return an entry of the very array that values
    // spans.
    const std::size_t index = static_cast<std::size_t>(value - values.data());
    // The first line for a value wins; a later one is reported with the number of the first.
    if (givenFor[index] != nullptr) {
      check.unread.push_back({given.line, "«" + std::string(value->name) + "» уже дано в строке " +
                                              std::to_string(givenFor[index]->line)});
      continue;
    }
    givenFor[index] = &given;
  }
  // The lines unread from the start and those rejected above were collected separately; sorting
  // merges them into the order of the file.
  std::sort(check.unread.begin(), check.unread.end(),
            [](const UnreadLine& a, const UnreadLine& b) { return a.line < b.line; });

  // Walking values, not answers, puts the verdicts in solution order, which checkSectionText needs
  // to find the first mistake. With nothing printed, the loop above has already filed every
  // answer.
  for (std::size_t i = 0; i < values.size() && reached.anyPrinted; ++i) {
    if (givenFor[i] == nullptr) continue;
    if (reached.numbers[i].empty()) {
      check.notReached.push_back(*givenFor[i]);
      continue;
    }
    check.verdicts.push_back(judge(values[i], *givenFor[i], reached.numbers[i], reached));
  }
  return check;
}

bool everythingRight(const SolutionCheck& check) {
  // Values not reached do not count against the student, and a check with no verdicts passes if
  // every line was read.
  return check.unread.empty() &&
         std::all_of(check.verdicts.begin(), check.verdicts.end(),
                     [](const ValueVerdict& verdict) { return verdict.right; });
}

std::string checkSectionText(const SolutionCheck& check) {
  std::string text = "--------Проверка решения--------";
  text += LINE_END;
  const ValueVerdict* firstWrong = nullptr;
  int wrong = 0;
  // The columns as wide as their longest text, up to a limit past which a long time
  // function simply takes more of its line.
  std::vector<std::pair<std::string, std::string>> shown;  // the student's, the program's
  std::size_t studentWidth = 0, programWidth = 0;
  for (const ValueVerdict& verdict : check.verdicts) {
    std::vector<std::string> written;
    for (const WrittenNumber& number : verdict.given.numbers) written.push_back(number.text);
    // One pair per verdict at the same index, since the rows below read shown[v]. This pass comes
    // first because the widths must be known before the first row is written.
    shown.emplace_back(asTheReportWrites(verdict.value->form, written),
                       asTheReportWrites(verdict.value->form, verdict.programNumbers));
    studentWidth = std::min(COLUMN_LIMIT, std::max(studentWidth, characters(shown.back().first)));
    programWidth = std::min(COLUMN_LIMIT, std::max(programWidth, characters(shown.back().second)));
  }
  for (std::size_t v = 0; v < check.verdicts.size(); ++v) {
    const ValueVerdict& verdict = check.verdicts[v];
    text += padded(std::string(verdict.value->name), NAME_WIDTH) +
            " ваше: " + padded(shown[v].first, studentWidth) +
            "  программа: " + padded(shown[v].second, programWidth) + "  " +
            (verdict.right ? "верно" : "ошибка");
    for (std::size_t i = 0; i < verdict.slips.size(); ++i) {
      text += (i == 0 ? ": " : "; ") + verdict.slips[i];
    }
    text += LINE_END;
    if (!verdict.right) {
      ++wrong;
      // Verdicts are in solution order, so the first wrong one met is the earliest wrong step.
      if (firstWrong == nullptr) firstWrong = &verdict;
    }
  }
  for (const UnreadLine& line : check.unread) {
    text += "Строка " + std::to_string(line.line) + " не прочитана: " + line.reason;
    text += LINE_END;
  }
  if (!check.stop.empty()) {
    text += "Расчёт остановлен (" + check.stop + ")";
    if (check.notReached.empty()) {
      text += ", но все данные значения он успел найти";
    } else {
      text += ", не проверены — расчёт до них не дошёл:";
      for (std::size_t i = 0; i < check.notReached.size(); ++i) {
        text += (i == 0 ? " " : ", ") + check.notReached[i].name;
      }
    }
    text += LINE_END;
  }
  if (firstWrong != nullptr) {
    const ReportValue& value = *firstWrong->value;
    text += "Первая ошибка по ходу решения: " + std::string(value.name) + " (" +
            std::string(value.meaning) + ").";
    text += LINE_END;
    if (value.sources.empty()) {
      text += "  Это значение вычисляется прямо из исходных данных L, C, R1, R2, A, B.";
    } else {
      text += "  Это значение вычисляется из:";
      for (std::size_t i = 0; i < value.sources.size(); ++i) {
        const std::string_view source = value.sources[i];
        const auto found = std::find_if(
            check.verdicts.begin(), check.verdicts.end(),
            [source](const ValueVerdict& verdict) { return verdict.value->name == source; });
        // The standing comes from the verdicts alone, so a source whose line was rejected or whose
        // value was not reached also reads "не дано".
        const std::string_view standing =
            found == check.verdicts.end() ? "не дано" : (found->right ? "верно" : "ошибка");
        text += (i == 0 ? " " : ", ") + std::string(source) + " — " + std::string(standing);
      }
      text += ".";
    }
    text += LINE_END;
  }
  const int right = static_cast<int>(check.verdicts.size()) - wrong;
  // Must be asked before wrong == 0, which also holds with no verdicts and would announce that all
  // values are right.
  if (check.verdicts.empty()) {
    text += "Итог: ни одно значение не проверено.";
  } else if (wrong == 0) {
    text += "Итог: все проверенные значения верны (" + std::to_string(right) + ").";
  } else {
    text += "Итог: верно " + std::to_string(right) + ", ошибок " + std::to_string(wrong) + ".";
  }
  text += LINE_END;
  return text;
}

}  // namespace toe
