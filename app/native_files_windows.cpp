#include <sys/stat.h>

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

}  // namespace toe
