// The Windows handles behind the C runtime's descriptors, and whether one is a console.
#pragma once

#include <io.h>
#include <windows.h>

namespace toe {

inline HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// GetConsoleMode works on a console's handles only: a file or a pipe fails it.
inline bool isConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace toe
