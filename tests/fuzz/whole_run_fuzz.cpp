// Fuzzes the whole run in pipe mode: arbitrary bytes as the typed keys. Every run must end
// with status 0, 106, 200, 205 or 207, and a stop's message must name its status.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/plain_stream_console.h"
#include "console/posix/byte_io.h"
#include "dialogue/dialogue_flow.h"

namespace {

// The file lives in memory alone and goes when its last descriptor closes, so the caller closes
// what it gets. The name is only a label: later runs can reuse it without a clash.
int memoryFile(const char* name) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) std::abort();
  return fd;
}

std::string readAll(int fd) {
  std::string text;
  // The run's writes left the shared offset at the end, where a read would return nothing.
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int keys = memoryFile("keys");
  const int screen = memoryFile("screen");
  if (write(keys, data, size) != static_cast<ssize_t>(size)) std::abort();
  // Without this rewind the run would start at the end of its input and see no keys.
  lseek(keys, 0, SEEK_SET);
  int status = 0;
  {
    // The block ends the console's life before the screen is read back and the descriptors are
    // closed.
    toe::PlainStreamConsole console(std::make_unique<toe::DescriptorSource>(keys),
                                    std::make_unique<toe::DescriptorSink>(screen),
                                    toe::TextEncoding::utf8(), false);
    status = toe::runDialogue(console).status;
  }
  const std::string text = readAll(screen);
  close(keys);
  close(screen);

  if (status != 0 && status != 106 && status != 200 && status != 205 && status != 207) {
    std::abort();
  }
  if (status != 0) {
    char message[32];
    std::snprintf(message, sizeof message, "Runtime error %03d at ", status);
    const std::size_t at = text.rfind(message);
    // The message must also be the last output: its 21 characters up to "at " and exactly 12 more
    // make 33.
    if (at == std::string::npos || text.size() - at != 31 + 2) std::abort();
  }
  return 0;
}
