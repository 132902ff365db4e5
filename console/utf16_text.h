// Text between UTF-8, which the program holds inside, and UTF-16, which Windows takes its file
// names and command line in. A Windows name may hold a lone surrogate, which no UTF-8 can;
// such a unit travels as the three bytes that encode it (the generalized form called WTF-8),
// so that every name the system gives comes back to it unchanged.
//   u"график.svg" <-> "график.svg";  u"\xD800" <-> "\xED\xA0\x80";  "\xFF" -> u"\xFFFD"
#pragma once

#include <string>
#include <string_view>

namespace toe {

// Each byte that starts no character (nor a lone surrogate's three bytes) becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);

std::string utf8FromUtf16(std::u16string_view utf16);

// The same for the wide strings that Windows' calls take and give (names, the console's
// cells and keys), whose wchar_t is one UTF-16 unit there.
inline std::wstring wideFromUtf8(std::string_view utf8) {
  const std::u16string utf16 = utf16FromUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}
inline std::string utf8FromWide(std::wstring_view wide) {
  return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

}  // namespace toe
