// The signals that end the process at once: a stop from outside (SIGTERM), a closed terminal
// (SIGHUP), Ctrl-\ (SIGQUIT), the faults and aborts of a crash, an escaping exception among
// them (std::terminate calls abort), and the others whose default is to end it (SIGUSR1,
// SIGALRM, SIGXCPU, ...) where nothing else handles them. While the run holds something that must
// not outlive it (a terminal in raw mode, a temporary file half written), their handler undoes it,
// then lets the signal do what it would have done. Their handlers are installed only while
// something is held.
#pragma once

#include <csignal>
#include <initializer_list>

namespace toe {

// One thing to undo: called from the signal handler, so only async-signal-safe calls.
using UndoAtEnd = void (*)(const void* what);

// Until released, `undo(what)` is called should an ending signal come. Returns a slot for
// releaseFromEndingSignals, or -1 when no memory is left for one more; there is no other
// limit, so that a key holding many files holds them all. Call it with the signals held off
// (EndingSignalsHeldOff) when the thing and its registration must come and go together.
int holdAgainstEndingSignals(UndoAtEnd undo, const void* what);
void releaseFromEndingSignals(int slot);

// The ending signals, and any others named, wait while this lives; one that arrives meanwhile
// acts when the last such guard is gone. Outside a signal handler only.
class EndingSignalsHeldOff {
 public:
  explicit EndingSignalsHeldOff(std::initializer_list<int> others = {});
  ~EndingSignalsHeldOff();
  EndingSignalsHeldOff(const EndingSignalsHeldOff&) = delete;
  EndingSignalsHeldOff& operator=(const EndingSignalsHeldOff&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace toe
