#include "app/input_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/native_files.h"
#include "app/whole_file.h"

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
    case EISDIR:
      return "это папка";
    default:
      return "файл не открывается";
  }
}

std::optional<std::string> readAll(std::FILE* file, std::size_t largest, std::string& text) {
  text.clear();
  char buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
    if (text.size() > largest) return "файл больше " + std::to_string(largest >> 20) + " МБ";
  }
  // A folder opens on POSIX systems and fails at its first read.
  if (std::ferror(file)) return errno == EISDIR ? "это папка" : "ошибка чтения";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, std::size_t largest,
                                         std::string& text) {
  if (path == STANDARD_INPUT_NAME) return readAll(stdin, largest, text);
  errno = 0;
  const OpenFile file = openFile(path);
  if (!file) return openFailure(errno);
  return readAll(file.get(), largest, text);
}

std::optional<std::string> folderProblem(const std::string& path) {
  errno = 0;
  const std::optional<bool> folder = namesFolder(path);
  if (!folder) return errno == ENOENT || errno == ENOTDIR ? "нет такой папки" : openFailure(errno);
  if (!*folder) return std::string("это не папка");
  return std::nullopt;
}

}  // namespace toe
