#include "console/posix/ending_signals.h"

#include <unistd.h>

#include <atomic>
#include <iterator>
#include <new>

#include "console/posix/break_key.h"
#include "console/sudden_end.h"

namespace toe {
namespace {

// The signals whose default ends the process, with whether a handler found in place is taken
// over too. Those of a stop from outside, a closed terminal, Ctrl-\ and a crash are, and the
// handler found is called after ours (a fuzzer's, say, sees the crash). The others (a user's
// signals, the timers, the processor-time limit) only where nothing handles them, since a
// profiler's or a debugger's handler may use them for its own ticks.
struct EndingSignal {
  int signal;
  bool whenHandled;
};
constexpr EndingSignal ENDING_SIGNALS[] = {
    {SIGTERM, true},    {SIGHUP, true},     {SIGQUIT, true},  {SIGABRT, true},
    {SIGSEGV, true},    {SIGBUS, true},     {SIGFPE, true},   {SIGILL, true},
    {SIGTRAP, false},   {SIGSYS, false},    {SIGUSR1, false}, {SIGUSR2, false},
    {SIGALRM, false},   {SIGVTALRM, false}, {SIGPROF, false}, {SIGXCPU, false},
#ifdef SIGPWR
    {SIGPWR, false},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, false},
#endif
};

// Read by the handler at any moment: each slot's `what` is in place before its `undo` is, and
// a slot is taken back by clearing its `undo` first.
struct Slot {
  std::atomic<UndoAtEnd> undo{nullptr};
  std::atomic<const void*> what{nullptr};
};
static_assert(std::atomic<UndoAtEnd>::is_always_lock_free);
static_assert(std::atomic<const void*>::is_always_lock_free);

// The slots come in blocks, a new one linked on when the others are full (a key's files, a
// run's two files and its terminal), never taken away: the handler walks them without a lock.
constexpr int SLOTS_PER_BLOCK = 64;
struct Block {
  Slot slots[SLOTS_PER_BLOCK];
  std::atomic<Block*> next{nullptr};
};
static_assert(std::atomic<Block*>::is_always_lock_free);
Block firstBlock;

// Changed only with the ending signals held off, so never while the handler runs.
int held = 0;
struct sigaction previousActions[std::size(ENDING_SIGNALS)];
bool installed[std::size(ENDING_SIGNALS)];

sigset_t endingSet(std::initializer_list<int> others = {}) {
  sigset_t set;
  sigemptyset(&set);
  for (const EndingSignal& ending : ENDING_SIGNALS) sigaddset(&set, ending.signal);
  for (int signal : others) sigaddset(&set, signal);
  return set;
}

void restoreActions() {
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    if (installed[i]) sigaction(ENDING_SIGNALS[i].signal, &previousActions[i], nullptr);
    installed[i] = false;
  }
}

extern "C" void onEndingSignal(int signal) {
  for (Block* block = &firstBlock; block != nullptr; block = block->next.load()) {
    for (Slot& slot : block->slots) {
      if (const UndoAtEnd undo = slot.undo.exchange(nullptr)) undo(slot.what.load());
    }
  }
  // The actions found at installation come back, and the signal, raised again, waits until
  // this handler returns and then meets them: the process ends with the status it would have
  // had anyway (or a handler that was there before ours, a fuzzer's say, sees the crash).
  restoreActions();
  std::raise(signal);
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  // While one of them is handled the others wait, so that a second one cannot end the
  // process halfway through the first one's undoing.
  action.sa_mask = endingSet();
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    const EndingSignal& ending = ENDING_SIGNALS[i];
    sigaction(ending.signal, nullptr, &previousActions[i]);
    const auto found = previousActions[i].sa_handler;
    // An ignored signal stays ignored: under nohup a closed terminal must not end the run.
    // One that presses the break key (SIGTERM during a key) ends the run where the run looks
    // for it, and the run undoes what it holds itself.
    if (found == SIG_IGN || pressesBreakKey(previousActions[i])) continue;
    if (found != SIG_DFL && !ending.whenHandled) continue;
    installed[i] = sigaction(ending.signal, &action, nullptr) == 0;
  }
}

// The saved mask of the outermost SuddenEndWaits.
int suddenEndWaits = 0;
sigset_t maskBeforeSuddenEndWaits;

}  // namespace

EndingSignalsHeldOff::EndingSignalsHeldOff(std::initializer_list<int> others) {
  const sigset_t set = endingSet(others);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsHeldOff::~EndingSignalsHeldOff() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

int holdAgainstEndingSignals(UndoAtEnd undo, const void* what) {
  const EndingSignalsHeldOff heldOff;
  int index = 0;
  for (Block* block = &firstBlock;; block = block->next.load()) {
    for (Slot& slot : block->slots) {
      if (slot.undo.load() == nullptr) {
        slot.what.store(what);
        slot.undo.store(undo);
        if (held++ == 0) installHandlers();
        return index;
      }
      ++index;
    }
    if (block->next.load() == nullptr) {
      Block* added = new (std::nothrow) Block;
      if (added == nullptr) return -1;
      block->next.store(added);
    }
  }
}

void releaseFromEndingSignals(int slot) {
  if (slot < 0) return;
  const EndingSignalsHeldOff heldOff;
  Block* block = &firstBlock;
  for (int i = slot / SLOTS_PER_BLOCK; i > 0 && block != nullptr; --i) block = block->next.load();
  if (block == nullptr) return;
  block->slots[slot % SLOTS_PER_BLOCK].undo.store(nullptr);
  if (--held == 0) restoreActions();
}

SuddenEndWaits::SuddenEndWaits() {
  if (suddenEndWaits++ > 0) return;
  const sigset_t set = endingSet();
  sigprocmask(SIG_BLOCK, &set, &maskBeforeSuddenEndWaits);
}

SuddenEndWaits::~SuddenEndWaits() {
  if (--suddenEndWaits > 0) return;
  sigprocmask(SIG_SETMASK, &maskBeforeSuddenEndWaits, nullptr);
}

namespace {

void removeFile(const void* path) { unlink(static_cast<const char*>(path)); }

void cutBack(const void* what) {
  const auto* file = static_cast<const CutBackAtSuddenEnd::File*>(what);
  ftruncate(file->descriptor, static_cast<off_t>(file->size));
}

}  // namespace

RemovedAtSuddenEnd::RemovedAtSuddenEnd(const char* path)
    : slot_(holdAgainstEndingSignals(removeFile, path)) {}

RemovedAtSuddenEnd::~RemovedAtSuddenEnd() { releaseFromEndingSignals(slot_); }

CutBackAtSuddenEnd::CutBackAtSuddenEnd(int descriptor, long long size)
    : file_{descriptor, size}, slot_(holdAgainstEndingSignals(cutBack, &file_)) {}

CutBackAtSuddenEnd::~CutBackAtSuddenEnd() { releaseFromEndingSignals(slot_); }

}  // namespace toe
