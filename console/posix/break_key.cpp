#include "console/break_key.h"

#include <csignal>

#include "console/console.h"

namespace toe {
namespace {

volatile std::sig_atomic_t breakPressed = 0;

extern "C" void onInterrupt(int) { breakPressed = 1; }

}  // namespace

void installBreakKeyHandler() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

void pressBreakKey() { breakPressed = 1; }

void throwIfBreakKeyPressed() {
  if (breakPressed) {
    breakPressed = 0;
    throw BreakKeyPressed{};
  }
}

}  // namespace toe
