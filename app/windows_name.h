// A file's name between the program, which holds it in UTF-8, and the wide calls of Windows
// (CreateFileW, MoveFileExW, _wfopen), which take it in UTF-16 whatever the code page.
#pragma once

#include <cwchar>
#include <string>
#include <string_view>

#include "console/utf16_text.h"

namespace toe {

inline std::wstring windowsName(std::string_view utf8) {
  const std::u16string utf16 = utf16FromUtf8(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string utf8Name(std::wstring_view wide) {
  return utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

}  // namespace toe
