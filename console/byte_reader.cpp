/*
 * Refills the used-up buffer with one read of whatever has arrived; once the source ends, it is
 * never asked again.
 */
#include "console/byte_reader.h"

namespace toe {

bool ByteReader::fill(int timeoutMilliseconds) {
  if (ended_) return false;
  const long got = source_.read(buffer_, sizeof buffer_, timeoutMilliseconds);
  if (got == ByteSource::END) {
    ended_ = true;
    return false;
  }
  if (got <= 0) return false;  // nothing came in time
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

}  // namespace toe
