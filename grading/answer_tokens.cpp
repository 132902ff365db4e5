#include "grading/answer_tokens.h"

#include <algorithm>
#include <array>

namespace toe {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A byte of a character beyond ASCII: Cyrillic letters of a name ("ulсв") are part of a word.
bool isWideByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The characters that a word processor, a PDF or a phone types for ASCII ones.
struct Substitute {
  std::string_view typed;
  char read;
};
constexpr std::array<Substitute, 13> SUBSTITUTES = {{
    {"\t", ' '},            // a tab, which a terminal would move to its next stop
    {"\xE2\x88\x92", '-'},  // minus sign
    {"\xE2\x80\x93", '-'},  // en dash
    {"\xE2\x80\x92", '-'},  // figure dash
    {"\xE2\x80\x90", '-'},  // hyphen
    {"\xE2\x80\x91", '-'},  // non-breaking hyphen
    {"\xC2\xB7", '*'},      // middle dot
    {"\xC3\x97", '*'},      // multiplication sign
    {"\xE2\x8B\x85", '*'},  // dot operator
    {"\xE2\x88\x99", '*'},  // bullet operator
    {"\xC2\xA0", ' '},      // no-break space
    {"\xE2\x80\xAF", ' '},  // narrow no-break space
    {"\xCF\x89", 'w'},      // omega, the angular frequency
}};

// Superscript digits and signs, a power as a word processor or a phone writes it: "10⁻³" is
// read as "10^-3", "с⁻¹" as "с^-1".
constexpr std::array<Substitute, 12> SUPERSCRIPTS = {{
    {"\xE2\x81\xB0", '0'},
    {"\xC2\xB9", '1'},
    {"\xC2\xB2", '2'},
    {"\xC2\xB3", '3'},
    {"\xE2\x81\xB4", '4'},
    {"\xE2\x81\xB5", '5'},
    {"\xE2\x81\xB6", '6'},
    {"\xE2\x81\xB7", '7'},
    {"\xE2\x81\xB8", '8'},
    {"\xE2\x81\xB9", '9'},
    {"\xE2\x81\xBB", '-'},
    {"\xE2\x81\xBA", '+'},
}};

constexpr std::string_view DEGREE_SIGNS[] = {"\xC2\xB0", "\xC2\xBA"};  // degree, and º for it
constexpr std::string_view ANGLE_SIGN = "\xE2\x88\xA0";

// A word after which a digit starts a number rather than going on with the word: "ej31.7" is
// e^(j*31.7), "j2.86" is j*2.86, while "ep1t" and "i3" are words.
bool endsBeforeDigits(std::string_view word) {
  constexpr std::string_view ENDING[] = {"e", "E", "j", "J", "ej", "Ej", "eJ", "EJ", "exp"};
  return std::find(std::begin(ENDING), std::end(ENDING), word) != std::end(ENDING);
}

// Whether a word "i" ends before the digits that follow it: after a sign or a "*" it is the
// imaginary unit as a mathematician writes it, "15.3 - i24.8"; elsewhere it starts a name,
// "i3(t)", "i1св(0)".
bool imaginaryBeforeDigits(std::string_view word, const std::vector<AnswerToken>& before) {
  return (word == "i" || word == "I") && !before.empty() &&
         (before.back().kind == AnswerToken::Kind::Sign ||
          before.back().kind == AnswerToken::Kind::Star);
}

AnswerToken::Kind kindOf(char c) {
  using Kind = AnswerToken::Kind;
  switch (c) {
    case '+':
    case '-':
      return Kind::Sign;
    case '*':
      return Kind::Star;
    case '/':
      return Kind::Slash;
    case '^':
      return Kind::Caret;
    case '(':
    case '[':
    case '{':
      return Kind::Open;
    case ')':
    case ']':
    case '}':
      return Kind::Close;
    case '=':
      return Kind::Equals;
    case ':':
      return Kind::Colon;
    case ',':
    case ';':
      return Kind::Separator;
    default:
      return Kind::Other;
  }
}

}  // namespace

std::string withAsciiSigns(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool inPower = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto superscript =
        std::find_if(SUPERSCRIPTS.begin(), SUPERSCRIPTS.end(),
                     [&](const auto& s) { return text.substr(i, s.typed.size()) == s.typed; });
    if (superscript != SUPERSCRIPTS.end()) {
      if (!inPower) result += '^';
      inPower = true;
      result += superscript->read;
      i += superscript->typed.size();
      continue;
    }
    inPower = false;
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

std::vector<AnswerToken> answerTokens(std::string_view line) {
  using Kind = AnswerToken::Kind;
  std::vector<AnswerToken> tokens;
  bool spaceBefore = false;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (isSpace(c)) {
      spaceBefore = true;
      ++i;
      continue;
    }
    AnswerToken token;
    token.start = i;
    token.spaceBefore = spaceBefore;
    spaceBefore = false;
    // A point or comma right after a number's digits is no start of another: "2,5,3".
    const bool startsNumber =
        isDigit(c) || ((c == '.' || c == ',') && i + 1 < line.size() && isDigit(line[i + 1]) &&
                       (i == 0 || !isDigit(line[i - 1])));
    std::size_t length = 0;
    std::optional<WrittenNumber> number;
    if (startsNumber) number = readWrittenNumber(line.substr(i), length);
    const auto degree =
        std::find_if(std::begin(DEGREE_SIGNS), std::end(DEGREE_SIGNS),
                     [&](std::string_view s) { return line.substr(i).starts_with(s); });
    if (number) {
      token.kind = Kind::Number;
      token.number = std::move(*number);
      i += length;
    } else if (degree != std::end(DEGREE_SIGNS)) {
      token.kind = Kind::Degree;
      i += degree->size();
    } else if (line.substr(i).starts_with(ANGLE_SIGN)) {
      token.kind = Kind::Angle;
      i += ANGLE_SIGN.size();
    } else if (isAsciiLetter(c) || c == '_' || isWideByte(c)) {
      token.kind = Kind::Word;
      while (i < line.size()) {
        const char next = line[i];
        if (isAsciiLetter(next) || next == '_' || isWideByte(next)) {
          // A character of the signs above ends the word before it.
          if (line.substr(i).starts_with(ANGLE_SIGN) ||
              std::any_of(std::begin(DEGREE_SIGNS), std::end(DEGREE_SIGNS),
                          [&](std::string_view s) { return line.substr(i).starts_with(s); })) {
            break;
          }
        } else if (!isDigit(next) || endsBeforeDigits(token.word) ||
                   imaginaryBeforeDigits(token.word, tokens)) {
          break;
        }
        token.word += next;
        ++i;
      }
    } else {
      token.kind = kindOf(c);
      if (token.kind == Kind::Sign) token.sign = c;
      ++i;
    }
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool isImaginaryUnit(const AnswerToken& token) {
  return token.kind == AnswerToken::Kind::Word &&
         (token.word == "j" || token.word == "J" || token.word == "i" || token.word == "I");
}

bool isExponentialWord(const AnswerToken& token) {
  return token.kind == AnswerToken::Kind::Word &&
         (token.word == "e" || token.word == "E" || token.word == "exp" || token.word == "Exp" ||
          token.word == "EXP");
}

bool isExponentialOfJ(const AnswerToken& token) {
  return token.kind == AnswerToken::Kind::Word &&
         (token.word == "ej" || token.word == "Ej" || token.word == "eJ" || token.word == "EJ");
}

}  // namespace toe
