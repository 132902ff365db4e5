// The key's folder on Windows: a lock file open for this run alone and deleted by the system as
// the run ends, by the wide calls.
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/key_folder.h"
#include "app/windows_name.h"
#include "app/write_failure.h"

namespace toe {
namespace {

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.ends_with('/') || folder.ends_with('\\')) return folder + std::string(name);
  return folder + "\\" + std::string(name);
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// The pid in the lock file of the run that holds it, or 0.
long holderOf(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char text[32] = {};
  DWORD got = 0;
  const BOOL read = ReadFile(file, text, sizeof text - 1, &got, nullptr);
  CloseHandle(file);
  return read ? std::strtol(text, nullptr, 10) : 0;
}

}  // namespace

struct KeyFolderLock::Taken {
  HANDLE file = INVALID_HANDLE_VALUE;
};

KeyFolderLock::KeyFolderLock(std::unique_ptr<Taken> taken) : taken_(std::move(taken)) {}

KeyFolderLock::~KeyFolderLock() { CloseHandle(taken_->file); }

KeyFolderLockOutcome lockKeyFolder(const std::string& folder) {
  KeyFolderLockOutcome outcome;
  const std::wstring path = windowsPath(inFolder(folder, KEY_LOCK_NAME));
  // Shared for reading alone, so that another run can read the pid but not open it to write;
  // deleted when its handle closes, at the end of the run, however it ends.
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
      outcome.busy = true;
      outcome.holder = holderOf(path);
    } else {
      outcome.failure = writeFailureReason(errnoOf(error));
    }
    return outcome;
  }
  const std::string pid = std::to_string(GetCurrentProcessId()) + "\r\n";
  DWORD written = 0;
  SetEndOfFile(file);
  WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
  auto taken = std::make_unique<KeyFolderLock::Taken>();
  taken->file = file;
  outcome.lock = std::make_unique<KeyFolderLock>(std::move(taken));
  return outcome;
}

std::size_t longestFileName(const std::string&) { return 255; }

void removeLeftTemporaries(const std::string&, const std::function<bool(std::string_view)>&) {}

std::optional<std::string> removeFile(const std::string& path) {
  if (DeleteFileW(windowsPath(path).c_str())) return std::nullopt;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return std::nullopt;
  return writeFailureReason(errnoOf(error));
}

}  // namespace toe
