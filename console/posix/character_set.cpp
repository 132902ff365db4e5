// Where the console's character set comes from on a POSIX system: the locale names it, and
// iconv supplies the byte tables of a single-byte set.
#include "console/character_set.h"

#include <iconv.h>
#include <langinfo.h>

namespace toe {
namespace {

const char* iconvName(CyrillicCharset charset) {
  switch (charset) {
    case CyrillicCharset::Cp866:
      return "CP866";
    case CyrillicCharset::Koi8R:
      return "KOI8-R";
    case CyrillicCharset::Cp1251:
      return "CP1251";
    case CyrillicCharset::Iso8859_5:
      return "ISO-8859-5";
  }
  return "";
}

}  // namespace

TextEncoding consoleEncoding() {
  const auto charset = cyrillicCharsetNamed(nl_langinfo(CODESET));
  if (!charset) return TextEncoding::utf8();
  return cyrillicEncoding(*charset).value_or(TextEncoding::utf8());
}

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  iconv_t converter = iconv_open("UTF-8", iconvName(charset));
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  TextEncoding::ByteTable table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    char in = static_cast<char>(code);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
      table[code] = std::string(out, static_cast<std::size_t>(outPtr - out));
    }
  }
  iconv_close(converter);
  return TextEncoding::singleByte(table);
}

}  // namespace toe
