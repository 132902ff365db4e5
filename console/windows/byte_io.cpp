#include "console/windows/byte_io.h"

#include <algorithm>
#include <string>

#include "console/break_key.h"
#include "console/utf16_text.h"
#include "console/windows/break_key.h"
#include "console/windows/handles.h"

namespace toe {
namespace {

// Older consoles refuse one call of more than about 64 KiB; a flush is far smaller, but a
// huge one goes in pieces that never split a surrogate pair.
constexpr std::size_t CONSOLE_CHUNK = 8192;
// WriteFile takes a 32-bit count; pieces of this size keep every call well within it.
constexpr std::size_t FILE_CHUNK = std::size_t{1} << 20;
// How long a console read that came back empty waits for the break key's handler, which runs
// on a thread of its own.
constexpr DWORD BREAK_HANDLER_GRACE_MS = 100;

bool writeConsole(HANDLE console, const std::wstring& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t count = std::min(CONSOLE_CHUNK, text.size() - done);
    if (done + count < text.size() && IS_HIGH_SURROGATE(text[done + count - 1])) --count;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(count), &written, nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

bool writeFile(HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min(bytes.size() - done, FILE_CHUNK));
    if (!WriteFile(file, bytes.data() + done, count, &written, nullptr)) {
      // The break key's handler cancels blocking I/O of the main thread; a write it caught is
      // simply carried on.
      if (GetLastError() == ERROR_OPERATION_ABORTED) continue;
      return false;
    }
    if (written == 0) return false;
    done += written;
  }
  return true;
}

// Waits until input can be read without blocking, at most `milliseconds`.
bool waitForInput(HANDLE input, int milliseconds) {
  switch (GetFileType(input)) {
    case FILE_TYPE_PIPE: {
      const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
      for (;;) {
        DWORD available = 0;
        // A closed pipe fails here; the read that follows then reports the end.
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) || available > 0)
          return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(1);
      }
    }
    case FILE_TYPE_CHAR:
      return WaitForSingleObject(input, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
    default:
      return true;  // a file is always ready
  }
}

}  // namespace

HandleSource::HandleSource(int fd) : handle_(handleOf(fd)) {}

long HandleSource::read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) {
  for (;;) {
    if (timeoutMilliseconds >= 0 && !waitForInput(handle_, timeoutMilliseconds)) return 0;
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &got, nullptr)) {
      if (GetLastError() == ERROR_OPERATION_ABORTED) {
        throwIfBreakKeyPressed();
        continue;
      }
      return END;
    }
    if (got == 0) {
      // A console's line read comes back empty when Ctrl-C interrupts it; its handler may not
      // have raised the flag yet.
      if (isConsole(handle_)) {
        WaitForSingleObject(static_cast<HANDLE>(breakKeyEvent()), BREAK_HANDLER_GRACE_MS);
        throwIfBreakKeyPressed();
      }
      return END;
    }
    return static_cast<long>(got);
  }
}

HandleSink::HandleSink(int fd) : handle_(handleOf(fd)) {}

bool HandleSink::write(std::string_view bytes) {
  return isConsole(handle_) ? writeConsole(handle_, wideFromUtf8(bytes))
                            : writeFile(handle_, bytes);
}

}  // namespace toe
