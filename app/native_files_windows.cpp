#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "app/native_files.h"
#include "app/windows_name.h"

namespace toe {

std::FILE* openForReading(const std::string& path) {
  return _wfopen(windowsName(path).c_str(), L"rb");
}

std::optional<bool> namesFolder(const std::string& path) {
  struct _stat64 status {};
  if (_wstat64(windowsName(path).c_str(), &status) != 0) return std::nullopt;
  return (status.st_mode & _S_IFMT) == _S_IFDIR;
}

std::optional<std::vector<std::string>> filesInFolder(const std::string& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(windowsName(path + "\\*").c_str(), &found);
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

bool removeFile(const std::string& path) {
  if (DeleteFileW(windowsName(path).c_str())) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
  errno = error == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}

}  // namespace toe
