/*
 * Answers questions about files through POSIX calls. Most of them use stat and so judge what a
 * link leads to; fileNameBlocked uses lstat, because there the link itself is what counts.
 * readOrBreak and bytesLeft work on the descriptor beneath the FILE, so they agree on the position
 * as long as nothing is read through the C library's buffer.
 */
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "app/native_files.h"
#include "console/break_key.h"

namespace toe {

long readOrBreak(std::FILE* file, char* buffer, std::size_t size) {
  const int fd = fileno(file);
#ifndef __EMSCRIPTEN__
  // The signals that press the break key are held off from the look at the key to the wait,
  // which lets them in as it starts: one that comes between the two cuts the wait short
  // rather than finding it not yet begun.
  sigset_t breaking, outside;
  sigemptyset(&breaking);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&breaking, signal);
  pthread_sigmask(SIG_BLOCK, &breaking, &outside);
  for (;;) {
    // Looked at again after each interrupted wait, since a signal that has nothing to do with the
    // key ends ppoll with EINTR too. Both ways out of the loop put the caller's mask back.
    if (breakKeyPending()) {
      pthread_sigmask(SIG_SETMASK, &outside, nullptr);
      errno = EINTR;
      return -1;
    }
    pollfd ready{fd, POLLIN, 0};
    // Readiness, or an error other than EINTR, leads on to the read below, which reports the
    // outcome.
    if (ppoll(&ready, 1, nullptr, &outside) >= 0 || errno != EINTR) break;
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
#endif
  for (;;) {
    const ssize_t got = read(fd, buffer, size);
    if (got >= 0 || errno != EINTR || breakKeyPending()) return static_cast<long>(got);
  }
}

std::optional<std::size_t> bytesLeft(std::FILE* file) {
  struct stat status {};
  const off_t at = lseek(fileno(file), 0, SEEK_CUR);
  // A position past the end, as when the file was cut short meanwhile, gives nothing; the unsigned
  // result would wrap round otherwise.
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || at < 0 ||
      status.st_size < at)
    return std::nullopt;
  return static_cast<std::size_t>(status.st_size - at);
}

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* openPlainFileForReading(const std::string& path, bool& notPlain) {
  notPlain = false;
  // Not blocking, so that a FIFO's open does not wait for a writer; a plain file reads the same.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  // The open descriptor is judged rather than the name, so the file checked is the file read even
  // if the name is given to another meanwhile.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const bool folder = S_ISDIR(status.st_mode);
    notPlain = !folder;
    close(fd);
    // Set after close, which may change errno itself.
    errno = folder ? EISDIR : EINVAL;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "rb");
  // Once fdopen succeeds, the FILE owns the descriptor and fclose closes it; until then it must be
  // closed here.
  if (file == nullptr) close(fd);
  return file;
}

bool namesSpecialFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

std::optional<std::string> fileNameBlocked(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return errno == EACCES ? std::string("нет прав на доступ к папке") : std::string("не найден");
  }
  if (S_ISLNK(status.st_mode)) return std::nullopt;
  if (S_ISDIR(status.st_mode)) return std::string("на его месте папка");
  if (!S_ISREG(status.st_mode)) return std::string("на его месте FIFO или устройство");
  if (access(path.c_str(), W_OK) != 0) return std::string("нет прав на запись в этот файл");
  return std::nullopt;
}

std::optional<bool> namesFolder(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return S_ISDIR(status.st_mode);
}

std::optional<std::vector<std::string>> filesInFolder(const std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    const std::optional<bool> isFolder = namesFolder(path + "/" + name);
    // This drops "." and ".." as folders, and a link that leads nowhere, for which namesFolder has
    // no answer.
    if (isFolder && !*isFolder) names.push_back(name);
  }
  return names;
}

bool sameFolder(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // Equal device and inode mean one object, so checking the type of the first is enough for both.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool readsStandardInput(const std::string& path) {
  struct stat named {
  }, input{};
  if (stat(path.c_str(), &named) != 0 || fstat(STDIN_FILENO, &input) != 0) return false;
  if (named.st_dev != input.st_dev || named.st_ino != input.st_ino) return false;
  return !S_ISCHR(input.st_mode) || isatty(STDIN_FILENO);
}

}  // namespace toe
