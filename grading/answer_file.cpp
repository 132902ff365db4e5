#include "grading/answer_file.h"

#include <algorithm>
#include <span>

#include "console/line_buffer.h"
#include "console/utf8_character.h"
#include "grading/answer_tokens.h"
#include "grading/text_of_file.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

using Kind = AnswerToken::Kind;
using Tokens = std::span<const AnswerToken>;

// Far beyond any value of a report (its stored values end near 1.7e38), and far enough below
// the extended range that the check's squares and sums of such numbers stay in it.
const Ext LARGEST_ANSWER = parseNumber("1e100").value;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool is(const AnswerToken& token, Kind kind) { return token.kind == kind; }
bool isMinus(const AnswerToken& token) { return is(token, Kind::Sign) && token.sign == '-'; }

std::string lowered(std::string_view word) {
  std::string result(word);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool isWord(const AnswerToken& token, std::initializer_list<std::string_view> words) {
  if (!is(token, Kind::Word)) return false;
  const std::string word = lowered(token.word);
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool isSine(const AnswerToken& token) { return isWord(token, {"sin", "cos"}); }
bool isTime(const AnswerToken& token) { return isWord(token, {"t"}); }

// The words of a time function's exponent or argument that hold t: "ep1t" stands for
// e^(P1*t), "p1t" for P1*t, "bt" (and "δt", "αt") for the report's damping times t.
int rootOfWord(const AnswerToken& token) {
  if (isWord(token, {"ep1t", "p1t"})) return 1;
  if (isWord(token, {"ep2t", "p2t"})) return 2;
  return 0;
}
bool isDampingTimesT(const AnswerToken& token) {
  return isWord(token, {"bt", "\xCE\xB4t", "\xCE\xB1t"});
}

bool holdsTime(Tokens tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const AnswerToken& token) {
    return isSine(token) || isTime(token) || isWord(token, {"wt"}) || rootOfWord(token) != 0 ||
           isDampingTimesT(token);
  });
}

// The position after the bracket that the one at `open` opens, or the end.
std::size_t pastGroup(Tokens tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (is(tokens[i], Kind::Open)) ++depth;
    if (is(tokens[i], Kind::Close) && --depth == 0) return i + 1;
  }
  return tokens.size();
}

// The tokens between the bracket at `open` and the one that closes it, which ends at `end`.
Tokens insideGroup(Tokens tokens, std::size_t open, std::size_t end) {
  const bool closed = end > open + 1 && is(tokens[end - 1], Kind::Close);
  return tokens.subspan(open + 1, end - open - 1 - (closed ? 1 : 0));
}

WrittenNumber withSign(WrittenNumber number, bool negative) {
  number.negative = negative;
  if (negative) number.text = "-" + number.text;
  return number;
}

// The sign the minuses right before token `i` give it: "-5", "+ -5", "(-5", "∠-5".
bool negativeBefore(Tokens tokens, std::size_t i) {
  bool negative = false;
  while (i-- > 0 && (is(tokens[i], Kind::Sign) || is(tokens[i], Kind::Open))) {
    if (isMinus(tokens[i])) negative = !negative;
  }
  return negative;
}

// A number written as the start of a unit ("1/с" of a root) is none of the value's.
bool isUnit(Tokens tokens, std::size_t i) {
  return i + 2 < tokens.size() && is(tokens[i + 1], Kind::Slash) && is(tokens[i + 2], Kind::Word);
}

// The tokens without a unit of a rate written after the value, "с^-1", "c-1", "s^(-1)", "сек⁻¹":
// a root is so many per second, and the unit's -1 is no number of it.
Tokens withoutRateUnit(Tokens tokens) {
  std::size_t end = tokens.size();
  if (end > 0 && is(tokens[end - 1], Kind::Close)) --end;
  if (end < 3 || !is(tokens[end - 1], Kind::Number) || tokens[end - 1].number.text != "1" ||
      !isMinus(tokens[end - 2])) {
    return tokens;
  }
  std::size_t unit = end - 3;
  const bool closed = end < tokens.size();
  if (closed) {
    if (!is(tokens[unit], Kind::Open)) return tokens;
    if (unit-- == 0) return tokens;
  }
  if (is(tokens[unit], Kind::Caret)) {
    if (unit-- == 0) return tokens;
  } else if (closed) {
    return tokens;
  }
  if (unit == 0 || !isWord(tokens[unit], {"с", "c", "s", "сек", "sec"})) return tokens;
  return tokens.first(unit);
}

struct Reading {
  std::vector<WrittenNumber> numbers;
  ComplexWriting writing = ComplexWriting::Unmarked;
  std::vector<WrittenTerm> terms;
  std::string problem;  // why the value cannot be read, or empty
};

Reading unreadable(std::string problem) {
  Reading reading;
  reading.problem = std::move(problem);
  return reading;
}

// An angle's exponent starting at `i` (after "e", "exp" or "ej"): its tokens, up to the end of
// its brackets, or without brackets the signs, "j", "*" and the number, with a degree sign.
std::size_t endOfExponent(Tokens tokens, std::size_t i) {
  if (i < tokens.size() && is(tokens[i], Kind::Caret)) ++i;
  if (i < tokens.size() && is(tokens[i], Kind::Open)) return pastGroup(tokens, i);
  while (i < tokens.size() &&
         (is(tokens[i], Kind::Sign) || is(tokens[i], Kind::Star) || isImaginaryUnit(tokens[i]))) {
    ++i;
  }
  if (i < tokens.size() && is(tokens[i], Kind::Number)) ++i;
  if (i < tokens.size() && is(tokens[i], Kind::Degree)) ++i;
  // A "j" after the number: e^-58.3j.
  if (i + 1 < tokens.size() && is(tokens[i], Kind::Star) && isImaginaryUnit(tokens[i + 1])) i += 2;
  if (i < tokens.size() && isImaginaryUnit(tokens[i])) ++i;
  return i;
}

// The numbers of a magnitude and an angle, the angle marked by the token at `marker`: "∠",
// "ej", or "e" and "exp" with a "j" in their exponent. The angle's sign is every minus of its
// exponent: "e^(-j*(-58.3))" is +58.3.
Reading polarReading(Tokens tokens, std::size_t marker) {
  const std::size_t end = endOfExponent(tokens, marker + 1);
  bool negative = false, j = !isExponentialWord(tokens[marker]);
  std::optional<WrittenNumber> angle;
  for (std::size_t i = marker + 1; i < end; ++i) {
    const AnswerToken& token = tokens[i];
    if (isMinus(token)) negative = !negative;
    if (isImaginaryUnit(token)) j = true;
    if (is(token, Kind::Number)) {
      if (angle) return unreadable("в показателе степени не одно число");
      angle = token.number;
    }
  }
  if (!angle)
    return unreadable("нет угла после «" +
                      std::string(is(tokens[marker], Kind::Angle) ? "∠" : tokens[marker].word) +
                      "»");
  if (!j) return unreadable("в показателе степени нет j: запишите угол как e^(j…)");
  // The check's angles are degrees; an angle marked as radians is not read as if it were one.
  for (const AnswerToken& token : tokens) {
    if (isWord(token, {"rad", "рад", "радиан"})) {
      return unreadable("угол в радианах: запишите его в градусах");
    }
  }
  std::optional<WrittenNumber> magnitude;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i >= marker && i < end) continue;
    if (isImaginaryUnit(tokens[i])) {
      return unreadable(
          "в строке и «ej» (модуль и угол), и «+j» (действительная и мнимая части): запишите "
          "одно из двух");
    }
    if (!is(tokens[i], Kind::Number) || isUnit(tokens, i)) continue;
    if (magnitude) return unreadable("у модуля и угла лишнее число");
    magnitude = withSign(tokens[i].number, negativeBefore(tokens, i));
  }
  Reading reading;
  reading.writing = ComplexWriting::Polar;
  if (magnitude) reading.numbers.push_back(std::move(*magnitude));
  reading.numbers.push_back(withSign(*angle, negative));
  return reading;
}

// A real and an imaginary part, the "j" at either side of its number: the parts are the sums'
// terms, split at each sign that follows a term's number.
Reading rectangularReading(Tokens tokens) {
  struct Part {
    bool negative = false, imaginary = false, jAfterNumber = false;
    std::optional<WrittenNumber> number;
  };
  std::vector<Part> parts(1);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const AnswerToken& token = tokens[i];
    Part& part = parts.back();
    if (is(token, Kind::Sign)) {
      if (!part.number) {
        if (token.sign == '-') part.negative = !part.negative;
        continue;
      }
      // "-140j-246": the minus pressed against the j may be the second number's own, j*(-246),
      // or the sum's, -246 - j140.
      if (part.jAfterNumber && token.sign == '-' && !token.spaceBefore) {
        const std::string first = (part.negative ? "-" : "") + part.number->text;
        std::string second = "…";
        for (std::size_t k = i + 1; k < tokens.size(); ++k) {
          if (is(tokens[k], Kind::Number)) {
            second = tokens[k].number.text;
            break;
          }
        }
        return unreadable("не ясно, к какому числу относится j: " + first + "-j" + second +
                          " или -" + second + (part.negative ? "-j" : "+j") + part.number->text +
                          "? Запишите j перед мнимой частью");
      }
      parts.push_back({token.sign == '-', false, false, std::nullopt});
    } else if (isImaginaryUnit(token)) {
      if (part.imaginary) return unreadable("два «j» в одной части числа");
      part.imaginary = true;
      part.jAfterNumber = part.number.has_value();
    } else if (is(token, Kind::Number)) {
      if (isUnit(tokens, i)) continue;
      if (part.number) return unreadable("между числами нет ни «+», ни «-»");
      part.number = token.number;
    }
  }
  std::erase_if(parts, [](const Part& part) { return !part.number; });
  const auto imaginary =
      std::count_if(parts.begin(), parts.end(), [](const Part& part) { return part.imaginary; });
  if (parts.size() != 2 || imaginary != 1) {
    return unreadable("не ясно, какая часть числа действительная, а какая мнимая (с «j»)");
  }
  if (parts[0].imaginary) std::swap(parts[0], parts[1]);
  Reading reading;
  reading.writing = ComplexWriting::Rectangular;
  for (const Part& part : parts) reading.numbers.push_back(withSign(*part.number, part.negative));
  return reading;
}

// A value that is not a function of time: one number, the three of an equation, or the two of
// a complex number, marked as magnitude and angle, as real and imaginary part, or not at all.
Reading numbersReading(Tokens tokens) {
  std::optional<std::size_t> marker;
  bool imaginary = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool opensAngle =
        is(tokens[i], Kind::Angle) || isExponentialOfJ(tokens[i]) || isExponentialWord(tokens[i]);
    if (opensAngle) {
      if (marker) return unreadable("в строке два угла");
      marker = i;
      i = endOfExponent(tokens, i + 1) - 1;
    } else if (isImaginaryUnit(tokens[i])) {
      imaginary = true;
    }
  }
  if (marker) return polarReading(tokens, *marker);
  if (imaginary) return rectangularReading(tokens);
  Reading reading;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // A word with digits in it or a power after it holds a number the reading does not know
    // what to make of: guessed past, "15.3 - k24.8" would be 15.3 and 0.8, "-435 x^-1" two
    // numbers. A unit ("25 В") and the words of an equation ("ctg(fi)") hold none.
    const bool holdsANumber =
        is(tokens[i], Kind::Word) && (std::any_of(tokens[i].word.begin(), tokens[i].word.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; }) ||
                                      (i + 1 < tokens.size() && is(tokens[i + 1], Kind::Caret)));
    if (holdsANumber) {
      return unreadable("не ясно, что значит «" + tokens[i].word + "» в значении");
    }
    if (!is(tokens[i], Kind::Number) || isUnit(tokens, i)) continue;
    reading.numbers.push_back(withSign(tokens[i].number, negativeBefore(tokens, i)));
  }
  return reading;
}

// The exponent of a time function's term: the tokens after "e" or "exp" (and "^"), bracketed
// or not, read into `term`; the position after them.
std::size_t readExponent(Tokens tokens, std::size_t i, WrittenTerm& term, std::string& problem) {
  if (i < tokens.size() && is(tokens[i], Kind::Caret)) ++i;
  std::size_t end = i;
  Tokens inside;
  if (i < tokens.size() && is(tokens[i], Kind::Open)) {
    end = pastGroup(tokens, i);
    inside = insideGroup(tokens, i, end);
  } else {
    // Without brackets: signs, then a rate times t or a name: e^-115t, e-bt.
    while (end < tokens.size() && is(tokens[end], Kind::Sign)) ++end;
    if (end < tokens.size() && is(tokens[end], Kind::Number)) ++end;
    if (end < tokens.size() && is(tokens[end], Kind::Star)) ++end;
    if (end < tokens.size() && is(tokens[end], Kind::Word)) ++end;
    inside = tokens.subspan(i, end - i);
  }
  bool negative = false;
  std::size_t k = 0;
  while (k < inside.size() && (is(inside[k], Kind::Sign) || is(inside[k], Kind::Open))) {
    if (isMinus(inside[k])) negative = !negative;
    ++k;
  }
  const Tokens rest = inside.subspan(k);
  const auto restIs = [&](std::initializer_list<Kind> kinds) {
    std::size_t n = 0;
    for (const Kind kind : kinds) {
      if (n >= rest.size() || !is(rest[n], kind)) return false;
      ++n;
    }
    // Only a closing bracket may follow.
    return std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(n), rest.end(),
                       [](const AnswerToken& t) { return is(t, Kind::Close); });
  };
  if ((restIs({Kind::Number, Kind::Word}) || restIs({Kind::Number, Kind::Star, Kind::Word})) &&
      isTime(rest.back().kind == Kind::Close ? rest[rest.size() - 2] : rest.back())) {
    term.rate = withSign(rest[0].number, negative);
  } else if (restIs({Kind::Word}) && rootOfWord(rest[0]) != 0) {
    term.root = rootOfWord(rest[0]);
    term.negatedName = negative;
  } else if ((restIs({Kind::Word, Kind::Word}) || restIs({Kind::Word, Kind::Star, Kind::Word})) &&
             isWord(rest[0], {"p1", "p2"}) && isTime(rest[rest.size() - 1])) {
    term.root = isWord(rest[0], {"p1"}) ? 1 : 2;
    term.negatedName = negative;
  } else if (restIs({Kind::Word}) && isDampingTimesT(rest[0])) {
    term.damping = true;
    term.negatedName = negative;
  } else if ((restIs({Kind::Word, Kind::Word}) || restIs({Kind::Word, Kind::Star, Kind::Word})) &&
             isWord(rest[0], {"b", "\xCE\xB4", "\xCE\xB1"}) && isTime(rest[rest.size() - 1])) {
    term.damping = true;
    term.negatedName = negative;
  } else {
    problem = "показатель степени не прочитан: запишите его как e^(-115t) или e^(p1t)";
  }
  return end;
}

// A sine's or cosine's argument: the frequency before t ("wt", "246t", "314*t") and the phase.
void readArgument(Tokens inside, WrittenTerm& term, std::vector<WrittenNumber>& phases,
                  std::string& problem) {
  std::optional<std::size_t> time;
  for (std::size_t k = 0; k < inside.size(); ++k) {
    if (isTime(inside[k]) || isWord(inside[k], {"wt"})) {
      if (time) {
        problem = "в аргументе синуса два t";
        return;
      }
      time = k;
    }
  }
  if (!time) {
    problem = "в аргументе синуса нет t";
    return;
  }
  // The frequency: a number right before t, or "w" before it.
  std::size_t first = *time;
  if (isTime(inside[*time])) {
    std::size_t k = *time;
    if (k > 0 && is(inside[k - 1], Kind::Star)) --k;
    if (k > 0 && is(inside[k - 1], Kind::Number)) {
      term.frequency = inside[k - 1].number;
      first = k - 1;
    } else if (k > 0 && isWord(inside[k - 1], {"w"})) {
      first = k - 1;
    }
  }
  std::optional<WrittenNumber> phase;
  for (std::size_t k = 0; k < inside.size(); ++k) {
    if (k >= first && k <= *time) continue;
    if (!is(inside[k], Kind::Number)) continue;
    if (phase) {
      problem = "в аргументе синуса лишнее число";
      return;
    }
    phase = withSign(inside[k].number, negativeBefore(inside, k));
  }
  if (!phase) {
    WrittenNumber zero;
    zero.text = "0";
    zero.digits = "0";
    phase = zero;
  }
  phases.push_back(std::move(*phase));
}

// A time function read term by term: each term a coefficient with an exponential, a sine, or
// both, the terms split at each sign that follows a term's piece.
Reading timeFunctionReading(Tokens tokens) {
  Reading reading;
  std::vector<std::pair<std::size_t, std::size_t>> terms;  // token ranges
  std::size_t start = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is(tokens[i], Kind::Open)) {
      i = pastGroup(tokens, i) - 1;
      continue;
    }
    if (!is(tokens[i], Kind::Sign) || i == start) continue;
    const AnswerToken& before = tokens[i - 1];
    const bool ends = is(before, Kind::Number) || is(before, Kind::Close) ||
                      is(before, Kind::Degree) ||
                      (is(before, Kind::Word) && !isExponentialWord(before));
    if (!ends) continue;
    terms.emplace_back(start, i);
    start = i;
  }
  terms.emplace_back(start, tokens.size());
  for (const auto& [from, to] : terms) {
    const Tokens term = tokens.subspan(from, to - from);
    WrittenTerm written;
    bool negative = false, exponential = false, sine = false;
    std::optional<WrittenNumber> coefficient;
    std::vector<WrittenNumber> phases;
    for (std::size_t i = 0; i < term.size() && reading.problem.empty(); ++i) {
      const AnswerToken& token = term[i];
      if (isMinus(token)) {
        negative = !negative;
      } else if (is(token, Kind::Number)) {
        if (coefficient) return unreadable("в члене «" + token.number.text + "…» два множителя");
        coefficient = token.number;
      } else if (isExponentialWord(token)) {
        if (exponential) return unreadable("в одном члене две экспоненты");
        exponential = true;
        i = readExponent(term, i + 1, written, reading.problem) - 1;
      } else if (rootOfWord(token) != 0 && isWord(token, {"ep1t", "ep2t"})) {
        if (exponential) return unreadable("в одном члене две экспоненты");
        exponential = true;
        written.root = rootOfWord(token);
      } else if (isSine(token)) {
        if (sine) return unreadable("в одном члене два синуса");
        if (i + 1 >= term.size() || !is(term[i + 1], Kind::Open)) {
          return unreadable("у синуса нет аргумента в скобках");
        }
        sine = true;
        written.cosine = isWord(token, {"cos"});
        const std::size_t end = pastGroup(term, i + 1);
        readArgument(insideGroup(term, i + 1, end), written, phases, reading.problem);
        i = end - 1;
      } else if (is(token, Kind::Open)) {
        // A coefficient in brackets: (-3.44)*e^(p1t).
        const std::size_t end = pastGroup(term, i);
        const Reading inner = numbersReading(insideGroup(term, i, end));
        if (inner.numbers.size() != 1 || coefficient) {
          return unreadable("в скобках не один множитель");
        }
        coefficient = inner.numbers[0];
        if (coefficient->negative) {
          negative = !negative;
          coefficient->text.erase(0, 1);
        }
        i = end - 1;
      } else if (isImaginaryUnit(token)) {
        return unreadable("в функции времени «j»: запишите её синусами");
      }
    }
    if (!reading.problem.empty()) return unreadable(reading.problem);
    if (!exponential && !sine)
      return unreadable("член без функции времени (экспоненты или синуса)");
    if (!coefficient) return unreadable("у члена нет коэффициента");
    written.kind = exponential && sine
                       ? WrittenTerm::Kind::DampedSine
                       : (exponential ? WrittenTerm::Kind::Exponential : WrittenTerm::Kind::Sine);
    written.coefficient = reading.numbers.size();
    reading.numbers.push_back(withSign(*coefficient, negative));
    if (sine) {
      written.phase = reading.numbers.size();
      reading.numbers.push_back(std::move(phases.front()));
    }
    reading.terms.push_back(std::move(written));
  }
  return reading;
}

Reading valueReading(Tokens tokens) {
  tokens = withoutRateUnit(tokens);
  Reading reading = holdsTime(tokens) ? timeFunctionReading(tokens) : numbersReading(tokens);
  if (!reading.problem.empty()) return reading;
  if (reading.numbers.empty()) return unreadable("нет ни одного числа");
  for (const WrittenNumber& number : reading.numbers) {
    const std::optional<Ext> value = valueOf(number);
    if (!value || compareMagnitudes(*value, LARGEST_ANSWER) > 0) {
      return unreadable("число «" + number.text + "» вне пределов вычислений");
    }
  }
  return reading;
}

// One "name = value" of a line, the value's tokens, or why there is none.
struct Assignment {
  std::string name;
  Tokens tokens;
  std::string problem;
};

// Whether the tokens name the report's phase equation, "52.299 = -9.091 + 28.748*ctg(fi)".
bool isEquation(Tokens tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const AnswerToken& token) {
    return isWord(token, {"ctg", "cot", "ctan", "cotg"});
  });
}

// Where a later "name =" starts in `tokens` after `from`: a word, or words ("Угол fi"), or a
// word with its bracket ("ul(0)"), then "=", right after a number, a bracket's end or a
// comma; the name's first token and its "=", or nothing.
std::optional<std::pair<std::size_t, std::size_t>> nextAssignment(Tokens tokens, std::size_t from) {
  for (std::size_t k = from + 1; k < tokens.size(); ++k) {
    if (!is(tokens[k], Kind::Equals)) continue;
    std::size_t s = k;
    if (is(tokens[s - 1], Kind::Close)) {
      int depth = 0;
      do {
        --s;
        if (is(tokens[s], Kind::Close)) ++depth;
        if (is(tokens[s], Kind::Open)) --depth;
      } while (depth > 0 && s > from);
      if (depth > 0) continue;
    }
    if (s <= from + 1 || !is(tokens[s - 1], Kind::Word)) continue;
    --s;
    while (s > from + 1 && is(tokens[s - 1], Kind::Word)) --s;
    if (s <= from) continue;
    const AnswerToken& before = tokens[s - 1];
    if (is(before, Kind::Number) || is(before, Kind::Close) || is(before, Kind::Degree) ||
        is(before, Kind::Separator)) {
      return std::pair{s, k};
    }
  }
  return std::nullopt;
}

std::vector<Assignment> assignmentsOf(std::string_view line, Tokens tokens) {
  std::vector<Assignment> assignments;
  const auto firstEquals = std::find_if(tokens.begin(), tokens.end(),
                                        [](const AnswerToken& t) { return is(t, Kind::Equals); });
  if (firstEquals == tokens.end()) {
    // "Zvx 10.902 -1.716": the name up to the first space.
    std::size_t nameEnd = 0;
    while (nameEnd < line.size() && !isSpace(line[nameEnd])) ++nameEnd;
    std::size_t first = 0;
    while (first < tokens.size() && tokens[first].start < nameEnd) ++first;
    assignments.push_back({std::string(line.substr(0, nameEnd)), tokens.subspan(first), ""});
    return assignments;
  }
  const std::size_t equals = static_cast<std::size_t>(firstEquals - tokens.begin());
  std::string name(trimmed(line.substr(0, firstEquals->start)));
  std::size_t valueStart = equals + 1;
  const bool numberBefore = equals > 0 && is(tokens[equals - 1], Kind::Number) &&
                            std::all_of(tokens.begin(), firstEquals - 1,
                                        [](const AnswerToken& t) { return is(t, Kind::Sign); });
  if (numberBefore && isEquation(tokens)) {
    // The report's phase equation stands without a name: its place names it.
    name.clear();
    valueStart = 0;
  } else if (equals >= 3 && is(tokens[0], Kind::Word) && is(tokens[1], Kind::Colon)) {
    // "eqL: 53.2 = -9.09 + 28.7*ctg(fi)".
    name = tokens[0].word;
    valueStart = 2;
  } else if (name.empty()) {
    assignments.push_back({"", {}, "нет имени значения перед «=»"});
    return assignments;
  }
  while (true) {
    const auto next = nextAssignment(tokens, std::max(valueStart, equals));
    if (!next) {
      assignments.push_back({name, tokens.subspan(valueStart), ""});
      return assignments;
    }
    std::size_t end = next->first;
    while (end > valueStart && is(tokens[end - 1], Kind::Separator)) --end;
    assignments.push_back({name, tokens.subspan(valueStart, end - valueStart), ""});
    name = std::string(trimmed(line.substr(
        tokens[next->first].start, tokens[next->second].start - tokens[next->first].start)));
    valueStart = next->second + 1;
  }
}

// Why a line cannot be read for what it holds besides its words, or nothing. Echoed in the
// check, a control character (C0, DEL or C1) would be obeyed by the terminal, and so would a
// byte that is not UTF-8 by one set to a single-byte code page; an invisible format character
// would turn the echoed line around or make a name look like another.
std::optional<std::string> unreadableCharacters(std::string_view line) {
  for (std::string_view rest = line; !rest.empty();) {
    const std::optional<Utf8Character> character = firstUtf8Character(rest);
    if (!character) return "в строке байты не UTF-8: сохраните файл в UTF-8";
    const std::string_view bytes = rest.substr(0, character->size);
    if (bytes != "\t" && isControlCharacter(bytes)) return "в строке управляющий символ";
    if (isInvisibleFormatCharacter(character->code)) {
      return "в строке невидимый символ " + codePointName(character->code);
    }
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
    if (const std::optional<std::string> problem = unreadableCharacters(rawLine)) {
      file.unread.push_back({lineNumber, *problem});
      continue;
    }
    const std::string line = withAsciiSigns(rawLine);
    const std::vector<AnswerToken> tokens = answerTokens(line);
    for (const Assignment& assignment : assignmentsOf(line, tokens)) {
      if (!assignment.problem.empty()) {
        file.unread.push_back({lineNumber, assignment.problem});
        continue;
      }
      Reading reading = valueReading(assignment.tokens);
      if (!reading.problem.empty()) {
        file.unread.push_back({lineNumber, std::move(reading.problem)});
        continue;
      }
      file.values.push_back({lineNumber, assignment.name, std::move(reading.numbers),
                             reading.writing, std::move(reading.terms)});
    }
  }
  return file;
}

}  // namespace toe
