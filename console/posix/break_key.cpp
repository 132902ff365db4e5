/*
 * Routes SIGINT to pressBreakKey; the waits and reads that it interrupts check for the key outside
 * the handler.
 */
#include "console/posix/break_key.h"

#include <csignal>

#include "console/break_key.h"

namespace toe {
namespace {

extern "C" void onInterrupt(int) { pressBreakKey(); }

}  // namespace

void installBreakKeyHandler() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace toe
