#include "app/input_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/whole_file.h"

namespace toe {
namespace {

// The name as the file system takes it: UTF-8, which Windows' wide names are made from.
std::filesystem::path pathOf(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::optional<std::string> readStream(std::istream& stream, std::size_t largest,
                                      std::string& text) {
  text.clear();
  char buffer[1 << 16];
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(stream.gcount()));
    if (text.size() > largest) {
      return "файл больше " + std::to_string(largest >> 20) + " МБ — это не он";
    }
  }
  if (stream.bad()) return std::string("ошибка чтения");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readInputFile(const std::string& path, std::size_t largest,
                                         std::string& text) {
  if (path == STANDARD_OUTPUT_NAME) return readStream(std::cin, largest, text);
  const std::filesystem::path name = pathOf(path);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    return std::string("нет такого файла");
  }
  if (status.type() == std::filesystem::file_type::directory) return std::string("это папка");
  std::ifstream file(name, std::ios::binary);
  if (!file) return std::string("файл не открывается (нет прав на чтение?)");
  return readStream(file, largest, text);
}

}  // namespace toe
