// The console's input bytes one at a time, read from the platform through a buffer.
#pragma once

#include <cstddef>

#include "console/byte_stream.h"

namespace toe {

class ByteReader {
 public:
  explicit ByteReader(ByteSource& source) : source_(source) {}

  // The next byte, or -1 at end of input or when the source cut the wait short (ended() tells).
  int next() { return nextWithin(-1); }
  // The next byte if one arrives within `milliseconds` (-1: however long it takes), else -1
  // (and nothing is lost).
  int nextWithin(int milliseconds) {
    if (begin_ == end_ && !fill(milliseconds)) return -1;
    return buffer_[begin_++];
  }
  // The next byte without taking it, or -1 at end of input.
  int peek() {
    if (begin_ == end_ && !fill(-1)) return -1;
    return buffer_[begin_];
  }
  // True when bytes already read wait in the buffer, so the next call will not wait.
  bool hasBuffered() const { return begin_ != end_; }
  // True once the input has ended: no byte will ever come.
  bool ended() const { return ended_; }

 private:
  bool fill(int timeoutMilliseconds);

  static constexpr std::size_t BUFFER_SIZE = 4096;
  ByteSource& source_;
  unsigned char buffer_[BUFFER_SIZE];
  std::size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
};

}  // namespace toe
