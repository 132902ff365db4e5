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

// Reads up to `size` bytes of `file`, as many as have come, waiting for them as long as it
// takes but not past the break key: the count, 0 at the end, or -1 with errno set (EINTR after
// the break key). The only read of the file, past the C library's buffer: a read of that
// buffer would wait on for a full buffer after the key.
long readOrBreak(std::FILE* file, char* buffer, std::size_t size);

// How many bytes are left to read of a plain file; nothing for a pipe, a terminal, a device.
std::optional<std::size_t> bytesLeft(std::FILE* file);

// Whether `path` names a folder (true) or something else (false); nothing, with errno set,
// when it names nothing that can be looked at.
std::optional<bool> namesFolder(const std::string& path);

// The names of the files (not folders) in the folder `path`, in no particular order; nothing,
// with errno set, when it cannot be listed.
std::optional<std::vector<std::string>> filesInFolder(const std::string& path);

// Whether the two folders are one, by the system's identity of each (links followed): a link
// to a folder, or another spelling of its path, is that folder.
bool sameFolder(const std::string& a, const std::string& b);

// Whether reading `path` reads standard input itself (/dev/stdin, /proc/self/fd/0, or the
// name of the file or pipe that standard input comes from), which gives the dialogue its keys.
// A device that gives no keys (/dev/null) is not counted.
bool readsStandardInput(const std::string& path);

}  // namespace toe
