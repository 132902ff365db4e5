/*
 * Routes step counting and stop addresses through one per-thread pointer to the current counter,
 * and reports stops and faults as exceptions.
 */
#include "numbers/run_stop.h"

#include <cstdio>

namespace toe {
namespace {

// The counter of the run on this thread, if one is running.
thread_local StepCounter* activeCounter = nullptr;

}  // namespace

CountingSteps::CountingSteps(StepCounter& counter) : previous_(activeCounter) {
  activeCounter = &counter;
}

// Handles must end in reverse order of creation, or a stale counter is restored.
CountingSteps::~CountingSteps() { activeCounter = previous_; }

void countStep() {
  if (activeCounter != nullptr) activeCounter->countStep();
}

void runtimeStop(StopCode code) {
  // The address is copied here, before unwinding restores the previous counter.
  throw RunStop{code, activeCounter != nullptr ? activeCounter->address() : FaultAddress{}};
}

void internalFault(const char* what) { throw InternalFault{what}; }

std::string internalFaultMessage(const InternalFault& fault) {
  return std::string("Internal error: ") + fault.what + ".";
}

std::string stopMessage(const RunStop& stop) {
  // Unit and step are 16-bit, so four hex digits each suffice: at most 39 characters, whatever the
  // code.
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", static_cast<int>(stop.code),
                static_cast<unsigned>(stop.address.unit), static_cast<unsigned>(stop.address.step));
  return text;
}

}  // namespace toe
