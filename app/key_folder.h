// What the answer key asks of the system for its folder, apart from writing each file whole:
// to hold the folder alone while it writes there, to know how long a name the folder takes, to
// clear away the temporaries that a killed run left, and to remove a file.
//
// The hold is a lock file in the folder, ".key.lock", holding the pid of the run that holds it.
// On POSIX systems the run locks it with flock, which the system lets go when the process ends
// however it ends, so that a lock file left by a killed run is found to be no one's and taken
// over; on Windows the file is open for this run alone and deleted by the system when the run
// ends.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace toe {

inline constexpr std::string_view KEY_LOCK_NAME = ".key.lock";

class KeyFolderLock {
 public:
  struct Taken;
  explicit KeyFolderLock(std::unique_ptr<Taken> taken);
  // Lets the folder go, and removes the lock file.
  ~KeyFolderLock();
  KeyFolderLock(const KeyFolderLock&) = delete;
  KeyFolderLock& operator=(const KeyFolderLock&) = delete;

 private:
  std::unique_ptr<Taken> taken_;
};

struct KeyFolderLockOutcome {
  std::unique_ptr<KeyFolderLock> lock;  // when this run holds the folder now
  // The lock file was there, left by a run that the system ended (SIGKILL) before it could
  // remove it: only then may temporaries be that run's, and never a living one's.
  bool takenOver = false;
  bool busy = false;    // another living run holds it
  long holder = 0;      // that run's pid, when its lock file tells it
  std::string failure;  // why no lock could be made, in Russian
};

KeyFolderLockOutcome lockKeyFolder(const std::string& folder);

// The longest name of one file that `folder` takes, in bytes, and never more than 255, the
// limit of the usual file systems of Linux and, counted in UTF-16 units (never more than the
// bytes of UTF-8), of Windows: a folder made on one system unpacks on the other.
std::size_t longestFileName(const std::string& folder);

// Removes from `folder` the temporary files of the whole-file writer (".NAME.RANDOM.tmp") that
// a key ended by SIGKILL could not remove, those whose NAME is a file of the key's own
// (`keysOwn`): for a run that took the folder over from that key, so that none of them is
// another's in the making (a --csv run's into the same folder, a word processor's). Nothing to
// do on Windows, whose system deletes them.
void removeLeftTemporaries(const std::string& folder,
                           const std::function<bool(std::string_view name)>& keysOwn);

// Removes the file `path`; nothing when it is gone, or was never there, else why not.
std::optional<std::string> removeFile(const std::string& path);

}  // namespace toe
