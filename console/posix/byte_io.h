// The console's bytes on a POSIX system: read and written on file descriptors.
#pragma once

#include "console/byte_stream.h"

namespace toe {

// A read error counts as end of input; an interrupted read acts on the break key, then reads
// again. A byte on `wakeFd`, when there is one (a signal's handler writes it), cuts a wait
// short: read then returns 0, as when nothing came in time.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd, int wakeFd = -1) : fd_(fd), wakeFd_(wakeFd) {}
  long read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) override;

 private:
  int fd_, wakeFd_;
};

class DescriptorSink final : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool write(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace toe
