// The console of this run, chosen by the platform from what standard input and output are.
// Each platform folder supplies it.
#pragma once

#include <memory>

#include "console/console.h"

namespace toe {

// Expects the locale's LC_CTYPE to have been set from the environment.
std::unique_ptr<Console> makeConsole();

}  // namespace toe
