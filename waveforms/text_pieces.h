// Texts made of many pieces, as the graph's captions and the table's messages are: the pieces
// joined at once into one string with room for them all, where a chain of "+" makes a string
// for each step (and, in the browser's build, where exceptions are the program's own code, a
// place to unwind each of them too).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace toe {

std::string joined(std::initializer_list<std::string_view> pieces);

}  // namespace toe
