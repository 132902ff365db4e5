// The command line's arguments after the program's name, as UTF-8 text: on POSIX systems the
// bytes of argv; on Windows the command line in UTF-16 (GetCommandLineW), since the narrow
// argv holds only what the system's ANSI code page can, and a Cyrillic file name would come as
// question marks under an English one.
#pragma once

#include <string>
#include <vector>

namespace toe {

std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace toe
