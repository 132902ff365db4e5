// --key VARIANTS.csv --key-dir DIR: a report file for each variant and the key table
// key.csv, written into an existing folder; with --answers DIR, the check of each student's
// answer file found there under their report's name, written beside the report, and the table
// marks.csv. The table is read, every variant run and every answer file checked before
// anything is written, so that a bad row, a repeated variant or a missing folder leaves the
// folder as it was; each file is then written whole, as the graph is.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace toe {

struct AnswerKeyOutcome {
  int status = 0;
  std::vector<std::string> messages;  // for the error stream, each without its line end
  std::string summary;                // for standard output, after a key written whole
};

AnswerKeyOutcome writeAnswerKey(const CommandLine& commandLine);

}  // namespace toe
