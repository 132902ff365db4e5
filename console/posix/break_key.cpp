/*
 * Turns SIGINT, SIGTERM and SIGHUP into presses of the break key through one shared handler, which
 * only raises the flag.
 */
#include "console/posix/break_key.h"

#include <csignal>
#include <initializer_list>

#include "console/break_key.h"

namespace toe {
namespace {

extern "C" void onInterrupt(int signal) {
  pressBreakKey(signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : nullptr);
}

struct sigaction breakKeyAction() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  return action;
}

}  // namespace

void installBreakKeyHandler() {
  // Unlike the termination signals below, SIGINT is taken over even where it was ignored.
  const struct sigaction action = breakKeyAction();
  sigaction(SIGINT, &action, nullptr);
}

void pressBreakKeyAtTerminationSignals() {
  const struct sigaction action = breakKeyAction();
  for (const int signal : {SIGTERM, SIGHUP}) {
    struct sigaction found {};
    // The null new action makes this a query only; if it fails, the handler is still installed.
    if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

// Compares the handler alone, whatever the mask and flags.
bool pressesBreakKey(const struct sigaction& action) { return action.sa_handler == onInterrupt; }

}  // namespace toe
