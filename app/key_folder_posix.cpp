// The key's folder on POSIX systems: flock on the lock file, pathconf for the name's limit,
// readdir for the temporaries left.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/key_folder.h"
#include "app/write_failure.h"

namespace toe {
namespace {

std::string inFolder(const std::string& folder, std::string_view name) {
  return folder.ends_with('/') ? folder + std::string(name) : folder + "/" + std::string(name);
}

// The pid that a lock file holds, or 0. Its holder writes it just after it takes the lock, so
// a run that comes at that moment waits a little for it.
long holderOf(int fd) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    if (got > 0 && text[got - 1] == '\n') return std::strtol(text, nullptr, 10);
    usleep(2000);
  }
  return 0;
}

// The NAME of the whole-file writer's temporary "." NAME "." 12 letters or digits ".tmp", or
// nothing for a file of another name.
std::optional<std::string_view> temporaryOf(std::string_view name) {
  constexpr std::size_t RANDOM = 12;
  constexpr std::string_view ENDING = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(ENDING)) return std::nullopt;
  name.remove_suffix(ENDING.size());
  if (name.size() < 2 + RANDOM || name[name.size() - RANDOM - 1] != '.') return std::nullopt;
  const std::string_view random = name.substr(name.size() - RANDOM);
  if (!std::all_of(random.begin(), random.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); })) {
    return std::nullopt;
  }
  return name.substr(1, name.size() - RANDOM - 2);
}

}  // namespace

struct KeyFolderLock::Taken {
  std::string path;
  int fd = -1;
};

KeyFolderLock::KeyFolderLock(std::unique_ptr<Taken> taken) : taken_(std::move(taken)) {}

KeyFolderLock::~KeyFolderLock() {
  // Removed while it is still locked: a run that opens it meanwhile finds that the name now
  // leads elsewhere, and tries again.
  unlink(taken_->path.c_str());
  close(taken_->fd);
}

KeyFolderLockOutcome lockKeyFolder(const std::string& folder) {
  KeyFolderLockOutcome outcome;
  auto taken = std::make_unique<KeyFolderLock::Taken>();
  taken->path = inFolder(folder, KEY_LOCK_NAME);
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct stat before;
    const bool wasThere = lstat(taken->path.c_str(), &before) == 0;
    const int fd =
        open(taken->path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
      outcome.failure = writeFailureReason(errno);
      return outcome;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) {
        outcome.busy = true;
        outcome.holder = holderOf(fd);
      } else {
        outcome.failure = writeFailureReason(error);
      }
      close(fd);
      return outcome;
    }
    // Ours only if the name still leads to the file locked: the run before may have removed
    // it between our open and our lock.
    struct stat locked, named;
    if (fstat(fd, &locked) != 0 || lstat(taken->path.c_str(), &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
      close(fd);
      continue;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      outcome.failure = writeFailureReason(errno);
      unlink(taken->path.c_str());
      close(fd);
      return outcome;
    }
    taken->fd = fd;
    outcome.takenOver = wasThere;
    outcome.lock = std::make_unique<KeyFolderLock>(std::move(taken));
    return outcome;
  }
  outcome.failure = "файл блокировки папки всё время меняется";
  return outcome;
}

std::size_t longestFileName(const std::string& folder) {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), 255) : 255;
}

void removeLeftTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view name)>& keysOwn) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::optional<std::string_view> of = temporaryOf(entry->d_name);
    if (!of || !keysOwn(*of)) continue;
    const std::string path = inFolder(folder, entry->d_name);
    struct stat found;
    if (lstat(path.c_str(), &found) == 0 && S_ISREG(found.st_mode)) unlink(path.c_str());
  }
  closedir(listing);
}

std::optional<std::string> removeFile(const std::string& path) {
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  return writeFailureReason(errno);
}

}  // namespace toe
