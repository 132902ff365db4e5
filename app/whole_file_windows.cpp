// The whole-file writer on Windows: handles, a temporary that the system deletes should the
// process end before it is kept, FlushFileBuffers, and MoveFileEx to replace the name in one
// step, through to the disk. Every name goes to the wide calls, in UTF-16: the ANSI calls
// would lose what the system's code page lacks, Cyrillic under an English one.
#define _CRT_RAND_S  // rand_s: the system's generator of random numbers
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "app/temporary_name.h"
#include "app/whole_file.h"
#include "app/windows_name.h"
#include "app/write_failure.h"
#include "console/break_key.h"

namespace toe {

struct WholeFile::Target {
  enum class Way {
    Replace,  // into `temporary`, moved over the name at commit
    InPlace,  // a plain file whose folder takes no new file: see the header
    Direct,   // a device (NUL, CON), a pipe, or standard output
  };
  Way way = Way::Direct;
  Durability durability = Durability::Synced;
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool ownsHandle = true;  // false for standard output
  std::string path, temporary;
  bool deletedAtClose = false;  // Replace: the system deletes the temporary when it closes
  // InPlace, once the first piece came: the old text's size, after which the new one goes,
  // and how much of it has come.
  std::optional<LONGLONG> oldSize;
  LONGLONG added = 0;
};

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
  const std::wstring name = windowsName(path);
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH * 4, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return name;
  return std::wstring(buffer, length);
}

}  // namespace

WholeFile::WholeFile(const std::string& path, Durability durability)
    : target_(std::make_unique<Target>()) {
  Target& target = *target_;
  target.path = path;
  target.durability = durability;
  if (path == STANDARD_OUTPUT_NAME) {
    target.handle = standardOutput();
    target.ownsHandle = false;
    return;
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
      fail(writeFailureReason(EISDIR));
      return;
    }
    if (error != ERROR_FILE_NOT_FOUND) {
      fail(reasonFor(error));
      return;
    }
  } else if (GetFileType(writable) != FILE_TYPE_DISK) {
    target.handle = writable;
    return;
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
      return;
    }
    if (writable != INVALID_HANDLE_VALUE) CloseHandle(writable);
    fail(error == ERROR_FILE_EXISTS ? std::string(NO_TEMPORARY_NAME) : reasonFor(error));
    return;
  }
  if (writable != INVALID_HANDLE_VALUE) CloseHandle(writable);
}

WholeFile::~WholeFile() { abandon(); }

namespace {

// A byte far beyond any file's end, locked as the sign that a run writes the file in place:
// another run waits for it, and nothing else is kept from the file's text meanwhile.
constexpr DWORD IN_PLACE_LOCK_HIGH = 0x7FFFFFFF, IN_PLACE_LOCK_LOW = 0xFFFFFFFE;

std::optional<DWORD> startInPlace(Target& target) {
  OVERLAPPED at{};
  at.Offset = IN_PLACE_LOCK_LOW;
  at.OffsetHigh = IN_PLACE_LOCK_HIGH;
  if (!LockFileEx(target.handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return GetLastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(target.handle, &size)) return GetLastError();
  target.oldSize = size.QuadPart;
  return std::nullopt;
}

OVERLAPPED at(LONGLONG offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

bool cutTo(HANDLE handle, LONGLONG size) {
  LARGE_INTEGER position;
  position.QuadPart = size;
  return SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

// As on POSIX: the new text, whole after the old, moved to the start, reading ahead of where
// it writes.
std::optional<DWORD> moveToStart(Target& target) {
  const LONGLONG from = *target.oldSize, size = target.added;
  std::vector<char> buffer(from == 0 ? 0 : 1 << 16);
  for (LONGLONG done = 0; from > 0 && done < size;) {
    DWORD got = 0;
    OVERLAPPED source = at(from + done);
    if (!ReadFile(target.handle, buffer.data(),
                  static_cast<DWORD>(std::min<LONGLONG>(size - done, 1 << 16)), &got, &source)) {
      return GetLastError();
    }
    if (got == 0) return ERROR_HANDLE_EOF;
    DWORD put = 0;
    OVERLAPPED destination = at(done);
    if (!WriteFile(target.handle, buffer.data(), got, &put, &destination) || put != got) {
      return GetLastError();
    }
    done += got;
  }
  if (!cutTo(target.handle, size)) return GetLastError();
  return std::nullopt;
}

}  // namespace

bool WholeFile::write(std::string_view piece) {
  if (failure_) return false;
  Target& target = *target_;
  if (target.handle == INVALID_HANDLE_VALUE || target.handle == nullptr) {
    return fail(reasonFor(ERROR_INVALID_HANDLE));
  }
  if (target.way == Target::Way::InPlace && !target.oldSize) {
    if (const std::optional<DWORD> error = startInPlace(target)) return fail(reasonFor(*error));
  }
  while (!piece.empty()) {
    if (breakKeyPending()) return fail(interruptedReason());
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1 << 30));
    DWORD written = 0;
    OVERLAPPED position =
        at(target.way == Target::Way::InPlace ? *target.oldSize + target.added : 0);
    if (!WriteFile(target.handle, piece.data(), chunk, &written,
                   target.way == Target::Way::InPlace ? &position : nullptr)) {
      return fail(reasonFor(GetLastError()));
    }
    if (written == 0) return fail(writeFailureReason(ENOSPC));
    piece.remove_prefix(written);
    if (target.way == Target::Way::InPlace) target.added += written;
  }
  return true;
}

std::optional<std::string> WholeFile::commit() {
  if (failure_) return failure_;
  Target& target = *target_;
  if (target.way == Target::Way::InPlace) {
    if (!target.oldSize && !write({})) return failure_;
    if (breakKeyPending()) {
      fail(interruptedReason());
      return failure_;
    }
    const std::optional<DWORD> error = moveToStart(target);
    target.oldSize.reset();  // given up: nothing is cut back now
    if (error) {
      fail(reasonFor(*error) + "; старый текст файла уже потерян");
      return failure_;
    }
  }
  if (target.way == Target::Way::Replace) {
    if ((target.durability == Durability::Synced && !FlushFileBuffers(target.handle)) ||
        (target.deletedAtClose && !setDeletedAtClose(target.handle, false))) {
      fail(reasonFor(GetLastError()));
      return failure_;
    }
    target.deletedAtClose = false;
  }
  const HANDLE handle = target.handle;
  target.handle = INVALID_HANDLE_VALUE;
  if (target.ownsHandle && !CloseHandle(handle)) {
    fail(reasonFor(GetLastError()));
    return failure_;
  }
  if (target.way != Target::Way::Replace) return std::nullopt;
  if (breakKeyPending()) {
    fail(interruptedReason());
    return failure_;
  }
  // Rename refuses to replace a file on Windows; this replaces it, and returns only once the
  // move is on the disk.
  const DWORD writeThrough = target.durability == Durability::Synced ? MOVEFILE_WRITE_THROUGH : 0;
  if (!MoveFileExW(windowsPath(target.temporary).c_str(), windowsPath(target.path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | writeThrough)) {
    fail(reasonFor(GetLastError()));
    return failure_;
  }
  target.temporary.clear();
  return std::nullopt;
}

void WholeFile::abandon() {
  Target& target = *target_;
  // Cut to the old text again, whatever came after it: the file is as it was before.
  if (target.oldSize && target.handle != INVALID_HANDLE_VALUE)
    cutTo(target.handle, *target.oldSize);
  target.oldSize.reset();
  if (target.handle != INVALID_HANDLE_VALUE && target.ownsHandle) CloseHandle(target.handle);
  target.handle = INVALID_HANDLE_VALUE;
  if (target.way == Target::Way::Replace && !target.temporary.empty()) {
    if (!target.deletedAtClose) DeleteFileW(windowsPath(target.temporary).c_str());
    target.temporary.clear();
  }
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
