// Where the console's character set comes from on POSIX systems: the locale names it, and
// iconv supplies the byte tables of a single-byte set.
#include <iconv.h>
#include <langinfo.h>

#include <cctype>

#include "console/text_encoding.h"

namespace toe {
namespace {

// Locale names of the single-byte Cyrillic sets, compared without case, '-' or '_'.
std::optional<const char*> cyrillicCharset(std::string name) {
  std::string key;
  for (char c : name) {
    if (c != '-' && c != '_') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (key == "IBM866" || key == "CP866" || key == "866") return "CP866";
  if (key == "KOI8R") return "KOI8-R";
  if (key == "CP1251" || key == "WINDOWS1251") return "CP1251";
  if (key == "ISO88595") return "ISO-8859-5";
  return std::nullopt;
}

}  // namespace

TextEncoding TextEncoding::fromLocale() {
  const auto charset = cyrillicCharset(nl_langinfo(CODESET));
  if (!charset) return utf8();
  return singleByte(*charset).value_or(utf8());
}

std::optional<TextEncoding> TextEncoding::singleByte(const char* charset) {
  iconv_t converter = iconv_open("UTF-8", charset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  auto tables = std::make_shared<Tables>();
  for (int code = 0; code < 256; ++code) {
    char in = static_cast<char>(code);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
      std::string character(out, static_cast<std::size_t>(outPtr - out));
      tables->fromUtf8.emplace(character, in);
      tables->toUtf8[static_cast<std::size_t>(code)] = std::move(character);
    }
  }
  iconv_close(converter);
  TextEncoding encoding;
  encoding.tables_ = std::move(tables);
  return encoding;
}

}  // namespace toe
