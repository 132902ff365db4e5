// Unicode's normalization form C (NFC) of a text: one spelling for text that reads the same.
// A name typed on one system may come as "й" (U+0439) and from another as "и" with a combining
// breve (U+0438 U+0306); NFC makes both the one character. The letters covered are those of
// the names a table of students holds: Latin, Greek and Cyrillic with their combining marks;
// marks on other letters are put in their canonical order and left uncomposed.
//   "Семе\u0308нов" -> "Семёнов";  "e\u0323\u0302" -> "ệ";  "\u212B" (Angstrom) -> "Å"
#pragma once

#include <string>
#include <string_view>

namespace toe {

// `utf8` in NFC; a text that is not UTF-8 comes back unchanged.
std::string nfcOf(std::string_view utf8);

}  // namespace toe
