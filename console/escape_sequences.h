// The terminal's control sequences that the program writes, all of them: ECMA-48 (ANSI X3.64)
// sequences that every terminal emulator in use understands, xterm's and the Linux console's
// alike. The keys' sequences that come back are read by the key decoder.
#pragma once

#include <string>
#include <string_view>

namespace toe::escape {

// The cursor to the top left corner (CUP), then the whole screen erased (ED 2).
inline constexpr std::string_view CLEAR_SCREEN = "\x1b[H\x1b[2J";
// From the cursor to the end of its row erased (EL 0).
inline constexpr std::string_view ERASE_TO_ROW_END = "\x1b[K";

// The cursor `rows` rows up, in its column (CUU).
inline std::string cursorUp(int rows) { return "\x1b[" + std::to_string(rows) + "A"; }
// The cursor to `column` of its row, counted from 1 (CHA).
inline std::string cursorToColumn(int column) { return "\x1b[" + std::to_string(column) + "G"; }

}  // namespace toe::escape
