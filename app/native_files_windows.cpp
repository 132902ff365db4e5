#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "app/native_files.h"
#include "app/windows_name.h"

namespace toe {

std::wstring windowsPath(std::string_view utf8) {
  const std::wstring name = windowsName(utf8);
  if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) return name;
  // The limit counts the terminating zero, and a folder's own limit is 12 less, room for a
  // short name of 8.3 in it.
  constexpr DWORD LONGEST_SHORT_PATH = MAX_PATH - 12;
  const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed < LONGEST_SHORT_PATH) return name;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return name;
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

long readOrBreak(std::FILE* file, char* buffer, std::size_t size) {
  // The break key's handler cancels a read that waits, which then fails.
  const int got =
      _read(_fileno(file), buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
  return got;
}

std::optional<std::size_t> bytesLeft(std::FILE* file) {
  struct _stat64 status {};
  const long long at = _lseeki64(_fileno(file), 0, SEEK_CUR);
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG || at < 0 ||
      status.st_size < at)
    return std::nullopt;
  return static_cast<std::size_t>(status.st_size - at);
}

std::FILE* openForReading(const std::string& path) {
  return _wfopen(windowsPath(path).c_str(), L"rb");
}

std::optional<bool> namesFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(windowsPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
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
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.push_back(utf8Name(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

}  // namespace toe
