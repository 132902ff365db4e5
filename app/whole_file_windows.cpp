// The whole-file writer on Windows: handles, a temporary that the system deletes should the
// process end before it is kept, FlushFileBuffers, and MoveFileEx to replace the name in one
// step, through to the disk. Every name goes to the wide calls, in UTF-16: the ANSI calls
// would lose what the system's code page lacks, Cyrillic under an English one.
#define _CRT_RAND_S  // rand_s: the system's generator of random numbers
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "app/temporary_name.h"
#include "app/whole_file.h"
#include "app/whole_file_target.h"
#include "app/windows_name.h"
#include "app/write_failure.h"
#include "console/break_key.h"

namespace toe {

namespace {

// A plain file's temporary (Replace), the file itself (InPlace), or a device (NUL, CON), a pipe
// or standard output (Direct), by its handle.
struct WindowsTarget final : WholeFile::Target {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool ownsHandle = true;       // false for standard output
  bool deletedAtClose = false;  // Replace: the system deletes the temporary when it closes

  bool open() const override { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  std::string closedReason() const override;
  std::optional<std::string> startInPlace() override;
  Taken writeSome(std::string_view piece) override;
  Taken readAt(char* buffer, std::size_t size, long long offset) override;
  std::optional<std::string> writeAt(const char* bytes, std::size_t size,
                                     long long offset) override;
  std::optional<std::string> cutTo(long long size) override;
  void giveUpOldText() override {}
  // The in-place text goes to the disk as the system writes it back.
  void syncInPlace() override {}
  std::optional<std::string> finishTemporary() override;
  std::optional<std::string> close() override;
  void closeQuietly() override;
  std::optional<std::string> replaceName() override;
  void removeTemporary() override;
};

}  // namespace

namespace {

using Target = WholeFile::Target;

// The longest name of one file on NTFS and FAT, in characters.
constexpr std::size_t NAME_LIMIT = 255;

// The system's error as errno names it, for the shared reasons.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_OPERATION_ABORTED:  // the break key's handler cancelled the call
      return EINTR;
    default:
      return EIO;
  }
}

std::string reasonFor(DWORD error) {
  const int code = errnoOf(error);
  if (code == EINTR) return interruptedReason();
  return writeFailureReason(code);
}

struct Split {
  std::string folder, name;  // the folder with its separator, or empty
};
Split splitPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\:");
  if (separator == std::string::npos) return {"", path};
  return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

// A random name beside the file, from the system's generator of random numbers.
std::optional<std::string> randomTemporaryName(const Split& split) {
  unsigned char random[TEMPORARY_RANDOM_BYTES];
  for (unsigned char& byte : random) {
    unsigned int number = 0;
    if (rand_s(&number) != 0) return std::nullopt;
    byte = static_cast<unsigned char>(number);
  }
  return temporaryName(split.folder, split.name, random, NAME_LIMIT);
}

bool setDeletedAtClose(HANDLE handle, bool deleted) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition) != 0;
}

HANDLE standardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// A file's identity: its volume and its index on it. Devices have none.
struct Identity {
  DWORD volume = 0, high = 0, low = 0;
  bool operator==(const Identity&) const = default;
};
std::optional<Identity> identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &information))
    return std::nullopt;
  return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                  information.nFileIndexLow};
}
std::optional<Identity> identityOf(const std::string& path) {
  const HANDLE handle = CreateFileW(windowsPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<Identity> identity = identityOf(handle);
  CloseHandle(handle);
  return identity;
}

std::wstring fullPath(const std::string& path) {
  const std::wstring name = wideFromUtf8(path);
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH * 4, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return name;
  return std::wstring(buffer, length);
}

}  // namespace

std::string WindowsTarget::closedReason() const { return reasonFor(ERROR_INVALID_HANDLE); }

std::unique_ptr<WholeFile::Target> openTarget(const std::string& path, Durability durability,
                                              std::optional<std::string>& failure) {
  auto made = std::make_unique<WindowsTarget>();
  WindowsTarget& target = *made;
  target.path = path;
  target.durability = durability;
  if (path == STANDARD_OUTPUT_NAME) {
    target.handle = standardOutput();
    target.ownsHandle = false;
    return made;
  }
  // The file as `>` would open it, without emptying it yet: a device or a pipe is written as
  // it is, a plain file replaced whole.
  constexpr DWORD SHARED = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const std::wstring wideName = windowsPath(path);
  HANDLE writable = CreateFileW(wideName.c_str(), GENERIC_WRITE, SHARED, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (writable == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      failure = writeFailureReason(EISDIR);
      return made;
    }
    if (error != ERROR_FILE_NOT_FOUND) {
      failure = reasonFor(error);
      return made;
    }
  } else if (GetFileType(writable) != FILE_TYPE_DISK) {
    target.handle = writable;
    return made;
  }

  target.way = Target::Way::Replace;
  const Split split = splitPath(path);
  DWORD error = ERROR_SUCCESS;
  makeUnderFreshName(
      [&] {
        std::optional<std::string> name = randomTemporaryName(split);
        if (!name) error = ERROR_GEN_FAILURE;
        return name;
      },
      [&] {
        target.handle = CreateFileW(windowsPath(target.temporary).c_str(), GENERIC_WRITE | DELETE,
                                    0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = target.handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
          return error == ERROR_FILE_EXISTS ? Attempt::NameTaken : Attempt::Failed;
        // Whatever ends the process from now on (a closed window, a kill), the system deletes
        // the temporary as its handle closes: marked at once, before anything else can happen.
        target.deletedAtClose = setDeletedAtClose(target.handle, true);
        return Attempt::Made;
      },
      target.temporary);
  if (error != ERROR_SUCCESS) {
    // A plain file in a folder that takes no new file: written in place, as `>` writes it.
    if (writable != INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED) {
      target.way = Target::Way::InPlace;
      target.handle = writable;
      target.temporary.clear();
      return made;
    }
    if (writable != INVALID_HANDLE_VALUE) CloseHandle(writable);
    failure = error == ERROR_FILE_EXISTS ? std::string(NO_TEMPORARY_NAME) : reasonFor(error);
    return made;
  }
  if (writable != INVALID_HANDLE_VALUE) CloseHandle(writable);
  return made;
}

namespace {

// A byte far beyond any file's end, locked as the sign that a run writes the file in place:
// another run waits for it, and nothing else is kept from the file's text meanwhile.
constexpr DWORD IN_PLACE_LOCK_HIGH = 0x7FFFFFFF, IN_PLACE_LOCK_LOW = 0xFFFFFFFE;

OVERLAPPED at(LONGLONG offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

std::optional<std::string> WindowsTarget::startInPlace() {
  OVERLAPPED lock{};
  lock.Offset = IN_PLACE_LOCK_LOW;
  lock.OffsetHigh = IN_PLACE_LOCK_HIGH;
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock))
    return reasonFor(GetLastError());
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return reasonFor(GetLastError());
  oldSize = size.QuadPart;
  return std::nullopt;
}

WindowsTarget::Taken WindowsTarget::writeSome(std::string_view piece) {
  const auto chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1 << 30));
  DWORD written = 0;
  OVERLAPPED position = at(way == Way::InPlace ? *oldSize + added : 0);
  if (!WriteFile(handle, piece.data(), chunk, &written,
                 way == Way::InPlace ? &position : nullptr)) {
    return {.failure = reasonFor(GetLastError())};
  }
  if (written == 0) return {.failure = writeFailureReason(ENOSPC)};
  return {.bytes = written, .failure = {}};
}

WindowsTarget::Taken WindowsTarget::readAt(char* buffer, std::size_t size, long long offset) {
  DWORD got = 0;
  OVERLAPPED source = at(offset);
  if (!ReadFile(handle, buffer, static_cast<DWORD>(size), &got, &source)) {
    return {.failure = reasonFor(GetLastError())};
  }
  if (got == 0) return {.failure = reasonFor(ERROR_HANDLE_EOF)};
  return {.bytes = got, .failure = {}};
}

std::optional<std::string> WindowsTarget::writeAt(const char* bytes, std::size_t size,
                                                  long long offset) {
  DWORD put = 0;
  OVERLAPPED destination = at(offset);
  if (!WriteFile(handle, bytes, static_cast<DWORD>(size), &put, &destination) || put != size) {
    return reasonFor(GetLastError());
  }
  return std::nullopt;
}

std::optional<std::string> WindowsTarget::cutTo(long long size) {
  LARGE_INTEGER position;
  position.QuadPart = size;
  if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)) {
    return reasonFor(GetLastError());
  }
  return std::nullopt;
}

std::optional<std::string> WindowsTarget::finishTemporary() {
  if ((durability == Durability::Synced && !FlushFileBuffers(handle)) ||
      (deletedAtClose && !setDeletedAtClose(handle, false))) {
    return reasonFor(GetLastError());
  }
  deletedAtClose = false;
  return std::nullopt;
}

std::optional<std::string> WindowsTarget::close() {
  const HANDLE closing = handle;
  handle = INVALID_HANDLE_VALUE;
  if (ownsHandle && !CloseHandle(closing)) return reasonFor(GetLastError());
  return std::nullopt;
}

void WindowsTarget::closeQuietly() {
  if (handle != INVALID_HANDLE_VALUE && ownsHandle) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

std::optional<std::string> WindowsTarget::replaceName() {
  // Rename refuses to replace a file on Windows; this replaces it, and returns only once the
  // move is on the disk.
  const DWORD writeThrough = durability == Durability::Synced ? MOVEFILE_WRITE_THROUGH : 0;
  if (!MoveFileExW(windowsPath(temporary).c_str(), windowsPath(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | writeThrough)) {
    return reasonFor(GetLastError());
  }
  temporary.clear();
  return std::nullopt;
}

void WindowsTarget::removeTemporary() {
  if (way != Way::Replace || temporary.empty()) return;
  if (!deletedAtClose) DeleteFileW(windowsPath(temporary).c_str());
  temporary.clear();
}

bool writtenDirectly(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return true;
  const HANDLE handle = CreateFileW(windowsPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(handle) != FILE_TYPE_DISK;
  CloseHandle(handle);
  return device;
}

bool writesToStandardOutput(const std::string& path) { return path == STANDARD_OUTPUT_NAME; }

bool replacesStandardOutput(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return false;
  const std::optional<Identity> output = identityOf(standardOutput());
  return output && identityOf(path) == output;
}

std::optional<std::string> syncFilesOf(const std::string&) {
  // Each file went to the disk at its commit: Windows has no call for a folder's files at once
  // that an unprivileged program may make.
  return std::nullopt;
}

namespace {

std::optional<FileIdentity> plainFileIdentity(HANDLE handle) {
  const std::optional<Identity> found = identityOf(handle);
  if (!found) return std::nullopt;
  return FileIdentity{found->volume, (std::uint64_t{found->high} << 32) | found->low};
}

}  // namespace

std::optional<FileIdentity> readFileIdentity(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return plainFileIdentity(GetStdHandle(STD_INPUT_HANDLE));
  const HANDLE handle = CreateFileW(windowsPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = plainFileIdentity(handle);
  CloseHandle(handle);
  return identity;
}

std::optional<FileIdentity> writtenFileIdentity(const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) return plainFileIdentity(standardOutput());
  // The name's own file: a link is replaced, not followed.
  const HANDLE handle = CreateFileW(windowsPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const bool link = GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
                    (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const std::optional<FileIdentity> identity = link ? std::nullopt : plainFileIdentity(handle);
  CloseHandle(handle);
  return identity;
}

bool sameFile(const std::string& a, const std::string& b) {
  const auto identity = [](const std::string& path) {
    return path == STANDARD_OUTPUT_NAME ? identityOf(standardOutput()) : identityOf(path);
  };
  if (a == STANDARD_OUTPUT_NAME && b == STANDARD_OUTPUT_NAME) return true;
  const std::optional<Identity> first = identity(a), second = identity(b);
  if (first || second) return first == second;
  // Names of devices, or not there yet: the same full name, whatever the case of its letters,
  // compared as the file system compares names, letter by letter, not by a language's rules.
  if (a == STANDARD_OUTPUT_NAME || b == STANDARD_OUTPUT_NAME) return false;
  const std::wstring fullA = fullPath(a), fullB = fullPath(b);
  return CompareStringOrdinal(fullA.c_str(), static_cast<int>(fullA.size()), fullB.c_str(),
                              static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace toe
