#include "console/screen_writer.h"

#include "console/break_key.h"
#include "console/console.h"

namespace toe {

void ScreenWriter::write(std::string_view text) {
  throwIfBreakKeyPressed();
  pending_ += text;
}

void ScreenWriter::flush() {
  if (lost_) throw ConsoleLost{};
  // UTF-8 is the console's own set: the text goes as it is, with no copy.
  const bool written =
      encoding_.isUtf8() ? sink_.write(pending_) : sink_.write(encoding_.encode(pending_));
  pending_.clear();
  if (!written) {
    lost_ = true;
    throw ConsoleLost{};
  }
}

}  // namespace toe
