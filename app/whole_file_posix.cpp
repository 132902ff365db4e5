// The whole-file writer on POSIX systems (Linux, and the browser's file system): descriptors,
// lstat to see a name as it is, rename to replace it in one step.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/temporary_name.h"
#include "app/whole_file.h"
#include "app/whole_file_target.h"
#include "app/write_failure.h"
#include "console/break_key.h"
#include "console/sudden_end.h"

namespace toe {

namespace {

// A plain file's temporary (Replace), the file itself (InPlace), or a device, a FIFO, standard
// output or error (Direct), by its descriptor.
struct PosixTarget final : WholeFile::Target {
  int descriptor = -1;
  bool ownsDescriptor = true;                 // false for standard output and error
  std::optional<RemovedAtSuddenEnd> removal;  // while `temporary` exists
  // Replace, a plain file: the permissions and the owner of the file replaced, which the
  // temporary, private until then, takes at commit. A new file is made as `>` makes it.
  std::optional<mode_t> mode;
  std::optional<std::pair<uid_t, gid_t>> owner;
  // InPlace: the file cut back to its old size at a sudden end while the old text is held.
  std::optional<CutBackAtSuddenEnd> cutBack;

  bool open() const override { return descriptor >= 0; }
  std::string closedReason() const override;
  std::optional<std::string> startInPlace() override;
  Taken writeSome(std::string_view piece) override;
  Taken readAt(char* buffer, std::size_t size, long long offset) override;
  std::optional<std::string> writeAt(const char* bytes, std::size_t size,
                                     long long offset) override;
  std::optional<std::string> cutTo(long long size) override;
  void giveUpOldText() override { cutBack.reset(); }
  void syncInPlace() override { fsync(descriptor); }
  std::optional<std::string> finishTemporary() override;
  std::optional<std::string> close() override;
  void closeQuietly() override;
  std::optional<std::string> replaceName() override;
  void removeTemporary() override;
};

}  // namespace

namespace {

using Target = WholeFile::Target;

// fchown's "leave the owner as it is".
constexpr auto NO_CHANGE = static_cast<uid_t>(-1);

struct Split {
  std::string folder, name;
};
Split splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool sameObject(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Which of the standard streams, if any, is the object `named`.
std::optional<int> standardStreamOf(const struct stat& named) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct stat stream;
    if (fstat(fd, &stream) == 0 && sameObject(stream, named)) return fd;
  }
  return std::nullopt;
}

// What lstat and stat see of a name.
struct Looked {
  int error = 0;  // lstat's, 0 when the name is there
  struct stat self {};
  std::optional<struct stat> leadsTo;  // what it names, links followed
};
Looked look(const std::string& path) {
  Looked looked;
  if (lstat(path.c_str(), &looked.self) != 0) {
    looked.error = errno;
    return looked;
  }
  struct stat named;
  if (stat(path.c_str(), &named) == 0) looked.leadsTo = named;
  return looked;
}

// A random name beside the file, within its folder's limit on a name's length.
std::optional<std::string> randomTemporaryName(const Split& split) {
  unsigned char random[TEMPORARY_RANDOM_BYTES];
  if (getentropy(random, sizeof random) != 0) return std::nullopt;
  const long limit = pathconf(split.folder.c_str(), _PC_NAME_MAX);
  return temporaryName(split.folder == "." ? "" : split.folder + "/", split.name, random,
                       limit > 0 ? static_cast<std::size_t>(limit) : 255);
}

// Opens a file for writing, waiting as `>` would (a FIFO waits for its reader), but not past
// the break key.
int openForWriting(const std::string& path, int flags) {
  if ((flags & O_ACCMODE) == 0) flags |= O_WRONLY;
  for (;;) {
    const int fd = open(path.c_str(), O_NOCTTY | O_CLOEXEC | flags);
    if (fd >= 0 || errno != EINTR || breakKeyPending()) return fd;
  }
}

// The folder's entry for the new name on the disk too: rename changes only the folder.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems cannot sync a folder; the rename is done all the same
  close(fd);
}

std::string reasonFor(int error) {
  if (error == EINTR && breakKeyPending()) return interruptedReason();
  return writeFailureReason(error);
}

}  // namespace

std::string PosixTarget::closedReason() const { return reasonFor(EBADF); }

std::unique_ptr<WholeFile::Target> openTarget(const std::string& path, Durability durability,
                                              std::optional<std::string>& failure) {
  auto made = std::make_unique<PosixTarget>();
  PosixTarget& target = *made;
  target.path = path;
  target.durability = durability;
  if (path == STANDARD_OUTPUT_NAME) {
    target.descriptor = STDOUT_FILENO;
    target.ownsDescriptor = false;
    return made;
  }
  const Looked looked = look(path);
  if (looked.error != 0 && looked.error != ENOENT) {
    failure = reasonFor(looked.error);
    return made;
  }
  const bool missing = looked.error == ENOENT;
  if (!missing && S_ISDIR(looked.self.st_mode)) {
    failure = reasonFor(EISDIR);
    return made;
  }
  // A link to one of the program's own streams (/dev/stdout) is written through the stream.
  if (!missing && S_ISLNK(looked.self.st_mode) && looked.leadsTo) {
    if (const std::optional<int> stream = standardStreamOf(*looked.leadsTo)) {
      if (*stream == STDIN_FILENO) {
        failure = std::string(STANDARD_INPUT);
        return made;
      }
      target.descriptor = *stream;
      target.ownsDescriptor = false;
      return made;
    }
  }
  int writable = -1;  // a plain file opened as `>` would open it, without truncating it yet
  if (missing || S_ISLNK(looked.self.st_mode)) {
    // Made as a new file.
  } else if (S_ISREG(looked.self.st_mode)) {
    writable = openForWriting(path, O_NOFOLLOW | O_NONBLOCK);
    if (writable < 0) {
      failure = reasonFor(errno);
      return made;
    }
    target.mode = looked.self.st_mode & 0777;
    target.owner = {looked.self.st_uid, looked.self.st_gid};
  } else {
    target.descriptor = openForWriting(path, O_NOFOLLOW);
    if (target.descriptor < 0) failure = reasonFor(errno);
    return made;
  }

  // The temporary, created exclusively and private until it is whole; registered in the same
  // moment, so that a signal that ends the process finds it either absent or registered.
  target.way = Target::Way::Replace;
  const Split split = splitPath(path);
  int error = 0;
  const Attempt attempt = makeUnderFreshName(
      [&] {
        std::optional<std::string> name = randomTemporaryName(split);
        if (!name) error = errno;
        return name;
      },
      [&] {
        const SuddenEndWaits waits;
        // A new file as `>` makes it: everyone may read and write, less the umask.
        const mode_t permissions = target.mode ? 0600 : 0666;
        target.descriptor =
            ::open(target.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   permissions);
        if (target.descriptor < 0) {
          error = errno;
          return error == EEXIST ? Attempt::NameTaken : Attempt::Failed;
        }
        error = 0;
        target.removal.emplace(target.temporary.c_str());
        return Attempt::Made;
      },
      target.temporary);
  if (attempt == Attempt::Made && !target.removal->registered()) error = EMFILE;
  if (error != 0) {
    // A plain file in a folder that takes no new file: written in place, as `>` writes it,
    // and read back too, to move its new text to its start.
    if (writable >= 0 && (error == EACCES || error == EPERM)) {
      ::close(writable);
      target.way = Target::Way::InPlace;
      target.temporary.clear();
      target.descriptor = openForWriting(path, O_NOFOLLOW | O_NONBLOCK | O_RDWR);
      if (target.descriptor < 0) {
        failure = errno == EACCES
                      ? std::string("нет прав на чтение файла, который пишется на месте")
                      : reasonFor(errno);
      }
      return made;
    }
    if (writable >= 0) ::close(writable);
    failure = error == EEXIST ? std::string(NO_TEMPORARY_NAME) : reasonFor(error);
    return made;
  }
  if (writable >= 0) ::close(writable);
  return made;
}

// The file written in place is this run's alone while it is written: another run writing it
// at the same moment waits, rather than mixing its rows into this one's. Then its old size is
// where the new text goes.
std::optional<std::string> PosixTarget::startInPlace() {
  while (flock(descriptor, LOCK_EX) != 0) {
    if (errno != EINTR || breakKeyPending()) return reasonFor(errno);
  }
  struct stat found;
  if (fstat(descriptor, &found) != 0) return reasonFor(errno);
  const SuddenEndWaits waits;
  oldSize = found.st_size;
  cutBack.emplace(descriptor, static_cast<long long>(found.st_size));
  return std::nullopt;
}

PosixTarget::Taken PosixTarget::writeSome(std::string_view piece) {
  const ssize_t written = way == Way::InPlace
                              ? pwrite(descriptor, piece.data(), piece.size(), *oldSize + added)
                              : ::write(descriptor, piece.data(), piece.size());
  if (written < 0 && errno == EINTR) return {};
  if (written <= 0) return {.failure = reasonFor(written < 0 ? errno : ENOSPC)};
  return {.bytes = static_cast<std::size_t>(written), .failure = {}};
}

PosixTarget::Taken PosixTarget::readAt(char* buffer, std::size_t size, long long offset) {
  for (;;) {
    const ssize_t got = pread(descriptor, buffer, size, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return {.failure = reasonFor(got < 0 ? errno : EIO)};
    return {.bytes = static_cast<std::size_t>(got), .failure = {}};
  }
}

std::optional<std::string> PosixTarget::writeAt(const char* bytes, std::size_t size,
                                                long long offset) {
  for (std::size_t put = 0; put < size;) {
    const ssize_t written =
        pwrite(descriptor, bytes + put, size - put, offset + static_cast<long long>(put));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return reasonFor(written < 0 ? errno : EIO);
    put += static_cast<std::size_t>(written);
  }
  return std::nullopt;
}

std::optional<std::string> PosixTarget::cutTo(long long size) {
  if (ftruncate(descriptor, size) != 0) return reasonFor(errno);
  return std::nullopt;
}

std::optional<std::string> PosixTarget::finishTemporary() {
  // The owner first, as far as the process may give it (root may; a member of the group may
  // give the group): a change of owner may clear permission bits.
  if (owner && (owner->first != geteuid() || owner->second != getegid())) {
    const auto [user, group] = *owner;
    [[maybe_unused]] const bool kept =
        fchown(descriptor, user, group) == 0 || fchown(descriptor, NO_CHANGE, group) == 0;
  }
  if ((mode && fchmod(descriptor, *mode) != 0) ||
      (durability == Durability::Synced && fsync(descriptor) != 0)) {
    return reasonFor(errno);
  }
  return std::nullopt;
}

std::optional<std::string> PosixTarget::close() {
  const int closing = descriptor;
  descriptor = -1;
  if (ownsDescriptor && ::close(closing) != 0) return reasonFor(errno);
  return std::nullopt;
}

void PosixTarget::closeQuietly() {
  if (descriptor >= 0 && ownsDescriptor) ::close(descriptor);
  descriptor = -1;
}

std::optional<std::string> PosixTarget::replaceName() {
  {
    const SuddenEndWaits waits;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return reasonFor(errno);
    removal.reset();
  }
  if (durability == Durability::Synced) syncFolder(splitPath(path).folder);
  return std::nullopt;
}

void PosixTarget::removeTemporary() {
  if (!removal) return;
  const SuddenEndWaits waits;
  unlink(temporary.c_str());
  removal.reset();
}

bool writtenDirectly(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return true;
  const Looked looked = look(path);
  if (looked.error != 0) return false;
  const mode_t mode = looked.self.st_mode;
  if (S_ISLNK(mode)) return looked.leadsTo && standardStreamOf(*looked.leadsTo).has_value();
  return !S_ISREG(mode) && !S_ISDIR(mode);
}

bool writesToStandardOutput(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return true;
  const Looked looked = look(path);
  return looked.error == 0 && S_ISLNK(looked.self.st_mode) && looked.leadsTo &&
         standardStreamOf(*looked.leadsTo) == STDOUT_FILENO;
}

bool replacesStandardOutput(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return false;
  const Looked looked = look(path);
  struct stat output;
  return looked.error == 0 && S_ISREG(looked.self.st_mode) && fstat(STDOUT_FILENO, &output) == 0 &&
         sameObject(output, looked.self);
}

namespace {

// A name as the writer writes it: the object written (a stream's for "-" and for links to a
// stream, the link's own for other links), or, for a name not there yet, its folder and name.
struct Identity {
  std::optional<struct stat> object;
  std::optional<struct stat> folder;
  std::string name;
};
Identity identityOf(const std::string& path) {
  Identity identity;
  struct stat found;
  if (path == STANDARD_OUTPUT_NAME) {
    if (fstat(STDOUT_FILENO, &found) == 0) identity.object = found;
    identity.name = path;
    return identity;
  }
  const Looked looked = look(path);
  if (looked.error == 0) {
    const bool toStream = S_ISLNK(looked.self.st_mode) && looked.leadsTo &&
                          standardStreamOf(*looked.leadsTo).has_value();
    identity.object = toStream ? *looked.leadsTo : looked.self;
    return identity;
  }
  const Split split = splitPath(path);
  if (stat(split.folder.c_str(), &found) == 0) identity.folder = found;
  identity.name = identity.folder ? split.name : path;
  return identity;
}

}  // namespace

std::optional<std::string> syncFilesOf(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return reasonFor(errno);
#if defined(__linux__)
  const int synced = syncfs(fd);
  const int error = errno;
#else
  sync();
  const int synced = 0, error = 0;
#endif
  close(fd);
  if (synced != 0) return reasonFor(error);
  return std::nullopt;
}

namespace {

FileIdentity identityOf(const struct stat& found) {
  return {static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
}

}  // namespace

std::optional<FileIdentity> readFileIdentity(const std::string& path) {
  struct stat found;
  const int status =
      path == STANDARD_OUTPUT_NAME ? fstat(STDIN_FILENO, &found) : stat(path.c_str(), &found);
  if (status != 0 || !S_ISREG(found.st_mode)) return std::nullopt;
  return identityOf(found);
}

std::optional<FileIdentity> writtenFileIdentity(const std::string& path) {
  struct stat found;
  if (path == STANDARD_OUTPUT_NAME) {
    if (fstat(STDOUT_FILENO, &found) != 0 || !S_ISREG(found.st_mode)) return std::nullopt;
    return identityOf(found);
  }
  const Looked looked = look(path);
  if (looked.error != 0) return std::nullopt;
  if (S_ISREG(looked.self.st_mode)) return identityOf(looked.self);
  // A link to one of the program's streams is written through the stream.
  if (S_ISLNK(looked.self.st_mode) && looked.leadsTo && S_ISREG(looked.leadsTo->st_mode) &&
      standardStreamOf(*looked.leadsTo)) {
    return identityOf(*looked.leadsTo);
  }
  return std::nullopt;
}

bool sameFile(const std::string& a, const std::string& b) {
  const Identity first = identityOf(a), second = identityOf(b);
  if (first.object || second.object) {
    return first.object && second.object && sameObject(*first.object, *second.object);
  }
  if (first.folder.has_value() != second.folder.has_value()) return false;
  return first.name == second.name && (!first.folder || sameObject(*first.folder, *second.folder));
}

}  // namespace toe
