// The output side that every console shares: text is gathered in one buffer and put on the
// screen with one write per flush, converted to the console's character set on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/byte_stream.h"
#include "console/text_encoding.h"

namespace toe {

class ScreenWriter {
 public:
  // Room for the longest stretch between two flushes, a report's second part, from the start.
  ScreenWriter(ByteSink& sink, TextEncoding encoding)
      : sink_(sink), encoding_(std::move(encoding)) {
    pending_.reserve(PENDING_ROOM);
  }

  // Queues text; the break key is acted on here, as at every output.
  void write(std::string_view text);
  // Writes the queued text whole. Throws ConsoleLost when the output is closed or broken;
  // after that nothing more is written.
  void flush();

 private:
  static constexpr std::size_t PENDING_ROOM = 4096;

  ByteSink& sink_;
  TextEncoding encoding_;
  std::string pending_;
  bool lost_ = false;
};

}  // namespace toe
