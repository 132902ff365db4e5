// The text of a file that a person saved, for the readers of answers and of variants: UTF-8
// with or without its byte-order mark, or UTF-16 with its mark, little-endian (what Notepad
// calls "Unicode") or big-endian, as UTF-8 without the mark. A UTF-16 unit that pairs with
// none comes as the three bytes of a lone surrogate, and an odd last byte as 0xFF: neither is
// UTF-8, so the reader refuses that line instead of guessing at it.
//   "\xEF\xBB\xBFD = 1" -> "D = 1";  "\xFF\xFE" "D\0 \0=\0" -> "D =";  "D = 1" -> "D = 1"
#pragma once

#include <string>
#include <string_view>

namespace toe {

std::string textOfFile(std::string_view bytes);
// The same, taking the bytes: UTF-8 stays where it is, with no copy.
std::string textOfFile(std::string&& bytes);

}  // namespace toe
