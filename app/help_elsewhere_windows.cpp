#include "app/help_elsewhere.h"

namespace toe {

// Windows has no man: the archive carries the manual as texts that Notepad opens.
std::string_view helpElsewhere() {
  return "Руководство: README.txt и MANUAL-ru.txt рядом с программой; как сообщить\n"
         "об ошибке: SUPPORT.txt.\n"
         "The manual: README.txt and MANUAL-en.txt beside the program; reporting a fault:\n"
         "SUPPORT.txt.\n";
}

}  // namespace toe
