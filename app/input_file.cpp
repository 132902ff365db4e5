#include "app/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/native_files.h"
#include "app/system_error_text.h"
#include "app/whole_file.h"
#include "app/write_failure.h"
#include "console/break_key.h"

namespace toe {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The C library's own functions, not the streams of <iostream> and <filesystem>: they carry
// the page's program well past its size for the few calls a file read needs.
OpenFile openFile(const std::string& path) { return OpenFile(openForReading(path)); }

std::string openFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return std::string(NO_SUCH_FILE);
    case EACCES:
    case EPERM:
      return "нет прав на чтение";
    default:
      return systemErrorText(error);
  }
}

// Room for the whole of a plain file at once, so that a large one is never held twice over
// while its text grows; a pipe's size is not known, and it grows as it comes.
void reserveForRest(std::FILE* file, std::size_t largest, std::string& text) {
  if (const std::optional<std::size_t> left = bytesLeft(file)) {
    text.reserve(std::min(*left, largest + 1));
  }
}

// A size as a person reads it: in megabytes where it is a whole number of them, else in
// kilobytes.
std::string sizeInWords(std::size_t bytes) {
  constexpr std::size_t KILOBYTE = 1 << 10, MEGABYTE = 1 << 20;
  return bytes % MEGABYTE == 0 ? std::to_string(bytes / MEGABYTE) + " МБ"
                               : std::to_string(bytes / KILOBYTE) + " КБ";
}

std::optional<std::string> readAll(std::FILE* file, std::size_t largest, std::string& text) {
  text.clear();
  reserveForRest(file, largest, text);
  char buffer[1 << 16];
  for (;;) {
    const long count = readOrBreak(file, buffer, sizeof buffer);
    if (count == 0) return std::nullopt;
    if (count < 0) {
      // The break key cuts a wait short; a folder opens on POSIX systems and fails at its
      // first read, with EISDIR.
      if (breakKeyPending()) return interruptedReason();
      return openFailure(errno);
    }
    text.append(buffer, static_cast<std::size_t>(count));
    if (text.size() > largest) return "файл больше " + sizeInWords(largest);
  }
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, std::size_t largest,
                                         std::string& text) {
  if (path == STANDARD_INPUT_NAME) return readAll(stdin, largest, text);
  // Opening a FIFO waits for its writer, but not past the break key.
  for (;;) {
    if (breakKeyPending()) return interruptedReason();
    errno = 0;
    const OpenFile file = openFile(path);
    if (!file && breakKeyPending()) return interruptedReason();
    if (!file && errno == EINTR) continue;
    if (!file) return openFailure(errno);
    return readAll(file.get(), largest, text);
  }
}

std::optional<std::string> readPlainInputFile(const std::string& path, std::size_t largest,
                                              std::string& text) {
  bool notPlain = false;
  const OpenFile file(openPlainFileForReading(path, notPlain));
  if (notPlain) return std::string(NOT_PLAIN_FILE);
  if (!file) return openFailure(errno);
  return readAll(file.get(), largest, text);
}

std::optional<std::string> folderProblem(const std::string& path) {
  errno = 0;
  const std::optional<bool> folder = namesFolder(path);
  if (!folder) {
    return errno == ENOENT || errno == ENOTDIR ? std::string("нет такой папки")
                                               : openFailure(errno);
  }
  if (!*folder) return std::string("это не папка");
  return std::nullopt;
}

}  // namespace toe
