// Runs a piece of code that is expected to end the run, and tells which stop ended it.
#pragma once

#include <optional>

#include "numbers/run_stop.h"

namespace toe::testing {

template <typename Action>
std::optional<StopCode> stopCodeOf(Action action) {
  try {
    action();
  } catch (const RunStop& stop) {
    return stop.code;
  }
  return std::nullopt;
}

}  // namespace toe::testing
