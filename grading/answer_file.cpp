#include "grading/answer_file.h"

#include <algorithm>
#include <array>

#include "console/line_buffer.h"
#include "console/utf8_character.h"
#include "grading/text_of_file.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isImaginaryUnit(char c) { return c == 'j' || c == 'J'; }
// A digit after a letter or "_" belongs to a word ("ep1t", "i3"), not to a number; "j" alone
// stands before the imaginary part or the angle of "*ej".
bool isWordCharacter(char c) { return c == '_' || (isLetter(c) && !isImaginaryUnit(c)); }

constexpr char POLAR_SIGN = '@';  // what "∠" is read as

// Far beyond any value of a report (its stored values end near 1.7e38), and far enough below
// the extended range that the check's squares and sums of such numbers stay in it.
const Ext LARGEST_ANSWER = parseNumber("1e100").value;

// The characters that a word processor, a PDF or a phone types for ASCII ones.
struct Substitute {
  std::string_view typed;
  char read;
};
constexpr std::array<Substitute, 13> SUBSTITUTES = {{
    {"\t", ' '},                   // a tab, which would move the cursor when a name is shown
    {"\xE2\x88\x92", '-'},         // minus sign
    {"\xE2\x80\x93", '-'},         // en dash
    {"\xE2\x80\x92", '-'},         // figure dash
    {"\xE2\x80\x90", '-'},         // hyphen
    {"\xE2\x80\x91", '-'},         // non-breaking hyphen
    {"\xC2\xB7", '*'},             // middle dot
    {"\xC3\x97", '*'},             // multiplication sign
    {"\xE2\x8B\x85", '*'},         // dot operator
    {"\xE2\x88\x99", '*'},         // bullet operator
    {"\xE2\x88\xA0", POLAR_SIGN},  // angle
    {"\xC2\xA0", ' '},             // no-break space
    {"\xE2\x80\xAF", ' '},         // narrow no-break space
}};

std::string withAsciiSigns(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto found = std::find_if(SUBSTITUTES.begin(), SUBSTITUTES.end(), [&](const auto& s) {
      return text.substr(i, s.typed.size()) == s.typed;
    });
    if (found == SUBSTITUTES.end()) {
      result += text[i++];
    } else {
      result += found->read;
      i += found->typed.size();
    }
  }
  return result;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The position before `i` once the characters `skipped` accepts are passed over.
template <typename Skipped>
std::size_t skippedBack(std::string_view text, std::size_t i, Skipped skipped) {
  while (i > 0 && skipped(text[i - 1])) --i;
  return i;
}

bool beforeImaginaryUnit(char c) { return isSpace(c) || c == '*' || c == '^' || c == '('; }

// Whether the number starting at `start` is negative: a minus just before it, or before the
// "j" (or "*ej") in front of it; spaces and an opening bracket may stand between.
bool minusBefore(std::string_view text, std::size_t start) {
  std::size_t i =
      skippedBack(text, start, [](char c) { return isSpace(c) || c == '(' || c == POLAR_SIGN; });
  if (i > 0 && isImaginaryUnit(text[i - 1])) {
    i = skippedBack(text, i - 1,
                    [](char c) { return beforeImaginaryUnit(c) || c == 'e' || c == 'E'; });
  }
  return i > 0 && text[i - 1] == '-';
}

// Whether the number that ends at `end` is a rate times t: a root in an exponent or a
// frequency in a sine's argument, "-114.92t", "314*t".
bool isRate(std::string_view text, std::size_t end) {
  std::size_t i = end;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && text[i] == '*') ++i;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i >= text.size() || (text[i] != 't' && text[i] != 'T')) return false;
  return i + 1 >= text.size() || !(isWordCharacter(text[i + 1]) || isDigit(text[i + 1]));
}

// How the text marks the numbers of a complex value; empty when it marks them both ways.
std::optional<ComplexWriting> complexWriting(std::string_view text) {
  bool polar = text.find(POLAR_SIGN) != std::string_view::npos, rectangular = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isImaginaryUnit(text[i]) || (i + 1 < text.size() && isLetter(text[i + 1]))) continue;
    const std::size_t before = skippedBack(text, i, beforeImaginaryUnit);
    if (before == 0) continue;
    const char c = text[before - 1];
    if (c == 'e' || c == 'E') {
      polar = true;
    } else if (c == '+' || c == '-' || isDigit(c)) {
      rectangular = true;
    }
  }
  if (polar && rectangular) return std::nullopt;
  return polar ? ComplexWriting::Polar
               : (rectangular ? ComplexWriting::Rectangular : ComplexWriting::Unmarked);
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
    if (isRate(text, end)) {
      i = end;
      continue;
    }
    number->negative = minusBefore(text, i);
    if (number->negative) number->text = "-" + number->text;
    const std::optional<Ext> value = valueOf(*number);
    if (!value || compareMagnitudes(*value, LARGEST_ANSWER) > 0) {
      problem = "число «" + number->text + "» вне пределов вычислений";
      return {};
    }
    numbers.push_back(std::move(*number));
    i = end;
  }
  if (numbers.empty()) problem = "нет ни одного числа";
  return numbers;
}

// Why a line cannot be read for what it holds besides its words, or nothing. Echoed in the
// check, a control character (C0, DEL or C1) would be obeyed by the terminal, and so would a
// byte that is not UTF-8 by one set to a single-byte code page.
std::optional<std::string_view> unreadableCharacters(std::string_view line) {
  for (std::string_view rest = line; !rest.empty();) {
    const std::optional<Utf8Character> character = firstUtf8Character(rest);
    if (!character) return "в строке байты не UTF-8: сохраните файл в UTF-8";
    const std::string_view bytes = rest.substr(0, character->size);
    if (bytes != "\t" && isControlCharacter(bytes)) return "в строке управляющий символ";
    rest.remove_prefix(character->size);
  }
  return std::nullopt;
}

}  // namespace

AnswerFile readAnswerFile(std::string_view bytes) {
  const std::string decoded = textOfFile(bytes);
  std::string_view text = decoded;
  AnswerFile file;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view rawLine = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    rawLine = trimmed(rawLine.substr(0, rawLine.find('#')));
    if (rawLine.empty()) continue;
    if (const std::optional<std::string_view> problem = unreadableCharacters(rawLine)) {
      file.unread.push_back({lineNumber, std::string(*problem)});
      continue;
    }
    const std::string normalized = withAsciiSigns(rawLine);
    const std::string_view line = normalized;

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
    const std::optional<ComplexWriting> writing = complexWriting(rest);
    if (!writing) {
      file.unread.push_back({lineNumber,
                             "в строке и «ej» (модуль и угол), и «+j» (действительная и мнимая "
                             "части): запишите одно из двух"});
      continue;
    }
    std::string problem;
    std::vector<WrittenNumber> numbers = readNumbers(rest, problem);
    if (!problem.empty()) {
      file.unread.push_back({lineNumber, std::move(problem)});
      continue;
    }
    file.values.push_back({lineNumber, std::string(name), std::move(numbers), *writing});
  }
  return file;
}

}  // namespace toe
