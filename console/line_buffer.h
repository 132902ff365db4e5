// The line that the user is typing, as it is stored: at most 126 characters, never a
// control character but NUL. Both the terminal editor and the plain stream keep lines by this
// rule.
#pragma once

#include <string>
#include <string_view>

namespace toe {

class LineBuffer {
 public:
  // Stores one character (UTF-8) unless it is a control character other than NUL or the line
  // is full; returns whether it was stored, so that only stored characters are echoed. NUL
  // comes only from a stream (a keyboard's Ctrl-Space is a key without a character) and is
  // kept there as data, so that a stream of zeros fills its line instead of never making one.
  bool add(std::string_view character);
  // Deletes the last character; returns whether there was one.
  bool eraseLast();
  void clear();

  const std::string& text() const { return text_; }
  int length() const { return length_; }

 private:
  std::string text_;
  int length_ = 0;
};

// Codes 0 to 31, 127 and the C1 controls U+0080 to U+009F.
bool isControlCharacter(std::string_view character);

}  // namespace toe
