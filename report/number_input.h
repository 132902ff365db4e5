// Reading typed numbers from the console's lines. The only state is the unread rest of the
// current line, which readReal leaves and skipLine discards.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/console.h"
#include "numbers/extended.h"

namespace toe {

class NumberInput {
 public:
  explicit NumberInput(Console& console) : console_(console) {}

  // Skips codes 1 to 32, reading new lines as needed, then reads a token of at most 64
  // characters of the other codes (a NUL, which only a stream brings, among them). A token
  // that is not a number, or the end of input, stops the run with the invalid-number stop.
  Ext readReal();
  // Discards the rest of the current line with its line end; with no line pending, reads
  // one whole new line and discards it (a pause for Enter). The end of input just returns.
  void skipLine();

 private:
  static constexpr std::size_t MAX_TOKEN_LENGTH = 64;

  Console& console_;
  std::optional<std::string> line_;  // stored with its CR LF, as the line input ends it
  std::size_t position_ = 0;
};

}  // namespace toe
