// The break key. However the platform delivers it (a signal, a control event on a thread of
// its own, a byte typed in raw mode), pressing it only raises a flag; the console acts on the
// flag at its next key wait, line input or output, so the run ends at a well-defined point.
#pragma once

namespace toe {

// Marks the break key as pressed; safe in a signal handler and from any thread. A signal from
// outside that stands for the key (SIGTERM, SIGHUP) gives its name, so that the run's message
// says what ended it: a name that lives as long as the program.
void pressBreakKey(const char* signalName = nullptr);
// The name of the signal that pressed the key, or nullptr for the key itself (Ctrl-C, SIGINT).
const char* breakKeySignal();
// Whether a press waits to be acted on.
bool breakKeyPending();
// Throws BreakKeyPressed, once, if the break key has been pressed.
void throwIfBreakKeyPressed();

}  // namespace toe
