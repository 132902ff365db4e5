// The system's own calls on a file that the command line names, by a name that is UTF-8 inside:
// its bytes on POSIX systems, its UTF-16 on Windows, so that a Cyrillic name is found whatever
// the system's code page.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace toe {

// As fopen(path, "rb"): nullptr with errno set on failure.
std::FILE* openForReading(const std::string& path);

// Whether `path` names a folder (true) or something else (false); nothing, with errno set,
// when it names nothing that can be looked at.
std::optional<bool> namesFolder(const std::string& path);

// The names of the files (not folders) in the folder `path`, in no particular order; nothing,
// with errno set, when it cannot be listed.
std::optional<std::vector<std::string>> filesInFolder(const std::string& path);

// Removes the file `path`: true when it is gone (or was never there), false with errno set.
bool removeFile(const std::string& path);

}  // namespace toe
