#include "console/break_key.h"

#include <atomic>

#include "console/console.h"

namespace toe {
namespace {

// Lock-free, so a signal handler may set it.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> breakPressed{false};

}  // namespace

void pressBreakKey() { breakPressed.store(true); }

bool breakKeyPending() { return breakPressed.load(); }

void throwIfBreakKeyPressed() {
  if (breakPressed.exchange(false)) throw BreakKeyPressed{};
}

}  // namespace toe
