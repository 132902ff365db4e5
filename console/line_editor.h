// The rules of typing one line, the same on every console: a character is stored unless the
// line is full or it is a control character, Backspace deletes the last character, Esc the
// whole line, Enter ends the line, and the end-of-input key on an empty line ends the input.
// How each change shows on the screen is the one thing that differs between consoles, so the
// editor reports every change to an Echo that the console supplies.
#pragma once

#include <string>

#include "console/key.h"
#include "console/line_buffer.h"

namespace toe {

class LineEditor {
 public:
  enum class Outcome {
    Editing,     // the line goes on
    Entered,     // Enter: the line is done and its line end echoed
    EndOfInput,  // the end-of-input key on an empty line: no more lines will come
  };

  class Echo {
   public:
    // A character was stored at the end of the line.
    virtual void stored(const std::string& character) = 0;
    // The character at `index` (the last one) was deleted.
    virtual void erased(int index) = 0;
    // Enter ended the line.
    virtual void entered() = 0;

   protected:
    ~Echo() = default;
  };

  explicit LineEditor(Echo& echo) : echo_(echo) {}

  // Applies one key. Ctrl-C is not a key of the line: the console acts on it before the line
  // sees it.
  Outcome apply(const Key& key);

  const std::string& text() const { return line_.text(); }
  int length() const { return line_.length(); }

 private:
  void eraseLast();

  Echo& echo_;
  LineBuffer line_;
};

}  // namespace toe
