// The handler only raises the flag and wakes the main thread; the console acts on the flag at
// its next key wait, line input or output.
#include "console/windows/break_key.h"

#include <windows.h>

#include "console/break_key.h"

namespace toe {
namespace {

HANDLE pressedEvent = nullptr;
HANDLE mainThread = nullptr;

// How long the handler keeps cancelling the main thread's reads while the press waits to be
// acted on: a read that started just after a cancel would otherwise sleep through it.
constexpr int CANCEL_ATTEMPTS = 100;
constexpr DWORD CANCEL_INTERVAL_MS = 10;

BOOL WINAPI onControlEvent(DWORD event) {
  // Closing the window, logging off and shutting down keep their default: the process ends.
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  pressBreakKey();
  SetEvent(pressedEvent);
  // A read of a pipe or a file blocks inside the system; cancelling it lets the main thread
  // see the flag, as an interrupted read does on POSIX.
  for (int attempt = 0; attempt < CANCEL_ATTEMPTS && breakKeyPending(); ++attempt) {
    CancelSynchronousIo(mainThread);
    Sleep(CANCEL_INTERVAL_MS);
  }
  return TRUE;  // handled: the run ends at a point of its own choosing
}

}  // namespace

void installBreakKeyHandler() {
  pressedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onControlEvent, TRUE);
}

void* breakKeyEvent() { return pressedEvent; }

}  // namespace toe
