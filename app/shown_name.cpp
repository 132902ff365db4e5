#include "app/shown_name.h"

#include <optional>

#include "console/line_buffer.h"
#include "console/text_encoding.h"
#include "console/utf8_character.h"

namespace toe {
namespace {

void appendEscaped(std::string_view bytes, std::string& shown) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  for (const char c : bytes) {
    switch (c) {
      case '\a':
        shown += "\\a";
        break;
      case '\b':
        shown += "\\b";
        break;
      case '\t':
        shown += "\\t";
        break;
      case '\n':
        shown += "\\n";
        break;
      case '\v':
        shown += "\\v";
        break;
      case '\f':
        shown += "\\f";
        break;
      case '\r':
        shown += "\\r";
        break;
      case '\x1b':
        shown += "\\e";
        break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        shown += HEX[byte >> 4];
        shown += HEX[byte & 0xF];
      }
    }
  }
}

}  // namespace

std::string shownName(std::string_view name) {
  std::string shown;
  // The console's own decoder finds the whole characters; the bytes it passes over on the way
  // to one are not UTF-8.
  CharacterDecoder decoder(TextEncoding::utf8());
  std::size_t unshown = 0;  // where the bytes not yet shown begin
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::optional<std::string> character = decoder.feed(static_cast<unsigned char>(name[i]));
    if (!character) continue;
    const std::size_t begin = i + 1 - character->size();
    appendEscaped(name.substr(unshown, begin - unshown), shown);
    if (isControlCharacter(*character)) {
      appendEscaped(*character, shown);
    } else if (const std::optional<Utf8Character> code = firstUtf8Character(*character);
               code && isInvisibleFormatCharacter(code->code)) {
      shown += "\\u" + codePointName(code->code).substr(2);
    } else {
      shown += *character;
    }
    unshown = i + 1;
  }
  appendEscaped(name.substr(unshown), shown);  // a character cut short at the end
  return shown;
}

}  // namespace toe
