#include "app/write_failure.h"

#include <cerrno>

#include "app/system_error_text.h"
#include "console/break_key.h"

namespace toe {

std::string writeFailureReason(int error) {
  // A file is made where it is missing, so a missing name is a missing folder.
  switch (error) {
    case ENOENT:
      return "нет такой папки";
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    default:
      return systemErrorText(error);
  }
}

std::string interruptedReason() {
  const char* signal = breakKeySignal();
  return signal == nullptr ? "прервано клавишей Ctrl-C"
                           : std::string("прервано сигналом ") + signal;
}

}  // namespace toe
