// Why a file of answers is no UTF-8 text, in words for the person who saved it: a Russian text
// saved by an old editor comes in Windows-1251, KOI8-R or the DOS code page 866, and its bytes
// echoed would be noise. The encoding is told by which of them makes the most frequent Russian
// letters of the bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toe {

// Nothing for UTF-8 (with or without its byte-order mark); nothing too for a file that starts
// with UTF-16's byte-order mark or holds a zero byte, which are no single-byte text and are
// read, or named, elsewhere.
std::optional<std::string> notUtf8Problem(std::string_view text);

}  // namespace toe
