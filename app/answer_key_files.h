// --key VARIANTS.csv --key-dir DIR: a report file for each variant and the key table key.csv,
// written into an existing folder; with --answers DIR, the check of each student's answer file
// found there under their report's name, written beside the report, and the table marks.csv.
//
// Nothing is written while anything can still refuse the run: a bad table, a name too long for
// the folder, a missing folder, a file read that a file written would replace, a name that a
// folder, a FIFO or a file not writable blocks, a FIFO among the answers, another key run
// holding the folder. Then the folder says first that it is incomplete (key.incomplete.txt,
// which lists every file that keys wrote there) and loses its old key.csv and marks.csv, and
// only a run that ends whole removes the listed files it did not write again, writes them
// again, last, and removes that file: a folder never holds a key.csv beside reports of another
// run, nor reports that its key.csv does not name. A file goes only when its content shows it
// the key's own: a report by the program's title, a check by its header naming its variant,
// marks.csv by its header row; any other file at such a name stays, and the run says so. Each
// variant is run, and its files written and dropped, one at a time, so that the key's memory
// does not grow with the number of its variants. Ctrl-C, SIGTERM and SIGHUP end the whole key
// where it stands (status 255), with nothing more written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace toe {

// The file that says that the folder's key is not finished, and its text.
inline constexpr std::string_view UNFINISHED_KEY_NAME = "key.incomplete.txt";

struct AnswerKeyOutcome {
  int status = 0;
  std::vector<std::string> messages;  // for the error stream, each without its line end
  std::string summary;                // for standard output, after a key written whole
};

AnswerKeyOutcome writeAnswerKey(const CommandLine& commandLine);

}  // namespace toe
