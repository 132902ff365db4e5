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
namespace {

const char* encodingLabel(CyrillicCharset charset) {
  switch (charset) {
    case CyrillicCharset::Cp866:
      return "ibm866";
    case CyrillicCharset::Koi8R:
      return "koi8-r";
    case CyrillicCharset::Cp1251:
      return "windows-1251";
    case CyrillicCharset::Iso8859_5:
      return "iso-8859-5";
  }
  return "";
}

}  // namespace

TextEncoding consoleEncoding() { return TextEncoding::utf8(); }

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  TextEncoding::ByteTable table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    char character[8];
    const int length = toeDecodeByte(encodingLabel(charset), static_cast<int>(code), character,
                                     static_cast<int>(sizeof character));
    if (length < 0) return std::nullopt;
    table[code] = std::string(character, static_cast<std::size_t>(length));
  }
  return TextEncoding::singleByte(table);
}

}  // namespace toe
