// A file's name between the program, which holds it in UTF-8, and the wide calls of Windows
// (CreateFileW, MoveFileExW, _wfopen), which take it in UTF-16 whatever the code page.
#pragma once

#include <string>
#include <string_view>

#include "console/utf16_text.h"

namespace toe {

// A path for the wide calls that open, move and delete files: wideFromUtf8's, but a path whose
// full form would pass the calls' old limit (MAX_PATH, 260 characters) given as that full form
// with the extended-length prefix \\?\, which lifts the limit, so that a key's folder deep in
// a tree takes its reports. A name already prefixed, and a device's, stay as they are.
std::wstring windowsPath(std::string_view utf8);

}  // namespace toe
