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
  const std::string bytes = encoding_.encode(pending_);
  pending_.clear();
  if (!sink_.write(bytes)) {
    lost_ = true;
    throw ConsoleLost{};
  }
}

}  // namespace toe
