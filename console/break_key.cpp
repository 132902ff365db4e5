#include "console/break_key.h"

#include <atomic>

#include "console/console.h"

namespace toe {
namespace {

// Lock-free, so a signal handler may set it.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> breakPressed{false};
static_assert(std::atomic<const char*>::is_always_lock_free);
std::atomic<const char*> pressingSignal{nullptr};

}  // namespace

void pressBreakKey(const char* signalName) {
  // The first press is what ended the run; a later one only repeats the end.
  if (!breakPressed.load()) pressingSignal.store(signalName);
  breakPressed.store(true);
}

const char* breakKeySignal() { return pressingSignal.load(); }

bool breakKeyPending() { return breakPressed.load(); }

void throwIfBreakKeyPressed() {
  if (breakPressed.exchange(false)) throw BreakKeyPressed{};
}

}  // namespace toe
