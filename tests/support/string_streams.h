// Byte streams over strings, for a console under test: keys that a string holds, and a screen
// or a record that keeps what it is given.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "console/byte_stream.h"

namespace toe::testing {

// Bytes from a string, as many as a read asks for; then the end of input.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  long read(unsigned char* buffer, std::size_t size, int) override {
    if (bytes_.empty()) return END;
    const std::size_t count = std::min(size, bytes_.size());
    bytes_.copy(reinterpret_cast<char*>(buffer), count);
    bytes_.erase(0, count);
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
};

// Keeps what it is given in `text`, which outlives the sink; refuses everything once `broken`.
class StringSink final : public ByteSink {
 public:
  explicit StringSink(std::string& text, bool broken = false) : text_(text), broken_(broken) {}
  bool write(std::string_view bytes) override {
    if (broken_) return false;
    text_ += bytes;
    return true;
  }

 private:
  std::string& text_;
  bool broken_;
};

}  // namespace toe::testing
