// The console's bytes on a POSIX system: read and written on file descriptors.
#pragma once

#include "console/byte_stream.h"

namespace toe {

// A read error counts as end of input; an interrupted read acts on the break key, then reads
// again, unless `waitCutShort` says that the signal ends the wait: it then returns 0, as when
// nothing came in time.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd, bool (*waitCutShort)() = nullptr)
      : fd_(fd), waitCutShort_(waitCutShort) {}
  long read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) override;

 private:
  bool interruptionEndsWait() const { return waitCutShort_ != nullptr && waitCutShort_(); }

  int fd_;
  bool (*waitCutShort_)();
};

class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool write(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace toe
