/*
 * Turns each key into a change of the line and reports to the echo only changes that took place,
 * so the screen and the stored text agree.
 */
#include "console/line_editor.h"

namespace toe {

LineEditor::Outcome LineEditor::apply(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Character:
      if (line_.add(key.character)) echo_.stored(key.character);
      break;
    case Key::Kind::Backspace:
      if (line_.length() > 0) eraseLast();
      break;
    case Key::Kind::Escape:
      while (line_.length() > 0) eraseLast();
      break;
    case Key::Kind::Enter:
      echo_.entered();
      return Outcome::Entered;
    case Key::Kind::CtrlD:
      if (line_.length() == 0) return Outcome::EndOfInput;
      break;
    case Key::Kind::CtrlC:
    case Key::Kind::Other:
      break;
  }
  return Outcome::Editing;
}

void LineEditor::eraseLast() {
  line_.eraseLast();
  // The length after the deletion is the deleted character's index: of 3 characters, index 2 goes.
  echo_.erased(line_.length());
}

}  // namespace toe
