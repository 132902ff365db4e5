// The answer key of a group: each variant run as a run of its own, from a fresh record, with
// the keys a person would type, so that its report is the very text of that single run; a
// table of every value a student is asked for, one row per variant, from the circuit's exact
// solution to 6 significant digits; and, for a folder of the students' answer files, the
// check of each and a table of the marks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grading/solution_check.h"
#include "grading/variant_table.h"
#include "report/printed_number.h"
#include "waveforms/csv_table.h"

namespace toe {

struct VariantRun {
  std::string report;  // UTF-8, as `toe-transient < keys > report.txt` writes it
  int status = 0;      // the run's exit status
  std::vector<PrintedNumber> printed;
  std::optional<CircuitInputs> inputs;  // once the run read all six
  std::string lastWords;                // of a run that stopped
  // Ended by the break key, which only a person outside the run can press: not the variant's
  // end, but the whole key's.
  bool interrupted = false;
};

// The keys of a variant as a keyboard would give them: a key for the title screen, the six
// values a line each, then Enter for each pause.
std::string variantKeys(const Variant& variant);

VariantRun runVariant(const Variant& variant);

// The key table, written a row at a time: UTF-8 with a byte-order mark, CR LF, in the dialect
// of `locale`; a header row, then per variant its name, its status and every value of its path
// that the run reached.
std::string keyTableHeader(CsvLocale locale);
std::string keyTableRow(const Variant& variant, const VariantRun& run, CsvLocale locale);

// What became of one student's answer file.
struct VariantMarks {
  std::string answerFile;  // its name in the answers' folder
  enum class Standing { Checked, Missing, NotRead } standing = Standing::Missing;
  std::string whyNotRead;  // for NotRead, in Russian
  // For Checked: the check's counts, its first wrong value's name, its lines not read, and
  // whether the run stopped.
  CheckCounts counts;
  std::string firstWrong;
  std::size_t unreadLines = 0;
  bool stopped = false;
  bool nothingGiven = false;  // the file holds no value at all
  int status = 0;             // as --check would end for it
};

// The marks of a checked answer file, of a run that ended with `runStatus`.
VariantMarks marksOf(const SolutionCheck& check, int runStatus);

// The table of marks, written a row at a time, in the dialect of `locale`, one row a variant:
// its name, its answer file, the values right, right by the student's own data and wrong, the
// first wrong step, the lines not read, the status, and the outcome in words.
std::string marksTableHeader(CsvLocale locale);
std::string marksTableRow(const Variant& variant, const VariantMarks& mark, CsvLocale locale);

}  // namespace toe
