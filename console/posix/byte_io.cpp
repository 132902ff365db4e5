#include "console/screen_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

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
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      lost_ = true;
      throw ConsoleLost{};
    }
    done += static_cast<std::size_t>(written);
  }
}

bool ByteReader::fill(int timeoutMilliseconds) {
  while (!ended_) {
    if (timeoutMilliseconds >= 0) {
      pollfd watched{fd_, POLLIN, 0};
      const int ready = ::poll(&watched, 1, timeoutMilliseconds);
      if (ready < 0 && errno == EINTR) {
        throwIfBreakKeyPressed();
        continue;
      }
      if (ready == 0) return false;
    }
    const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
    if (got < 0 && errno == EINTR) {
      throwIfBreakKeyPressed();
      continue;
    }
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
  return false;
}

}  // namespace toe
