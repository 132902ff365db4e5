// The output side that every console shares: text is gathered in one buffer and put on the
// screen with one write call per flush, converted to the console's character set on the way.
#pragma once

#include <string>
#include <string_view>

#include "console/text_encoding.h"

namespace toe {

class ScreenWriter {
 public:
  ScreenWriter(int fd, TextEncoding encoding) : fd_(fd), encoding_(std::move(encoding)) {}

  // Queues text; the break key is acted on here, as at every output.
  void write(std::string_view text);
  // Writes the queued text whole. Throws ConsoleLost when the output is closed or broken;
  // after that nothing more is written.
  void flush();

 private:
  int fd_;
  TextEncoding encoding_;
  std::string pending_;
  bool lost_ = false;
};

// Reads the console's input bytes through a buffer. A read error counts as end of input;
// an interrupted read acts on the break key, then reads again.
class ByteReader {
 public:
  explicit ByteReader(int fd) : fd_(fd) {}

  // The next byte, or -1 at end of input.
  int next() { return nextWithin(-1); }
  // The next byte if one arrives within `milliseconds` (-1: however long it takes), else -1
  // (and nothing is lost).
  int nextWithin(int milliseconds) {
    if (begin_ == end_ && !fill(milliseconds)) return -1;
    return buffer_[begin_++];
  }
  // True when bytes already read wait in the buffer, so the next call will not wait.
  bool hasBuffered() const { return begin_ != end_; }

 private:
  bool fill(int timeoutMilliseconds);
  int fd_;
  unsigned char buffer_[4096];
  std::size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
};

}  // namespace toe
