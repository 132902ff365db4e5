// Where the console's character set comes from on a POSIX system: the locale names it, and
// the byte tables of a single-byte set are built in, made from iconv's conversions when the
// program was built. The program is linked statically, and iconv in a static program would
// need the very C library it was linked with at run time to load its converters.
#include "console/character_set.h"

#include <langinfo.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/posix/code_page_tables.h"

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

// The character set that a locale's name gives after its dot ("ru_RU.IBM866@euro"), if any.
std::optional<std::string_view> charsetInName(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view charset = locale.substr(dot + 1);
  return charset.substr(0, charset.find('@'));
}

bool isUtf8Name(std::string_view charset) {
  return charset == "UTF-8" || charset == "utf8" || charset == "UTF8" || charset == "utf-8";
}

const std::array<std::string_view, 256>& tableOf(CyrillicCharset charset) {
  switch (charset) {
    case CyrillicCharset::Cp866:
      return code_pages::CP866;
    case CyrillicCharset::Koi8R:
      return code_pages::KOI8R;
    case CyrillicCharset::Cp1251:
      return code_pages::CP1251;
    case CyrillicCharset::Iso8859_5:
      return code_pages::ISO88595;
  }
  return code_pages::CP866;
}

}  // namespace

TextEncoding consoleEncoding() {
  // A set named in the locale's name, or the C locale, is known without reading the locale's
  // files, which costs more than a whole run; the console shows the set its locale names.
  const std::string_view locale = ctypeLocaleName();
  if (locale == "C" || locale == "POSIX") return TextEncoding::utf8();
  std::optional<CyrillicCharset> charset;
  if (const std::optional<std::string_view> named = charsetInName(locale)) {
    if (isUtf8Name(*named)) return TextEncoding::utf8();
    charset = cyrillicCharsetNamed(*named);
  }
  if (!charset) {
    // Any other locale may still be a Cyrillic one (ru_RU alone is ISO-8859-5). Only the
    // character set comes from it: numbers are read and written by the program's own rules,
    // never by the locale's.
    std::setlocale(LC_CTYPE, "");
    charset = cyrillicCharsetNamed(nl_langinfo(CODESET));
  }
  if (!charset) return TextEncoding::utf8();
  return cyrillicEncoding(*charset).value_or(TextEncoding::utf8());
}

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  const std::array<std::string_view, 256>& built = tableOf(charset);
  TextEncoding::ByteTable table;
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = built[code];
  return TextEncoding::singleByte(table);
}

}  // namespace toe
