// How a run ends early. A run-time stop carries its code and the place of the fault; the
// entry point turns it into the message and the exit status. Unwinding to the entry point,
// rather than exiting on the spot, lets the console flush and give the terminal back.
#pragma once

#include <cstdint>
#include <string>

namespace toe {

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

// Starts counting the steps of a unit; called at the top of each unit's code.
void enterUnit(std::uint16_t unit);
// Counts one checked step and returns its address.
FaultAddress countStep();

struct RunStop {
  StopCode code;
  FaultAddress address;
};

// Ends the run with the stop `code` at the step just counted.
[[noreturn]] void runtimeStop(StopCode code);

// "Runtime error 200 at 0004:0012." without the line end.
std::string stopMessage(const RunStop& stop);

}  // namespace toe
