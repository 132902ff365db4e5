// A name that the user typed (a file's, an argument), as it may be shown on a terminal: control
// characters in it would be obeyed by the terminal (a title set, the screen cleared), so they are
// written out as escapes instead, and so are bytes that are not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace toe {

// `name` with each control character (codes 0 to 31, 127, U+0080 to U+009F) and each byte
// outside well-formed UTF-8 shown as an escape: \a \b \t \n \v \f \r \e for those that have
// one, \xNN (per byte) for the rest; each invisible format character (a bidirectional control,
// a zero-width one) as \uNNNN. Everything else, Cyrillic letters included, stays as it is.
//   "t.csv" -> "t.csv"; "\x1b]0;x\a" -> "\e]0;x\a"; "\xC2\x9B" -> "\xC2\x9B"; "\xFF" -> "\xFF";
//   "a" U+202E "b" -> "a\u202Eb"
std::string shownName(std::string_view name);

// The name as a message shows it: shown so, in guillemets. "«t.csv»"
inline std::string inGuillemets(std::string_view name) { return "«" + shownName(name) + "»"; }

}  // namespace toe
