#include "grading/answer_file.h"

#include <algorithm>

namespace toe {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isImaginaryUnit(char c) { return c == 'j' || c == 'J'; }
// A digit after a letter or "_" belongs to a word ("ep1t", "i3"), not to a number; "j" alone
// stands before the imaginary part or the angle of "*ej".
bool isWordCharacter(char c) {
  return c == '_' || (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && !isImaginaryUnit(c));
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Whether the number starting at `start` is negative: a minus just before it, or before the
// "j" (or "*ej") in front of it; spaces and an opening bracket may stand between.
bool minusBefore(std::string_view text, std::size_t start) {
  std::size_t i = start;
  const auto skip = [&](auto isSkipped) {
    while (i > 0 && isSkipped(text[i - 1])) --i;
  };
  skip([](char c) { return isSpace(c) || c == '('; });
  if (i > 0 && isImaginaryUnit(text[i - 1])) {
    --i;
    skip([](char c) { return isSpace(c) || c == 'e' || c == 'E' || c == '*'; });
  }
  return i > 0 && text[i - 1] == '-';
}

// The numbers of a value's text, or why they cannot be read.
std::vector<WrittenNumber> readNumbers(std::string_view text, std::string& problem) {
  std::vector<WrittenNumber> numbers;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool startsNumber =
        isDigit(c) || ((c == '.' || c == ',') && i + 1 < text.size() && isDigit(text[i + 1]) &&
                       (i == 0 || !isDigit(text[i - 1])));
    if (!startsNumber) {
      ++i;
      continue;
    }
    if (i > 0 && isWordCharacter(text[i - 1])) {
      while (i < text.size() && (isDigit(text[i]) || text[i] == '.' || text[i] == ',')) ++i;
      continue;
    }
    std::size_t length = 0;
    std::optional<WrittenNumber> number = readWrittenNumber(text.substr(i), length);
    if (!number) {
      ++i;
      continue;
    }
    const std::size_t end = i + length;
    // 4e-3 would be read as 4 and -3; the report writes no exponent, so neither does this.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      std::size_t next = end + 1;
      if (next < text.size() && (text[next] == '+' || text[next] == '-')) ++next;
      if (next < text.size() && isDigit(text[next])) {
        problem = "число с порядком («" + std::string(text.substr(i, next + 1 - i)) +
                  "…») не принимается: запишите его десятичной дробью, как в отчёте";
        return {};
      }
    }
    number->negative = minusBefore(text, i);
    if (number->negative) number->text = "-" + number->text;
    numbers.push_back(std::move(*number));
    i = end;
  }
  if (numbers.empty()) problem = "нет ни одного числа";
  return numbers;
}

}  // namespace

AnswerFile readAnswerFile(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  AnswerFile file;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = line.substr(0, line.find('#'));
    line = trimmed(line);
    if (line.empty()) continue;
    // Echoed in the check, a control character would be obeyed by the terminal.
    if (std::any_of(line.begin(), line.end(), [](char c) {
          return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        })) {
      file.unread.push_back({lineNumber, "в строке управляющий символ"});
      continue;
    }

    const std::size_t equals = line.find('=');
    std::size_t nameEnd = equals;
    if (equals == std::string_view::npos) {
      nameEnd = 0;
      while (nameEnd < line.size() && !isSpace(line[nameEnd])) ++nameEnd;
    }
    const std::string_view name = trimmed(line.substr(0, nameEnd));
    const std::string_view rest = line.substr(std::min(line.size(), nameEnd + 1));
    if (name.empty()) {
      file.unread.push_back({lineNumber, "нет имени значения перед «=»"});
      continue;
    }
    std::string problem;
    std::vector<WrittenNumber> numbers = readNumbers(rest, problem);
    if (!problem.empty()) {
      file.unread.push_back({lineNumber, std::move(problem)});
      continue;
    }
    file.values.push_back({lineNumber, std::string(name), std::move(numbers)});
  }
  return file;
}

}  // namespace toe
