// A line of an answer file as the pieces it is written in: numbers, signs, brackets, the
// operators and the words between them ("ej", "sin", "ep1t", "t"). The readers of a value's
// numbers work on these pieces, not on characters, so that "29.2e^(-j58.3)", "29.2*exp(-j*58.3)"
// and "29.2∠-58.3°" come apart the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/written_number.h"

namespace toe {

struct AnswerToken {
  enum class Kind {
    Number,     // unsigned digits, perhaps with a power of ten: "9.17", "4,1e-3", "1,51*10^-2"
    Sign,       // "+" or "-" (a typographic minus or a dash read as "-")
    Star,       // "*", "·", "×"
    Slash,      // "/"
    Caret,      // "^"
    Open,       // "(", "[", "{"
    Close,      // ")", "]", "}"
    Equals,     // "="
    Colon,      // ":"
    Separator,  // "," or ";" between values
    Degree,     // "°"
    Angle,      // "∠"
    Word,       // letters, and digits after them: "ej", "sin", "ep1t", "i3", "ulсв"
    Other,
  };
  Kind kind = Kind::Other;
  std::size_t start = 0, end = 0;  // in the line as read
  bool spaceBefore = false;        // a space stands between this piece and the one before
  char sign = 0;                   // for a Sign: '+' or '-'
  WrittenNumber number;            // for a Number, without a sign
  std::string word;                // for a Word
};

// The line with what a word processor, a PDF or a phone types for ASCII signs read as them:
// the minus sign and the dashes as "-", the dots of multiplication as "*", tabs and no-break
// spaces as spaces, "ω" as "w", a superscript power as "^" and its digits.
std::string withAsciiSigns(std::string_view line);

// The pieces of `line`, which withAsciiSigns has made.
std::vector<AnswerToken> answerTokens(std::string_view line);

// Whether a word is the letter of the imaginary unit: "j", or "i" as mathematicians write it.
bool isImaginaryUnit(const AnswerToken& token);

// Whether a word opens an exponential: "e", "exp"; "ej" opens one with the imaginary unit in it.
bool isExponentialWord(const AnswerToken& token);
bool isExponentialOfJ(const AnswerToken& token);

}  // namespace toe
