// Where the console's character set comes from on Windows. A console is written in UTF-16
// (WriteConsoleW), so its code page never matters; redirected text stays UTF-8, the same
// bytes as on POSIX. The single-byte Cyrillic sets come from the system's code pages.
#include <windows.h>

#include <cctype>
#include <optional>
#include <string>

#include "console/text_encoding.h"

namespace toe {
namespace {

// The sets by their iconv names, compared without case, '-' or '_', as Windows code pages.
std::optional<UINT> codePageOf(const char* charset) {
  std::string key;
  for (const char* c = charset; *c != '\0'; ++c) {
    if (*c != '-' && *c != '_')
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  if (key == "IBM866" || key == "CP866" || key == "866") return 866;
  if (key == "KOI8R") return 20866;
  if (key == "CP1251" || key == "WINDOWS1251") return 1251;
  if (key == "ISO88595") return 28595;
  return std::nullopt;
}

// One byte of the code page as UTF-8, or empty when the page has no character there.
std::string decodeWithCodePage(UINT codePage, char byte) {
  wchar_t wide[2];
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
  if (length <= 0) return {};
  char utf8[8];
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8, static_cast<std::size_t>(size > 0 ? size : 0));
}

}  // namespace

TextEncoding TextEncoding::fromLocale() {
  return utf8();
}

std::optional<TextEncoding> TextEncoding::singleByte(const char* charset) {
  const auto codePage = codePageOf(charset);
  if (!codePage || !IsValidCodePage(*codePage)) return std::nullopt;
  auto tables = std::make_shared<Tables>();
  for (int code = 0; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    std::string character = decodeWithCodePage(*codePage, byte);
    if (character.empty()) continue;
    tables->fromUtf8.emplace(character, byte);
    tables->toUtf8[static_cast<std::size_t>(code)] = std::move(character);
  }
  TextEncoding encoding;
  encoding.tables_ = std::move(tables);
  return encoding;
}

}  // namespace toe
