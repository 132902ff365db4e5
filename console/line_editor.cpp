#include "console/line_editor.h"

namespace toe {

LineEditor::LineEditor(int column, int width) : start_(column), width_(width > 0 ? width : 0) {
  // A prompt that ends in the last column leaves the terminal waiting there to wrap; the
  // first character goes to the next row all the same, so the cursor counts as being there.
  const Place cursor = placeOf(0);
  row_ = cursor.row;
  column_ = cursor.column;
}

LineEditor::Outcome LineEditor::apply(const Key& key, std::string& echo) {
  switch (key.kind) {
    case Key::Kind::Character:
      if (line_.add(key.character)) echoCharacter(key.character, echo);
      break;
    case Key::Kind::Backspace:
      if (line_.length() > 0) eraseLast(echo);
      break;
    case Key::Kind::Escape:
      while (line_.length() > 0) eraseLast(echo);
      break;
    case Key::Kind::Enter:
      echo += "\r\n";
      entered_ = true;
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

int LineEditor::column() const {
  return entered_ ? 0 : start_ + line_.length();
}

LineEditor::Place LineEditor::placeOf(int index) const {
  const int cell = start_ + index;
  if (width_ == 0) return {0, cell};
  return {cell / width_, cell % width_};
}

void LineEditor::echoCharacter(const std::string& character, std::string& echo) {
  if (pendingWrap_) {
    ++row_;
    column_ = 0;
    pendingWrap_ = false;
  }
  echo += character;
  if (width_ > 0 && column_ == width_ - 1) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void LineEditor::eraseLast(std::string& echo) {
  const Place erased = placeOf(line_.length() - 1);
  line_.eraseLast();
  if (!pendingWrap_ && row_ == erased.row && column_ == erased.column + 1) {
    echo += "\b \b";
  } else {
    // The cursor waits in the last column, or stands at the start of the row below.
    if (row_ > erased.row) echo += "\x1b[" + std::to_string(row_ - erased.row) + "A";
    echo += "\x1b[" + std::to_string(erased.column + 1) + "G\x1b[K";
    row_ = erased.row;
  }
  column_ = erased.column;
  pendingWrap_ = false;
}

}  // namespace toe
