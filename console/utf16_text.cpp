#include "console/utf16_text.h"

#include <cstddef>

namespace toe {
namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

bool isSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
  std::u16string utf16;
  utf16.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = [&utf8](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
    const unsigned char lead = byte(i);
    std::size_t size = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) {
      utf16 += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      size = 2, code = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      size = 3, code = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      size = 4, code = lead & 0x07u, least = 0x10000;
    }
    bool whole = size != 0 && i + size <= utf8.size();
    for (std::size_t k = 1; whole && k < size; ++k) {
      whole = (byte(i + k) & 0xC0) == 0x80;
      code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms and code points beyond Unicode are no characters; a surrogate is kept
    // only alone, as a name of Windows holds it.
    if (!whole || code < least || code > 0x10FFFF || (size == 4 && isSurrogate(code))) {
      utf16 += REPLACEMENT;
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(code);
    }
    i += size;
  }
  return utf16;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
  std::string utf8;
  utf8.reserve(utf16.size() * 3);
  const auto add = [&utf8](char32_t bits) { utf8 += static_cast<char>(bits); };
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    // A high surrogate with its low one is a character beyond the first plane; either alone is
    // written as it stands.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
      ++i;
    }
    if (code < 0x80) {
      add(code);
    } else if (code < 0x800) {
      add(0xC0 | (code >> 6)), add(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      add(0xE0 | (code >> 12)), add(0x80 | ((code >> 6) & 0x3F)), add(0x80 | (code & 0x3F));
    } else {
      add(0xF0 | (code >> 18)), add(0x80 | ((code >> 12) & 0x3F));
      add(0x80 | ((code >> 6) & 0x3F)), add(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

}  // namespace toe
