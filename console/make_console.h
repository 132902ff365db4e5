// Chooses the console for this run from what standard input and output are.
#pragma once

#include <memory>

#include "console/console.h"

namespace toe {

// Expects the locale's LC_CTYPE to have been set from the environment.
std::unique_ptr<Console> makeConsole();

}  // namespace toe
