// The system's error codes (errno's names; the Windows writer maps its own codes to them) in the
// program's own Russian words, for the messages of the error stream: the system's own texts
// are English, whatever the locale of a statically linked program.
//   EMFILE -> "слишком много открытых файлов";  an uncommon code -> "ошибка системы номер 18"
#pragma once

#include <string>

namespace toe {

std::string systemErrorText(int error);

}  // namespace toe
