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

// A row ended where the program's text goes on, to wrap it at a space (see WordWrap): an
// operating system command that the page's terminal reads to join the rows again for a copy
// and for a screen reader, `spaces` being the spaces of the text that gave way to the break,
// then the line end that starts the next row. A terminal that does not know the command
// ignores it, as it ignores any such command it does not know.
inline constexpr int SOFT_BREAK_COMMAND = 7801;
inline std::string softBreak(int spaces) {
  return "\x1b]" + std::to_string(SOFT_BREAK_COMMAND) + ";" + std::to_string(spaces) + "\x07\r\n";
}

// The cursor `rows` rows up, in its column (CUU).
inline std::string cursorUp(int rows) { return "\x1b[" + std::to_string(rows) + "A"; }
// The cursor to `column` of its row, counted from 1 (CHA).
inline std::string cursorToColumn(int column) { return "\x1b[" + std::to_string(column) + "G"; }

}  // namespace toe::escape
