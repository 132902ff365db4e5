#include "console/terminal/terminal_line_editor.h"

#include "console/escape_sequences.h"

namespace toe {

TerminalLineEditor::TerminalLineEditor(int column, int width)
    : start_(column), width_(width > 0 ? width : 0) {
  // A prompt that ends in the last column leaves the terminal waiting there to wrap; the
  // first character goes to the next row all the same, so the cursor counts as being there.
  const Place cursor = placeOf(0);
  row_ = cursor.row;
  column_ = cursor.column;
}

LineEditor::Outcome TerminalLineEditor::apply(const Key& key, std::string& echo) {
  echo_ = &echo;
  const LineEditor::Outcome outcome = editor_.apply(key);
  echo_ = nullptr;
  return outcome;
}

int TerminalLineEditor::column() const { return entered_ ? 0 : start_ + editor_.length(); }

TerminalLineEditor::Place TerminalLineEditor::placeOf(int index) const {
  const int cell = start_ + index;
  if (width_ == 0) return {0, cell};
  return {cell / width_, cell % width_};
}

void TerminalLineEditor::stored(const std::string& character) {
  if (pendingWrap_) {
    ++row_;
    column_ = 0;
    pendingWrap_ = false;
  }
  *echo_ += character;
  if (width_ > 0 && column_ == width_ - 1) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

void TerminalLineEditor::erased(int index) {
  const Place erased = placeOf(index);
  if (!pendingWrap_ && row_ == erased.row && column_ == erased.column + 1) {
    *echo_ += "\b \b";
  } else {
    // The cursor waits in the last column, or stands at the start of the row below.
    if (row_ > erased.row) *echo_ += escape::cursorUp(row_ - erased.row);
    *echo_ += escape::cursorToColumn(erased.column + 1);
    *echo_ += escape::ERASE_TO_ROW_END;
    row_ = erased.row;
  }
  column_ = erased.column;
  pendingWrap_ = false;
}

void TerminalLineEditor::entered() {
  *echo_ += "\r\n";
  entered_ = true;
}

}  // namespace toe
