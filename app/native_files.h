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

// As openForReading, for a file that must be a plain one: a FIFO or a device is never waited
// for nor read, and sets `notPlain`; a folder fails with EISDIR.
std::FILE* openPlainFileForReading(const std::string& path, bool& notPlain);

// Whether `path` names a FIFO, a device or a socket (links followed), whose reading may wait
// for ever or never end; false for a plain file, a folder, or nothing.
bool namesSpecialFile(const std::string& path);

// What keeps the whole-file writer from putting a file at `path`, found before anything is
// written: a folder there, a FIFO or a device (written directly, it would wait or swallow the
// text), or a file that this user may not write. Nothing when the name is free, one's own
// file or a link (which is replaced), else why, in Russian.
std::optional<std::string> fileNameBlocked(const std::string& path);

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
