// Where --help sends its reader for more: the manual and how to report a fault, as this
// system's release file holds them (a manual page and Markdown texts on Linux, texts beside
// the program in the Windows archive). Each platform supplies it.
#pragma once

#include <string_view>

namespace toe {

// Lines in Russian, then in English, each ended, each within 80 columns.
std::string_view helpElsewhere();

}  // namespace toe
