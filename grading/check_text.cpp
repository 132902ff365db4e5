/*
 * Turns a finished SolutionCheck into the Russian text that follows the report, and judges nothing
 * itself: the verdicts, counts and first wrong value come ready from the check and its helpers.
 * checkSectionText appends to a single string in reading order: the rule, a row for each verdict,
 * the notes that apply, and the closing tally. Rows go through valueLines, which picks a layout by
 * length, and the sentences through appendWrapped, which breaks them at CHECK_LINE_WIDTH. Widths
 * are counted in UTF-8 characters, since Cyrillic letters take two bytes each.
 */
#include "grading/check_text.h"

#include <algorithm>

#include "circuit/phasor.h"
#include "numbers/number_format.h"

namespace toe {
namespace {

constexpr std::string_view LINE_END = "\r\n";
// With both columns at the limit of 16, a row is 7 for the name, 7 for " ваше: ", 16, 9 for "
// точно: ", 16, 2 spaces, and 21 for the longest verdict plus its colon: 79, exactly
// CHECK_LINE_WIDTH. Widening a column, a label or a verdict word pushes such rows into the
// two-line layout.
constexpr std::size_t NAME_WIDTH = 7, COLUMN_LIMIT = 16;
// Where a value's broken line goes on: under its numbers, past its name.
constexpr std::size_t VALUE_INDENT = NAME_WIDTH + 1, SLIP_INDENT = NAME_WIDTH + 3;
constexpr std::size_t NOTE_INDENT = 2;

// Characters, not bytes, for the columns: the texts are UTF-8.
std::size_t characters(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped, so "°", two bytes, counts as
  // one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The bytes of the first `count` characters of `text` (all of it when shorter).
std::size_t prefixOf(std::string_view text, std::size_t count) {
  // Stops at the lead byte of the character after the last wanted one, so a character is not cut
  // in half: for "°C" and a count of 1 it passes both bytes of "°" and returns 2.
  std::size_t at = 0;
  for (std::size_t n = 0; at < text.size(); ++at) {
    if ((text[at] & 0xC0) != 0x80 && n++ == count) break;
  }
  return at;
}

// Text already wider than the column is returned whole, not cut. std::setw would count bytes and
// misalign Cyrillic.
std::string padded(std::string text, std::size_t width) {
  const std::size_t length = characters(text);
  if (length < width) text.append(width - length, ' ');
  return text;
}

// `start`, then the words of `rest`, broken between words into lines of CHECK_LINE_WIDTH,
// each line after the first indented by `indent`; "%" and "°" stay with the number before.
void appendWrapped(std::string& text, std::string start, std::string_view rest,
                   std::size_t indent) {
  // `start` is taken as it is and not broken, so callers pass one that fits a line. With an empty
  // `rest` the result is just `start` and the line end.
  std::string line = std::move(start);
  std::size_t at = 0;
  while (at < rest.size()) {
    while (at < rest.size() && rest[at] == ' ') ++at;
    // Finds the end of the next word; in "Допуск 1 %" the word after "Допуск" is "1 %", its inner
    // space kept.
    std::size_t end = rest.find(' ', at);
    if (end == std::string_view::npos) end = rest.size();
    // A unit after its number is one word with it.
    while (end < rest.size() && (rest.substr(end + 1).starts_with("%") ||
                                 rest.substr(end + 1).starts_with("\xC2\xB0"))) {
      end = rest.find(' ', end + 1);
      if (end == std::string_view::npos) end = rest.size();
    }
    std::string_view word = rest.substr(at, end - at);
    at = end;
    while (!word.empty()) {
      // A word longer than a line (a name of the student's own) is broken where a line ends,
      // rather than by the console.
      const std::string_view piece =
          word.substr(0, prefixOf(word, std::max<std::size_t>(CHECK_LINE_WIDTH - indent, 1)));
      word.remove_prefix(piece.size());
      // A line that holds nothing but its indent takes the first piece directly, without a
      // separating space and without being broken again. This is also why a `start` of two spaces
      // works as a first-line indent.
      const bool fresh =
          characters(line) <= indent && line.find_first_not_of(' ') == std::string::npos;
      // The 1 is the separating space. A piece has at most CHECK_LINE_WIDTH - indent characters,
      // so it fits on the new line after the indent.
      if (!fresh && characters(line) + 1 + characters(piece) > CHECK_LINE_WIDTH) {
        while (line.ends_with(' ')) line.pop_back();
        text += line;
        text += LINE_END;
        line = std::string(indent, ' ');
      } else if (!fresh && !line.ends_with(' ')) {
        line += ' ';
      }
      line += piece;
    }
  }
  while (line.ends_with(' ')) line.pop_back();
  text += line;
  text += LINE_END;
}

// With no `start`, the first line begins at the left edge and only the later ones are indented.
void appendWrapped(std::string& text, std::string_view sentence, std::size_t indent) {
  appendWrapped(text, "", sentence, indent);
}

std::string_view verdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Right:
      return "верно";
    case Verdict::RightByOwnData:
      return "верно по вашим данным";
    case Verdict::Wrong:
      break;
  }
  // Wrong leaves the switch to arrive here, which also gives the function a result after its last
  // case.
  return "ошибка";
}

// The header's rule, by the tolerance asked for.
std::string ruleText(const SolutionCheck& check) {
  // The relative tolerance is read as an angle in radians: 0.01 comes to about 0.57°. If the
  // settings can't be made from the percent text, the angle shown is 0.
  const std::optional<CheckSettings> settings = checkSettings(check.tolerancePercent);
  const Ext degrees = settings ? settings->relativeTolerance * RAD_TO_DEG : Ext(0);
  const std::string percent = check.tolerancePercent + " %";
  return "Сравнение с точным решением цепи. Допуск " + percent +
         ": каждое число, из которого вычислено значение, и само значение могут быть "
         "округлены на " +
         percent + " (угол — на " + formatReal(degrees, 0, 2) +
         "°), а число с немногими цифрами — на половину единицы последней из них.";
}

std::string valueLines(const ValueVerdict& verdict, std::size_t studentWidth,
                       std::size_t exactWidth) {
  std::string text;
  std::string slips;
  for (std::size_t i = 0; i < verdict.slips.size(); ++i) {
    slips += (i == 0 ? "" : "; ") + verdict.slips[i];
  }
  const std::string name = padded(std::string(verdict.value->name), NAME_WIDTH);
  // The colon announces the slips, so it appears only when there are some.
  const std::string word = std::string(verdictWord(verdict.verdict)) + (slips.empty() ? "" : ":");
  std::string whole = name + " ваше: " + padded(verdict.studentText, studentWidth) +
                      "  точно: " + padded(verdict.exactText, exactWidth) + "  " + word;
  if (characters(whole) > CHECK_LINE_WIDTH) {
    // A long line of numbers: the exact value under the student's; numbers longer still (as
    // many digits as a student cares to write) broken onto lines of their own.
    const std::string mine = name + " ваше: " + verdict.studentText;
    if (characters(mine) > CHECK_LINE_WIDTH) {
      appendWrapped(text, name + " ваше:", verdict.studentText, VALUE_INDENT);
    } else {
      text += mine;
      text += LINE_END;
    }
    // The indent of 8 puts "точно:" directly under "ваше:", which follows the 7-wide name and a
    // space.
    const std::string exactStart = std::string(VALUE_INDENT, ' ') + "точно:";
    whole = exactStart + " " + verdict.exactText + "  " + word;
    if (characters(whole) > CHECK_LINE_WIDTH) {
      appendWrapped(text, exactStart, verdict.exactText, VALUE_INDENT);
      // Once the exact value is broken over several lines, the verdict gets a line of its own, and
      // the slips follow it there.
      whole = std::string(SLIP_INDENT, ' ') + word;
    }
  }
  appendWrapped(text, whole, slips, SLIP_INDENT);
  return text;
}

// The nominative, for "корни этой цепи …"; the same sentence needs the instrumental for the other
// kind and spells it out itself.
std::string pathWords(RootKind roots) {
  return roots == RootKind::Real ? "действительные" : "комплексные";
}

}  // namespace

std::string tallyText(const SolutionCheck& check) {
  // Right and wrong are printed even when zero, the other counts only when positive: 20 right, 2
  // by own data and 1 wrong give "верно 20, верно по вашим данным 2, ошибок 1".
  const CheckCounts counts = countsOf(check);
  std::string text = "верно " + std::to_string(counts.right);
  if (counts.rightByOwnData > 0) {
    text += ", верно по вашим данным " + std::to_string(counts.rightByOwnData);
  }
  text += ", ошибок " + std::to_string(counts.wrong);
  if (!check.unread.empty()) text += ", не прочитано строк: " + std::to_string(check.unread.size());
  // Values of the other root kind and values the calculation did not reach are added together
  // here; the section names them separately above.
  const std::size_t notJudged = check.otherKind.size() + check.notReached.size();
  if (notJudged > 0) text += ", не проверено: " + std::to_string(notJudged);
  return text;
}

std::string checkSectionText(const SolutionCheck& check) {
  std::string text = "--------Проверка решения--------";
  text += LINE_END;
  appendWrapped(text, ruleText(check), NOTE_INDENT);
  // The columns as wide as their longest text, up to a limit past which a long time
  // function simply takes more of its line.
  std::size_t studentWidth = 0, exactWidth = 0;
  // The widths need a pass over all verdicts before the first row is written, or the rows would
  // not line up.
  for (const ValueVerdict& verdict : check.verdicts) {
    studentWidth = std::min(COLUMN_LIMIT, std::max(studentWidth, characters(verdict.studentText)));
    exactWidth = std::min(COLUMN_LIMIT, std::max(exactWidth, characters(verdict.exactText)));
  }
  for (const ValueVerdict& verdict : check.verdicts) {
    text += valueLines(verdict, studentWidth, exactWidth);
  }
  for (const UnreadLine& line : check.unread) {
    appendWrapped(text, "Строка " + std::to_string(line.line) + " не прочитана: " + line.reason,
                  NOTE_INDENT);
  }
  if (!check.otherKind.empty()) {
    // Lines set aside as the other kind belong to the path this circuit does not take, hence the
    // opposite of check.roots.
    const RootKind other = check.roots == RootKind::Real ? RootKind::Complex : RootKind::Real;
    std::string lines;
    for (std::size_t i = 0; i < check.otherKind.size(); ++i) {
      const OtherKindLine& line = check.otherKind[i];
      // An equation written without a name has nothing to be called by, so it is listed as
      // "уравнение" with its line number.
      lines += (i == 0 ? " " : ", ") + (line.name.empty() ? std::string("уравнение") : line.name) +
               " (строка " + std::to_string(line.line) + ")";
    }
    appendWrapped(text,
                  "Не проверены — это решение с " +
                      std::string(other == RootKind::Real ? "действительными" : "комплексными") +
                      " корнями, а корни этой цепи " + pathWords(check.roots) + ":" + lines + ".",
                  NOTE_INDENT);
  }
  if (!check.stop.empty()) {
    std::string stopped = "Расчёт остановлен (" + check.stop + ")";
    // A stopped calculation may still have covered everything the student gave; then the note says
    // so instead of listing names.
    if (check.notReached.empty()) {
      stopped += ", но все данные значения он успел найти";
    } else {
      stopped += ", не проверены — расчёт до них не дошёл:";
      for (std::size_t i = 0; i < check.notReached.size(); ++i) {
        stopped += (i == 0 ? " " : ", ") + check.notReached[i].name;
      }
    }
    appendWrapped(text, stopped, NOTE_INDENT);
  }
  if (const ValueVerdict* wrong = firstWrong(check)) {
    const SolutionValue& value = *wrong->value;
    appendWrapped(text,
                  "Первая ошибка по ходу решения: " + std::string(value.name) + " (" +
                      std::string(value.meaning) + ").",
                  NOTE_INDENT);
    const RootKind roots = check.roots;
    // The points are positions in solutionValues(roots), so both calls must use the same root
    // kind. An empty list means the value comes straight from the circuit's data.
    const std::vector<std::size_t> points = roundingPointsOf(roots, indexOf(roots, value));
    std::string sources;
    if (points.empty()) {
      sources = "Это значение вычисляется прямо из исходных данных L, C, R1, R2, A, B.";
    } else {
      sources = "Это значение вычисляется из:";
      for (std::size_t i = 0; i < points.size(); ++i) {
        const SolutionValue& source = solutionValues(roots)[points[i]];
        // Values are matched by address, so a verdict must point into the same table that
        // solutionValues returns; a copied SolutionValue would be reported as "не дано".
        const auto found =
            std::find_if(check.verdicts.begin(), check.verdicts.end(),
                         [&](const ValueVerdict& verdict) { return verdict.value == &source; });
        const std::string_view standing =
            found == check.verdicts.end() ? "не дано" : verdictWord(found->verdict);
        sources += (i == 0 ? " " : ", ") + std::string(source.name) + " — " + std::string(standing);
      }
      sources += ".";
    }
    // The two-space start indents this sentence's first line as well, setting it under the line
    // that names the first error.
    appendWrapped(text, std::string(NOTE_INDENT, ' '), sources, NOTE_INDENT);
  }
  const CheckCounts counts = countsOf(check);
  if (counts.rightByOwnData > 0) {
    appendWrapped(text,
                  "«Верно по вашим данным»: значение вычислено верно из ваших же предыдущих "
                  "значений, в которых есть ошибка; ошибкой считается только место, где она "
                  "появилась.",
                  NOTE_INDENT);
  }
  if (check.rootsNamedTheOtherWay) {
    appendWrapped(text,
                  "P1 и P2 (а с ними и постоянные A1 и A2) названы наоборот, чем в отчёте, — так "
                  "во всём решении, это то же решение.",
                  NOTE_INDENT);
  }
  // The order matters: a file with no values also has no verdicts, and would otherwise get the
  // vaguer message below. The tally is left for when at least one value was judged.
  if (nothingGiven(check)) {
    appendWrapped(text, "Итог: в файле ответов нет ни одного значения.", NOTE_INDENT);
  } else if (check.verdicts.empty()) {
    std::string nothing = "Итог: ни одно значение не проверено";
    if (!check.unread.empty()) {
      nothing += ", не прочитано строк: " + std::to_string(check.unread.size());
    }
    appendWrapped(text, nothing + ".", NOTE_INDENT);
  } else {
    appendWrapped(text, "Итог: " + tallyText(check) + ".", NOTE_INDENT);
  }
  return text;
}

}  // namespace toe
