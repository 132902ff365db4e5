// A file that is written whole or not at all: the text goes into a temporary file beside it,
// which then takes the file's name in one step, so that neither a failure nor a reader at the
// wrong moment ever sees half a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toe {

// Writes `content` as the file `path`, replacing a file of that name. On failure, nothing of
// it is left and the result is why, in Russian: "нет такой папки", "файл только для чтения".
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view content);

}  // namespace toe
