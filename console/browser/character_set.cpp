// Where the console's character set comes from in a web page: the terminal widget speaks
// UTF-8, and the browser's own decoders (the Encoding Standard has all four single-byte
// Cyrillic sets) supply the byte tables.
#include "console/character_set.h"

#include <emscripten.h>

#include <string>

// The character that `byte` stands for in the set named `label`, written as UTF-8 into `out`:
// its length, 0 when the set has no character there, or -1 when the browser lacks the set.
EM_JS(int, toeDecodeByte, (const char* label, int byte, char* out, int capacity), {
  let decoder;
  try {
    decoder = new TextDecoder(UTF8ToString(label), {fatal : true});
  } catch (unknownSet) {
    return -1;
  }
  try {
    return stringToUTF8(decoder.decode(new Uint8Array([byte])), out, capacity);
  } catch (noCharacter) {
    return 0;
  }
});

namespace toe {

TextEncoding consoleEncoding() { return TextEncoding::utf8(); }

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  const std::string label(ianaName(charset));
  TextEncoding::ByteTable table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    char character[8];
    const int length = toeDecodeByte(label.c_str(), static_cast<int>(code), character,
                                     static_cast<int>(sizeof character));
    if (length < 0) return std::nullopt;
    table[code] = std::string(character, static_cast<std::size_t>(length));
  }
  return TextEncoding::singleByte(table);
}

}  // namespace toe
