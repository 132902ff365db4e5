#include "app/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

// The calls of the C library that POSIX, Windows and the browser's file system share, rather
// than std::filesystem: the file is written once per run, and linking the C++ library's file
// system would cost every start of the program more than all of its arithmetic.
namespace toe {
namespace {

#ifdef _WIN32
constexpr int BINARY = O_BINARY;
#else
constexpr int BINARY = 0;
#endif

std::string reasonOf(int error) {
  switch (error) {
    case ENOENT:
      return "нет такой папки";
    case ENOTDIR:
      return "в пути к файлу есть файл, а не папка";
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case EROFS:
      return "диск только для чтения";
    case ENOSPC:
      return "на диске нет места";
    case EISDIR:
      return "это папка";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    default:
      return "ошибка записи (" + std::string(std::strerror(error)) + ")";
  }
}

// The file itself, when it is already there, must be one that may be overwritten: renaming
// would replace a read-only file on most systems without asking.
std::optional<std::string> checkTarget(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  if (S_ISDIR(status.st_mode)) return reasonOf(EISDIR);
  if ((status.st_mode & S_IWUSR) == 0) return "файл только для чтения";
  return std::nullopt;
}

// A new file beside the target, so that the final rename stays on one file system, made by
// this call alone: an existing file (or link) of the name is never opened.
struct Temporary {
  std::string path;
  int descriptor = -1;
};
std::optional<Temporary> createTemporary(const std::string& path, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary temporary{path + ".tmp" + std::to_string(attempt)};
    temporary.descriptor = open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | BINARY, 0666);
    if (temporary.descriptor >= 0) return temporary;
    error = errno;
    if (error != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool writeAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(content.size(), 1 << 30));
    const auto written = write(descriptor, content.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Takes the target's name in one step, replacing a file of that name (which Windows' rename
// refuses to do).
bool replaceFile(const std::string& from, const std::string& to) {
#ifdef _WIN32
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view content) {
  if (auto refused = checkTarget(path)) return refused;
  int error = EIO;
  const std::optional<Temporary> temporary = createTemporary(path, error);
  if (!temporary) {
    return error == EEXIST ? "не нашлось имени для временного файла" : reasonOf(error);
  }
  const bool written = writeAll(temporary->descriptor, content);
  error = errno;
  const bool closed = close(temporary->descriptor) == 0;
  if (!closed && written) error = errno;
  if (!written || !closed) {
    std::remove(temporary->path.c_str());
    return reasonOf(error);
  }
  if (!replaceFile(temporary->path, path)) {
    error = errno;
    std::remove(temporary->path.c_str());
    return reasonOf(error);
  }
  return std::nullopt;
}

}  // namespace toe
