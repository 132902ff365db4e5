// What the Windows console adds to the break key: an event to wait on beside the console's
// input, so that a key wait ends as soon as Ctrl-Break (or Ctrl-C) is pressed.
#pragma once

namespace toe {

// A manual-reset event (a HANDLE), set by each press of the break key and reset by the
// waiter before it looks at the flag. Valid after installBreakKeyHandler().
void* breakKeyEvent();

}  // namespace toe
