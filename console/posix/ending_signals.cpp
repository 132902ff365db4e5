#include "console/posix/ending_signals.h"

#include <unistd.h>

#include <atomic>
#include <iterator>

#include "console/sudden_end.h"

namespace toe {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                  SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// Two temporary files of a run and its terminal, with room to spare.
constexpr int SLOTS = 8;

// Read by the handler at any moment: each slot's `what` is in place before its `undo` is, and
// a slot is taken back by clearing its `undo` first.
struct Slot {
  std::atomic<UndoAtEnd> undo{nullptr};
  std::atomic<const void*> what{nullptr};
};
static_assert(std::atomic<UndoAtEnd>::is_always_lock_free);
static_assert(std::atomic<const void*>::is_always_lock_free);
Slot slots[SLOTS];

// Changed only with the ending signals held off, so never while the handler runs.
int held = 0;
struct sigaction previousActions[std::size(ENDING_SIGNALS)];

sigset_t endingSet(std::initializer_list<int> others = {}) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : ENDING_SIGNALS) sigaddset(&set, signal);
  for (int signal : others) sigaddset(&set, signal);
  return set;
}

void restoreActions() {
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    sigaction(ENDING_SIGNALS[i], &previousActions[i], nullptr);
}

extern "C" void onEndingSignal(int signal) {
  for (Slot& slot : slots) {
    if (const UndoAtEnd undo = slot.undo.exchange(nullptr)) undo(slot.what.load());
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
    sigaction(ENDING_SIGNALS[i], nullptr, &previousActions[i]);
    // An ignored signal stays ignored: under nohup a closed terminal must not end the run.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(ENDING_SIGNALS[i], &action, nullptr);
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
  for (int i = 0; i < SLOTS; ++i) {
    if (slots[i].undo.load() != nullptr) continue;
    slots[i].what.store(what);
    slots[i].undo.store(undo);
    if (held++ == 0) installHandlers();
    return i;
  }
  return -1;
}

void releaseFromEndingSignals(int slot) {
  if (slot < 0 || slot >= SLOTS) return;
  const EndingSignalsHeldOff heldOff;
  slots[slot].undo.store(nullptr);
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

}  // namespace

RemovedAtSuddenEnd::RemovedAtSuddenEnd(const char* path)
    : slot_(holdAgainstEndingSignals(removeFile, path)) {}

RemovedAtSuddenEnd::~RemovedAtSuddenEnd() { releaseFromEndingSignals(slot_); }

}  // namespace toe
