// Where the console's character set comes from on Windows. A console is written in UTF-16
// (WriteConsoleW), so its code page never matters, and redirected text stays UTF-8, the same
// bytes as on POSIX. The single-byte Cyrillic sets come from the system's code pages.
#include "console/character_set.h"

#include <windows.h>

#include <string>

#include "console/utf16_text.h"

namespace toe {
namespace {

UINT codePageOf(CyrillicCharset charset) {
  switch (charset) {
    case CyrillicCharset::Cp866:
      return 866;
    case CyrillicCharset::Koi8R:
      return 20866;
    case CyrillicCharset::Cp1251:
      return 1251;
    case CyrillicCharset::Iso8859_5:
      return 28595;
  }
  return 0;
}

// One byte of the code page as UTF-8, or empty when the page has no character there.
std::string decodeWithCodePage(UINT codePage, char byte) {
  wchar_t wide[2];
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
  if (length <= 0) return {};
  return utf8FromWide(std::wstring_view(wide, static_cast<std::size_t>(length)));
}

}  // namespace

TextEncoding consoleEncoding() { return TextEncoding::utf8(); }

std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset) {
  const UINT codePage = codePageOf(charset);
  if (!IsValidCodePage(codePage)) return std::nullopt;
  TextEncoding::ByteTable table;
  for (std::size_t code = 0; code < table.size(); ++code) {
    table[code] = decodeWithCodePage(codePage, static_cast<char>(code));
  }
  return TextEncoding::singleByte(table);
}

}  // namespace toe
