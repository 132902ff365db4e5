// The system's own calls on a file that the command line names, by a name that is UTF-8 inside:
// its bytes on POSIX systems, its UTF-16 on Windows, so that a Cyrillic name is found whatever
// the system's code page.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace toe {

// As fopen(path, "rb"): nullptr with errno set on failure.
std::FILE* openForReading(const std::string& path);

// Whether `path` names a folder (true) or something else (false); nothing, with errno set,
// when it names nothing that can be looked at.
std::optional<bool> namesFolder(const std::string& path);

}  // namespace toe
