#include "app/whole_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace toe {
namespace {

namespace fs = std::filesystem;

std::string reasonOf(std::error_code error) {
  if (error == std::errc::no_such_file_or_directory) return "нет такой папки";
  if (error == std::errc::not_a_directory) return "в пути к файлу есть файл, а не папка";
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return "нет прав на запись";
  }
  if (error == std::errc::read_only_file_system) return "диск только для чтения";
  if (error == std::errc::no_space_on_device) return "на диске нет места";
  if (error == std::errc::is_a_directory) return "это папка";
  if (error == std::errc::filename_too_long) return "слишком длинное имя";
  return "ошибка записи (" + error.message() + ")";
}

std::error_code lastError() { return {errno != 0 ? errno : EIO, std::generic_category()}; }

// A name in the same folder, so that the final rename stays on one file system, and one that
// no other file has.
std::optional<fs::path> freeTemporaryName(const fs::path& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = path;
    candidate += ".tmp" + std::to_string(attempt);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
  return std::nullopt;
}

// The file itself, when it is already there, must be one that may be overwritten: renaming
// would replace a read-only file on most systems without asking.
std::optional<std::string> checkTarget(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return std::nullopt;
  if (fs::is_directory(status)) return reasonOf(std::make_error_code(std::errc::is_a_directory));
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return "файл только для чтения";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> writeWholeFile(const fs::path& path, std::string_view content) {
  if (auto refused = checkTarget(path)) return refused;
  const std::optional<fs::path> temporary = freeTemporaryName(path);
  if (!temporary) return "не нашлось имени для временного файла";

  errno = 0;
  std::ofstream out(*temporary, std::ios::binary | std::ios::trunc);
  if (!out) return reasonOf(lastError());
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  std::error_code error;
  if (!out) {
    const std::error_code writeError = lastError();
    fs::remove(*temporary, error);
    return reasonOf(writeError);
  }
  // Replaces a file of the name on every system, Windows included.
  fs::rename(*temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(*temporary, ignored);
    return reasonOf(error);
  }
  return std::nullopt;
}

}  // namespace toe
