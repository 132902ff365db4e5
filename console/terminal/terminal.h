// A terminal that speaks in bytes and ECMA-48 sequences, as a platform hands it to the
// terminal console: the bytes its keys send, the screen that shows what is written, and its
// width. Destroying it gives the terminal back as it was found.
#pragma once

#include "console/byte_stream.h"

namespace toe {

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual ByteSource& keys() = 0;
  virtual ByteSink& screen() = 0;
  // The width in columns, or 0 when it cannot be told.
  virtual int width() const = 0;
  // Whether the program's text is broken into rows at its spaces, never inside a word, rather
  // than at the right edge wherever that falls: a screen as narrow as a phone's.
  virtual bool wrapsAtSpaces() const { return false; }
  // True once after the program was stopped and continued: the terminal is set as before, but
  // others may have written on the screen meanwhile. Its key source then cuts a wait short.
  virtual bool takeContinued() { return false; }
};

}  // namespace toe
