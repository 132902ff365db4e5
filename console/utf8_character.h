// One character of UTF-8 at a time: the code point a text starts with, and a code point's bytes.
// The text encodings, the names of Windows' files and the names of the key's reports all read
// and write UTF-8 by these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toe {

struct Utf8Character {
  char32_t code;
  std::size_t size;  // in bytes
};

// Whether `byte` continues a character (10xxxxxx) rather than starting one.
constexpr bool isUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters of UTF-8 text, which are its columns on a terminal for the letters this
// program prints: each byte but the continuations counts one.
inline std::size_t utf8CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return !isUtf8Continuation(byte); }));
}

// Whether the three bytes of a surrogate (U+D800 to U+DFFF) count as a character: they do in
// the generalized form that carries Windows' names (WTF-8), not in UTF-8 itself.
enum class Surrogates { Refused, Allowed };

// The character that `text` (not empty) starts with, or nothing when its first byte starts
// none: a stray continuation, a sequence cut short, an overlong form, a code point beyond
// U+10FFFF, or a surrogate, unless allowed.
std::optional<Utf8Character> firstUtf8Character(std::string_view text,
                                                Surrogates surrogates = Surrogates::Refused);

// Whether `code` is an invisible character that makes one name look like another or turns a
// line's letters around on the screen: the default-ignorable code points (the bidirectional
// controls, the zero-width ones, the soft hyphen, the fillers, the variation selectors, the
// tags; U+FEFF, which only a file's first bytes may hold as its byte order mark) and the line
// and paragraph separators U+2028 and U+2029.
bool isInvisibleFormatCharacter(char32_t code);

// The code point as the standard names it, in four hex digits or more: "U+202E".
std::string codePointName(char32_t code);

// The bytes of `code` (at most U+10FFFF; a surrogate as its three bytes) after `text`.
void appendUtf8(char32_t code, std::string& text);

}  // namespace toe
