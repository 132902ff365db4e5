// The files of a run that the command line asks for: the transient's graph and table and the
// circuit's schematic, written after a complete report, never after a stop; what became of
// them is told in lines for the error stream.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "dialogue/dialogue_flow.h"

namespace toe {

struct FilesOutcome {
  // The run's status, or ExitStatus::FileNotWritten when the report was complete but a file
  // failed.
  int status = 0;
  // Lines for the error stream, each without its line end.
  std::vector<std::string> messages;
};

FilesOutcome writeTransientFiles(const CommandLine& commandLine, const RunOutcome& run);

}  // namespace toe
