// One key press, as every console hands it to the line editor: whichever bytes or events the
// keyboard sent, a key is one of these kinds.
#pragma once

#include <string>

namespace toe {

struct Key {
  enum class Kind {
    Character,  // a character that a line can hold
    Enter,      // the end of the line
    Backspace,
    Escape,  // the Esc key alone
    CtrlC,   // the break key, when it arrives among the keys
    CtrlD,   // end of input on an empty line (Ctrl-D on a terminal, Ctrl-Z on Windows)
    Other,   // a cursor or function key, or a control code with no meaning here
  };
  Kind kind;
  std::string character;  // Character only: the character as UTF-8

  bool operator==(const Key&) const = default;
};

}  // namespace toe
