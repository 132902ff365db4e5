// A file the command line gives the program to read: a student's answers, a group's variants.
// Read whole, and only up to a size no such file comes near, so that a device that never
// ends (/dev/zero) or a file given by mistake cannot take the machine's memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace toe {

// The name of standard input among the files to read, as of standard output among those to
// write.
inline constexpr std::string_view STANDARD_INPUT_NAME = "-";

// Why a file is not read when it is not there. The break key pressed while it was waited for
// (a pipe that gives nothing) gives interruptedReason().
inline constexpr std::string_view NO_SUCH_FILE = "нет такого файла";

// The text of `path` ("-": standard input) in `text`; nothing on success, else why not, in
// Russian (NO_SUCH_FILE, interruptedReason(), "это папка", "файл больше 64 МБ", "файл больше 16
// КБ").
std::optional<std::string> readInputFile(const std::string& path, std::size_t largest,
                                         std::string& text);

// As readInputFile, for a file that must be a plain one (a student's answers in a folder): a
// FIFO, a device or a folder is not waited for, and is NOT_PLAIN_FILE.
inline constexpr std::string_view NOT_PLAIN_FILE = "это не обычный файл";
std::optional<std::string> readPlainInputFile(const std::string& path, std::size_t largest,
                                              std::string& text);

// Whether `path` names an existing folder; nothing when it does, else why not, in Russian.
std::optional<std::string> folderProblem(const std::string& path);

}  // namespace toe
