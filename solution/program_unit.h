// The units of the program that compute or read numbers: the first group of a stop's
// address, so that the address tells which section of the report the fault is in.
#pragma once

#include <cstdint>

#include "report/run_context.h"

namespace toe {

enum class Unit : std::uint16_t {
  Dialogue = 1,
  Roots = 2,
  SteadyState = 3,
  InductorReal = 4,
  CapacitorReal = 5,
  CurrentI2Real = 6,
  InductorComplex = 7,
  CapacitorComplex = 8,
  CurrentI2Complex = 9,
};

inline void enterUnit(RunContext& run, Unit unit) {
  run.enterUnit(static_cast<std::uint16_t>(unit));
}

}  // namespace toe
