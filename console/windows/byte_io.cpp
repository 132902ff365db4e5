// The shared output and input sides on Windows. A console gets its text through
// WriteConsoleW, as UTF-16, so the Cyrillic texts show whatever the console's code page is;
// a file or a pipe gets the same bytes as on POSIX. Reads go to the system directly, never
// through the C runtime, whose text mode would turn CR LF into LF and stop at Ctrl-Z.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "console/break_key.h"
#include "console/console.h"
#include "console/screen_writer.h"
#include "console/windows/break_key_event.h"

namespace toe {
namespace {

HANDLE handleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

std::wstring toUtf16(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// Older consoles refuse one call of more than about 64 KiB; a flush is far smaller, but a
// huge one goes in pieces that never split a surrogate pair.
constexpr std::size_t CONSOLE_CHUNK = 8192;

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

bool writeBytes(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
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

void ScreenWriter::write(std::string_view text) {
  throwIfBreakKeyPressed();
  pending_ += text;
}

void ScreenWriter::flush() {
  if (lost_) throw ConsoleLost{};
  const HANDLE output = handleOf(fd_);
  std::string text = std::move(pending_);
  pending_.clear();
  const bool written = isConsole(output) ? writeConsole(output, toUtf16(text))
                                         : writeBytes(output, encoding_.encode(text));
  if (!written) {
    lost_ = true;
    throw ConsoleLost{};
  }
}

bool ByteReader::fill(int timeoutMilliseconds) {
  const HANDLE input = handleOf(fd_);
  while (!ended_) {
    if (timeoutMilliseconds >= 0 && !waitForInput(input, timeoutMilliseconds)) return false;
    DWORD got = 0;
    if (!ReadFile(input, buffer_, sizeof buffer_, &got, nullptr)) {
      if (GetLastError() == ERROR_OPERATION_ABORTED) {
        throwIfBreakKeyPressed();
        continue;
      }
      ended_ = true;  // a broken pipe or a read error: no more input
      return false;
    }
    if (got == 0) {
      // A console's line read comes back empty when Ctrl-C interrupts it; its handler runs on
      // another thread and may not have raised the flag yet.
      if (isConsole(input)) {
        WaitForSingleObject(static_cast<HANDLE>(breakKeyEvent()), 100);
        throwIfBreakKeyPressed();
      }
      ended_ = true;
      return false;
    }
    begin_ = 0;
    end_ = got;
    return true;
  }
  return false;
}

}  // namespace toe
