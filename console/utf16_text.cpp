/*
 * Converts text between UTF-8 and UTF-16 one character at a time, leaving the byte work to
 * firstUtf8Character and appendUtf8. Lone surrogates survive both ways. Undecodable bytes are
 * replaced, so that loss is permanent.
 */
#include "console/utf16_text.h"

#include <cstddef>
#include <optional>

#include "console/utf8_character.h"

namespace toe {

std::u16string utf16FromUtf8(std::string_view utf8) {
  constexpr char16_t REPLACEMENT = 0xFFFD;
  std::u16string utf16;
  utf16.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::optional<Utf8Character> character = firstUtf8Character(utf8, Surrogates::Allowed);
    if (!character) {
      utf16 += REPLACEMENT;
      // Dropping just one byte lets decoding resume at the next: E2 41 gives U+FFFD, then A.
      utf8.remove_prefix(1);
      continue;
    }
    const char32_t code = character->code;
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(code);
    }
    utf8.remove_prefix(character->size);
  }
  return utf16;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
  std::string utf8;
  // One unit needs at most three bytes; a pair needs four.
  utf8.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    // A high surrogate with its low one is a character beyond the first plane; either alone is
    // written as it stands.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
      ++i;
    }
    appendUtf8(code, utf8);
  }
  return utf8;
}

}  // namespace toe
