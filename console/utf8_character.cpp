/*
 * Decodes and encodes single UTF-8 characters, and classifies and names code points. The decoder
 * takes the length from the first byte, gathers six bits from each continuation, and only then
 * judges the value. The encoder checks nothing, so its callers must keep codes within U+10FFFF.
 */
#include "console/utf8_character.h"

namespace toe {

std::optional<Utf8Character> firstUtf8Character(std::string_view text, Surrogates surrogates) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so the caller must stop at an empty text.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Utf8Character{lead, 1};
  std::size_t size = 0;
  // `least` is the smallest code that needs the chosen length: C0 80 decodes to 0, below 0x80, and
  // is refused as overlong.
  char32_t code = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) {
    size = 2, code = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3, code = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // Must precede the loop, which reads up to `size` bytes without checking bounds.
  if (text.size() < size) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    if (!isUtf8Continuation(text[i])) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < least || code > 0x10FFFF || (surrogate && surrogates == Surrogates::Refused)) {
    return std::nullopt;
  }
  return Utf8Character{code, size};
}

void appendUtf8(char32_t code, std::string& text) {
  const auto add = [&text](char32_t bits) { text += static_cast<char>(bits); };
  if (code < 0x80) {
    add(code);
  } else if (code < 0x800) {
    // For U+0433 this gives D0 (0xC0 | 0x10) and B3 (0x80 | 0x33).
    add(0xC0 | (code >> 6)), add(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    add(0xE0 | (code >> 12)), add(0x80 | ((code >> 6) & 0x3F)), add(0x80 | (code & 0x3F));
  } else {
    add(0xF0 | (code >> 18)), add(0x80 | ((code >> 12) & 0x3F));
    add(0x80 | ((code >> 6) & 0x3F)), add(0x80 | (code & 0x3F));
  }
}

bool isInvisibleFormatCharacter(char32_t code) {
  // Unicode's default-ignorable code points, which a text shows as nothing, and the line and
  // paragraph separators, which break a line where none is seen in the file.
  struct Range {
    char32_t first, last;
  };
  constexpr Range INVISIBLE[] = {
      {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
      {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x2028, 0x202E},
      {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
      {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  };
  for (const Range& range : INVISIBLE) {
    if (code >= range.first && code <= range.last) return true;
  }
  return false;
}

std::string codePointName(char32_t code) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  std::string digits;
  // Digits come lowest first, hence the insertion at the front; the size test pads, so 0xAD gives
  // 00AD and 0 gives 0000.
  for (; code != 0 || digits.size() < 4; code >>= 4) digits.insert(digits.begin(), HEX[code & 0xF]);
  return "U+" + digits;
}

}  // namespace toe
