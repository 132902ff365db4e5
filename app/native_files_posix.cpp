#include <sys/stat.h>

#include "app/native_files.h"

namespace toe {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::optional<bool> namesFolder(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return S_ISDIR(status.st_mode);
}

}  // namespace toe
