/*
 * Answers the same questions through Windows calls and the C runtime. Names pass through
 * windowsPath on their way to the system, which turns UTF-8 into UTF-16 and lifts the length limit
 * where it would be met. Whether two names mean one file is decided by opening both and comparing
 * volume and index, in identityOf. Where the header promises errno, the codes of GetLastError are
 * translated to it by hand.
 */
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "app/native_files.h"
#include "app/windows_name.h"

namespace toe {

std::wstring windowsPath(std::string_view utf8) {
  const std::wstring name = wideFromUtf8(utf8);
  if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) return name;
  // The limit counts the terminating zero, and a folder's own limit is 12 less, room for a
  // short name of 8.3 in it.
  constexpr DWORD LONGEST_SHORT_PATH = MAX_PATH - 12;
  // With no buffer the call returns the size needed, the terminating zero included, or 0 on
  // failure, which the next test also sends back as the plain name. MAX_PATH is 260, so the long
  // form starts at a size of 248.
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed < LONGEST_SHORT_PATH) return name;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  // On success the length leaves out the zero: a size of 300 gives 299. A result that no longer
  // fits, as after a change of the current folder between the calls, falls back to the name as
  // typed.
  if (length == 0 || length >= needed) return name;
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  // The prefix turns off the system's own handling of "..", "/" and relative names, so it may
  // stand only before a full path.
  return L"\\\\?\\" + full;
}

long readOrBreak(std::FILE* file, char* buffer, std::size_t size) {
  // The break key's handler cancels a read that waits, which then fails.
  const int got =
      _read(_fileno(file), buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  // The count asked for is capped at 2^30, so it fits the unsigned parameter and the result fits
  // the int returned.
  return got;
}

std::optional<std::size_t> bytesLeft(std::FILE* file) {
  struct _stat64 status {};
  // The 64-bit calls are needed because long has 32 bits on Windows, too few for files of 2 GB and
  // more.
  const long long at = _lseeki64(_fileno(file), 0, SEEK_CUR);
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG || at < 0 ||
      status.st_size < at)
    return std::nullopt;
  return static_cast<std::size_t>(status.st_size - at);
}

std::FILE* openForReading(const std::string& path) {
  return _wfopen(windowsPath(path).c_str(), L"rb");
}

std::FILE* openPlainFileForReading(const std::string& path, bool& notPlain) {
  // A folder's name fails to open as a file; a pipe's name (\\.\pipe\x) is no plain file.
  notPlain = path.starts_with("\\\\.\\") || path.starts_with("//./");
  return notPlain ? nullptr : openForReading(path);
}

bool namesSpecialFile(const std::string& path) {
  return path.starts_with("\\\\.\\") || path.starts_with("//./");
}

std::optional<std::string> fileNameBlocked(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(windowsPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  // Tested before the folder bit, because a link to a folder carries both attributes and counts as
  // a link here.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::string("на его месте папка");
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return std::string("нет прав на запись в этот файл");
  }
  return std::nullopt;
}

std::optional<bool> namesFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(windowsPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Taken at once, before another system call can replace it.
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED ? EACCES
            : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                    error == ERROR_INVALID_NAME || error == ERROR_INVALID_DRIVE
                ? ENOENT
                : EIO;
    return std::nullopt;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::vector<std::string>> filesInFolder(const std::string& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(windowsPath(path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder with nothing in it has no name for the pattern.
    if (error == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
    errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return std::nullopt;
  }
  std::vector<std::string> names;
  do {
    // "." and ".." carry the folder attribute and drop out here.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.push_back(utf8FromWide(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

namespace {

// The volume and the index of what `handle` is open on; nothing for a console or a pipe.
std::optional<std::pair<DWORD, std::uint64_t>> identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  // File indexes exist for disk files and folders; a console or a pipe stops at the type test.
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &information))
    return std::nullopt;
  // The index comes in two halves of 32 bits: high 1 and low 2 make 0x100000002.
  return std::pair{information.dwVolumeSerialNumber,
                   (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

// Asks for no access and shares everything, so a file that is open elsewhere can still be
// identified. The handle is closed before the result is returned.
std::optional<std::pair<DWORD, std::uint64_t>> identityOf(const std::string& path) {
  // Backup semantics open a folder as well as a file.
  const HANDLE handle = CreateFileW(windowsPath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const auto identity = identityOf(handle);
  CloseHandle(handle);
  return identity;
}

}  // namespace

bool sameFolder(const std::string& a, const std::string& b) {
  const auto first = identityOf(a);
  // An identity that could not be found for `b` compares unequal to the one found for `a`.
  return first && namesFolder(a).value_or(false) && first == identityOf(b);
}

bool readsStandardInput(const std::string& path) {
  // A console has no identity to compare, so its input is recognised by name, in this exact
  // spelling.
  if (path == "CONIN$") return true;
  const auto input = identityOf(GetStdHandle(STD_INPUT_HANDLE));
  return input && input == identityOf(path);
}

}  // namespace toe
