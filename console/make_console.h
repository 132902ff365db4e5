// The console of this run, chosen by the platform from what standard input and output are.
// Each platform folder supplies it.
#pragma once

#include <memory>

#include "console/console.h"

namespace toe {

std::unique_ptr<Console> makeConsole();

// Whether the console's window goes away with the program: a Windows console that was opened
// for the program alone, as a double click does. Its last screen must then wait for a key,
// or the person never sees it.
bool consoleWindowClosesAtExit();

}  // namespace toe
