// The break key on Windows: Ctrl-C and Ctrl-Break reach the program as console control
// events, delivered on a thread of their own, and wake whatever waits for the console.
#pragma once

namespace toe {

void installBreakKeyHandler();

// A manual-reset event (a HANDLE), set by each press of the break key and reset by the
// waiter before it looks at the flag; null before installBreakKeyHandler().
void* breakKeyEvent();

}  // namespace toe
