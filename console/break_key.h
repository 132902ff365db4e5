// The break key: Ctrl-C, whether the terminal delivers it as SIGINT or, in raw mode, as a
// byte. The signal only raises a flag; the console acts on it at its next key wait, line
// input or output, so the run ends at a well-defined point.
#pragma once

namespace toe {

// Installs the SIGINT handler, without SA_RESTART, so that a blocked read returns EINTR.
void installBreakKeyHandler();
// Marks the break key as pressed (a raw-mode terminal reads Ctrl-C as a byte).
void pressBreakKey();
// Throws BreakKeyPressed, once, if the break key has been pressed.
void throwIfBreakKeyPressed();

}  // namespace toe
