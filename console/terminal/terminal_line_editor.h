// The echo of a typed line on a terminal that does not echo by itself: each key changes the
// stored line by the shared editing rules and gives the bytes (UTF-8) that show the change.
// Nothing here touches the terminal, so the echo can be checked key by key.
//
// Echo keeps the cursor where the terminal has it. A character takes one column. Erasing is
// BS SP BS, except where the line has wrapped at the right edge: a terminal that has just
// written its last column holds the cursor there until the next character, and BS does not
// go back across a line start, so there the erased column is reached by absolute column
// (and a line up) and cleared to the end of the line.
#pragma once

#include <string>

#include "console/key.h"
#include "console/line_editor.h"

namespace toe {

class TerminalLineEditor final : private LineEditor::Echo {
 public:
  // `column`: how many characters stand before the cursor since the last line end (the
  // prompt); `width`: the terminal's width in columns, or 0 when it is not known.
  TerminalLineEditor(int column, int width);

  // Applies one key; appends to `echo` what shows it.
  LineEditor::Outcome apply(const Key& key, std::string& echo);

  const std::string& text() const { return editor_.text(); }
  // Characters before the cursor since the last line end, as `column` in the constructor.
  int column() const;

 private:
  struct Place {
    int row, column;
  };
  // Where the screen shows the character with this index of the line.
  Place placeOf(int index) const;

  void stored(const std::string& character) override;
  void erased(int index) override;
  void entered() override;

  LineEditor editor_{*this};
  std::string* echo_ = nullptr;  // where apply() collects the bytes
  int start_;                    // characters before the line's first one, since the last line end
  int width_;
  int row_ = 0, column_ = 0;  // the cursor, the row counted from the line end's row
  bool pendingWrap_ = false;  // the last column was just written; the cursor waits there
  bool entered_ = false;
};

}  // namespace toe
