// Where the console's character set comes from on a POSIX system: the locale names it, and
// iconv supplies the byte tables of a single-byte set.
#include "console/character_set.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace toe {
namespace {

// The locale that decides the character set, as the C library picks it from the environment.
std::string_view ctypeLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// A locale whose name says UTF-8, or the C locale: the set is known without reading the
// locale's files, which costs more than a whole run. Any other locale may be a Cyrillic one,
// even without a set in its name (ru_RU alone is ISO-8859-5).
bool isUtf8OrPlain(std::string_view locale) {
  if (locale == "C" || locale == "POSIX") return true;
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view charset = locale.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  return charset == "UTF-8" || charset == "utf8" || charset == "UTF8" || charset == "utf-8";
}

}  // namespace

TextEncoding consoleEncoding() {
  if (isUtf8OrPlain(ctypeLocaleName())) return TextEncoding::utf8();
  // Only the character set comes from the locale: numbers are read and written by the
  // program's own rules, never by the locale's.
  std::setlocale(LC_CTYPE, "");
  const auto charset = cyrillicCharsetNamed(nl_langinfo(CODESET));
  if (!charset) return TextEncoding::utf8();
  return cyrillicEncoding(*charset).value_or(TextEncoding::utf8());
}

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  iconv_t converter = iconv_open("UTF-8", std::string(ianaName(charset)).c_str());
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
