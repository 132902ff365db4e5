// The console's bytes on Windows, on the handles behind the descriptors. A console gets its
// text through WriteConsoleW, as UTF-16, so the Cyrillic texts show whatever code page it has;
// a file or a pipe gets the same bytes as on POSIX. Reads go to the system directly, never
// through the C runtime, whose text mode would turn CR LF into LF and stop at Ctrl-Z.
#pragma once

#include "console/byte_stream.h"

namespace toe {

// A broken pipe or a read error is the end of input; a read that the break key's handler
// cancelled acts on the break key, then reads again.
class HandleSource final : public ByteSource {
 public:
  explicit HandleSource(int fd);
  long read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) override;

 private:
  void* handle_;
};

// Takes UTF-8: a console is written in UTF-16, anything else byte for byte.
class HandleSink final : public ByteSink {
 public:
  explicit HandleSink(int fd);
  bool write(std::string_view bytes) override;

 private:
  void* handle_;
};

}  // namespace toe
