// How a run ends early. A run-time stop carries its code and the place of the fault; the
// entry point turns it into the message and the exit status. Unwinding to the entry point,
// rather than exiting on the spot, lets the console flush and give the terminal back.
#pragma once

#include <cstdint>
#include <string>

namespace toe {

// A stop's code, the runtime error code of the course's program; it is the run's exit status
// too (the table of exit statuses takes these from here).
enum class StopCode : int {
  InvalidNumber = 106,
  DivisionByZero = 200,
  Overflow = 205,
  InvalidOperation = 207,
};

// Where a fault happened: the unit of the program, and the ordinal of the checked step (an
// arithmetic operation, a store, a number read) within it. Each unit is straight-line code,
// so the pair names one place in the program.
struct FaultAddress {
  std::uint16_t unit = 0;
  std::uint16_t step = 0;
};

// Where a run has got to: the unit it is in and the checked steps taken in it. Each run has
// its own, in its context.
class StepCounter {
 public:
  // Starts counting the steps of a unit; called at the top of each unit's code.
  void enterUnit(std::uint16_t unit) { address_ = FaultAddress{unit, 0}; }
  void countStep() { ++address_.step; }
  FaultAddress address() const { return address_; }

 private:
  FaultAddress address_;
};

// While one lives, the checked steps of this thread are counted on `counter`, and a stop names
// its address; the one made last counts until it ends, then the one before it again. Outside
// any, nothing counts and a stop names 0000:0000: the values of a check or a key, computed
// after their run, have no place in a report. The operators of the extended type cannot be
// handed a counter, so they find it here; the counter is the run's, and this handle no more
// than the thread's pointer to it.
class CountingSteps {
 public:
  explicit CountingSteps(StepCounter& counter);
  ~CountingSteps();
  CountingSteps(const CountingSteps&) = delete;
  CountingSteps& operator=(const CountingSteps&) = delete;

 private:
  StepCounter* previous_;
};

// Counts one checked step (an arithmetic operation, a store, a number read).
void countStep();

struct RunStop {
  StopCode code;
  FaultAddress address;
};

// Ends the run with the stop `code` at the step just counted.
[[noreturn]] void runtimeStop(StopCode code);

// A check of the program's own bounds failed (a buffer's capacity, say): a fault of the program,
// not of the circuit. It ends the run like a stop, with its own message and status, rather
// than let wrong digits be printed.
struct InternalFault {
  const char* what;  // what was found wrong, in a few English words
};

// Ends the run with an internal fault.
[[noreturn]] void internalFault(const char* what);
// Ends the run with an internal fault unless `holds`.
inline void checkInternal(bool holds, const char* what) {
  if (!holds) [[unlikely]]
    internalFault(what);
}

// "Internal error: what." without the line end.
std::string internalFaultMessage(const InternalFault& fault);

// "Runtime error 200 at 0004:0012." without the line end.
std::string stopMessage(const RunStop& stop);

}  // namespace toe
