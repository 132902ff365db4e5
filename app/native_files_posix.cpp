#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "app/native_files.h"

namespace toe {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::optional<bool> namesFolder(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return S_ISDIR(status.st_mode);
}

std::optional<std::vector<std::string>> filesInFolder(const std::string& path) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    const std::optional<bool> isFolder = namesFolder(path + "/" + name);
    if (isFolder && !*isFolder) names.push_back(name);
  }
  return names;
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace toe
