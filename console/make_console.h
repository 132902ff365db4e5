// The console of this run, chosen by the platform from what standard input and output are.
// Each platform folder supplies it.
#pragma once

#include <memory>

#include "console/console.h"
#include "console/standard_streams.h"

namespace toe {

// `screen`: the stream that shows the dialogue and takes the report, standard output unless
// that carries a file of the command line instead.
std::unique_ptr<Console> makeConsole(StandardStream screen = StandardStream::Output);

// What the signals that stop a process from outside (SIGTERM, SIGHUP) do: end it at once, the
// ending handlers undoing what it holds (a dialogue's), or press the break key, so that the run
// ends where it looks for the key (the answer key's, which leaves its folder as its rule says).
enum class TerminationSignals { EndTheRun, PressTheBreakKey };

// Lets the break key (Ctrl-C) be pressed in a run that holds no console, or none yet, to be
// acted on where the run looks for it; makeConsole does this itself. A write beyond the
// file-size limit (ulimit -f) fails as a write then, rather than killing the run.
void listenForBreakKey(TerminationSignals termination = TerminationSignals::EndTheRun);

// Whether the console's window goes away with the program: a Windows console that was opened
// for the program alone, as a double click does, or a terminal window that an applications
// menu opened for it. Its last screen must then wait for a key, or the person never sees it.
bool consoleWindowClosesAtExit();

}  // namespace toe
