// Why a file was not written, as the error stream says it, in Russian: from the system's error
// code (by the names of errno; the Windows writer maps its own codes to them), or one of the
// writer's own reasons.
#pragma once

#include <string>
#include <string_view>

namespace toe {

std::string writeFailureReason(int error);

// What ended the run when the break key is pressed: "прервано клавишей Ctrl-C", or, when a
// signal from outside stood for it, "прервано сигналом SIGTERM".
std::string interruptedReason();

inline constexpr std::string_view NO_TEMPORARY_NAME = "не нашлось имени для временного файла";
inline constexpr std::string_view STANDARD_INPUT = "это стандартный ввод программы";

}  // namespace toe
