/*
 * Keeps one shared address that counting advances and a stop copies into its exception, so a step
 * must be counted before it can fail.
 */
#include "numbers/run_stop.h"

#include <cstdio>

namespace toe {
namespace {

FaultAddress current;

}  // namespace

void enterUnit(std::uint16_t unit) { current = FaultAddress{unit, 0}; }

FaultAddress countStep() {
  ++current.step;
  return current;
}

void runtimeStop(StopCode code) { throw RunStop{code, current}; }

// Only the pointer is thrown, so the text must outlive the unwinding.
void internalFault(const char* what) { throw InternalFault{what}; }

std::string internalFaultMessage(const InternalFault& fault) {
  return std::string("Internal error: ") + fault.what + ".";
}

std::string stopMessage(const RunStop& stop) {
  char text[48];
  // Unit and step print in hexadecimal: step 18 shows as 0012.
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", static_cast<int>(stop.code),
                static_cast<unsigned>(stop.address.unit), static_cast<unsigned>(stop.address.step));
  return text;
}

}  // namespace toe
