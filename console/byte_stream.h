// The platform's side of a console: the bytes that come from its keyboard and the bytes that
// go to its screen. Each platform supplies them for its own descriptors or handles; everything
// above works on these two interfaces alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace toe {

class ByteSource {
 public:
  static constexpr long END = -1;

  virtual ~ByteSource() = default;
  // Reads up to `size` of the bytes that have arrived, waiting at most `timeoutMilliseconds`
  // for the first one (-1: as long as it takes). Returns the count, 0 when nothing came in
  // time or the wait was cut short (a terminal's stop and continue), or END once the input has
  // ended or cannot be read. Acts on the break key while it waits.
  virtual long read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of the bytes; false once the output is closed or broken.
  virtual bool write(std::string_view bytes) = 0;
};

}  // namespace toe
