// What the command line asks of a run. The program itself takes no input but the keyboard's;
// the options are those of any command-line tool, and the files that a complete report leaves
// behind: the transient's graph and table, and the circuit's schematic.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "grading/solution_check.h"
#include "waveforms/csv_table.h"
#include "waveforms/table_request.h"

namespace toe {

struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion, WriteAnswerKey };
  Action action = Action::Run;
  // Where the graph (SVG), the table (CSV) and the schematic (SVG) go; empty when not asked for.
  // Each name ends in its kind's ending, in any case, or names what is written as it is ("-",
  // /dev/null).
  std::string plotPath, csvPath, schematicPath;
  // The spreadsheet's settings that the table (and the answer key's table) is written for.
  CsvLocale csvLocale = CsvLocale::Russian;
  // The table's step, span and columns, when they are asked for.
  TableRequest table;
  // A student's answers, checked after the report; empty when not asked for.
  std::string checkPath;
  // A group's variants (a table, or "-" for standard input), and the existing folder that
  // their reports and key table go into; the run is then no dialogue but one run per variant.
  std::string keyPath, keyDir;
  // The folder of the group's answer files, each named as its variant's report, to be checked
  // and marked with the key; empty when not asked for.
  std::string answersDir;
  // The check's relative rounding of a value's sources, in percent as typed ("1", "0.2");
  // empty when not given.
  std::string tolerancePercent;
  // Set when an argument is not one of ours: the one line that says so, without a line end.
  std::string error;
};

// The arguments after the program's name. A file's name that does not end as its kind does is
// looked up: it may name what is written as it is (a device, a FIFO, standard output).
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The line that refuses a command line whose files would clash, or empty: two options name one
// file, or a file is the plain file that standard output (the report) already goes into.
// Looks at the file system.
std::string fileClashError(const CommandLine& commandLine);

// The line that refuses a command line for `what`; usageText's lines follow it.
std::string usageErrorLine(std::string_view what);

// What the check of a solution is judged with: the tolerance given, or the default.
CheckSettings checkSettingsOf(const CommandLine& commandLine);

// The text of --help, in Russian and in English.
std::string helpText();

// The lines that follow a refusal of the command line: the ways to call the program, each
// line within 80 columns, and where its help is.
std::string usageText();

}  // namespace toe
