/*
 * Moves bytes through file descriptors and retries calls that a signal interrupted: a read checks
 * the break key first, a write just goes on.
 */
#include "console/posix/byte_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/break_key.h"

namespace toe {

long DescriptorSource::read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) {
  for (;;) {
    if (timeoutMilliseconds >= 0 || wakeFd_ >= 0) {
      pollfd watched[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      const int ready = ::poll(watched, wakeFd_ >= 0 ? 2 : 1, timeoutMilliseconds);
      if (ready < 0 && errno == EINTR) {
        throwIfBreakKeyPressed();
        continue;
      }
      if (ready == 0) return 0;
      if (wakeFd_ >= 0 && (watched[1].revents & POLLIN) != 0) {
        unsigned char wake[16];
        // Empties the wake descriptor, so that old bytes do not cut the next wait short; it must
        // be non-blocking, or this loop would hang once it is empty.
        while (::read(wakeFd_, wake, sizeof wake) > 0) {
        }
        return 0;
      }
    }
    const ssize_t got = ::read(fd_, buffer, size);
    if (got < 0 && errno == EINTR) {
      throwIfBreakKeyPressed();
      continue;
    }
    return got > 0 ? static_cast<long>(got) : END;
  }
}

bool DescriptorSink::write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A write may take only part: if 4 of 10 bytes went out, the next call sends the other 6.
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace toe
