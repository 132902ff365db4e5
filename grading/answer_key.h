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

// What an earlier key.csv says of the variants it speaks of, read back a line at a time: the
// separator of its dialect, from its header (nothing when the line is no key table's header),
// then each row's variant name, its quotes and the spreadsheet's guard "'" undone (nothing for
// a line that is no row of the dialect).
std::optional<char> keyTableSeparator(std::string_view header);
std::optional<std::string> keyTableRowName(std::string_view row, char separator);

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
  std::size_t otherKindLines = 0;  // values of the other kind of solution, not judged
  bool stopped = false;
  bool nothingGiven = false;  // the file holds no value at all
  int status = 0;             // as --check would end for it
  // How many of the circuit's values the file answered and were judged, of how many.
  std::size_t answered = 0, values = 0;
};

// The marks of a checked answer file, of a run that ended with `runStatus`.
VariantMarks marksOf(const SolutionCheck& check, int runStatus);

// A file in the answers' folder that is no variant's answer file; with the variant whose file
// it would be but for the case of its letters, ё for е, й for и or a doubled ending
// ("Иванов.txt.txt"), a likeness for a person to judge, never taken as that student's.
struct StrayAnswerFile {
  std::string file;
  std::optional<std::size_t> like;  // the variant's position in the table
};

// The files of the answers' folder `files` (names, in any order) that no variant's answer file
// is, by name, in the order of their names; `marks` says which variants' files were read, where
// a name may differ from the file's in case on a system that ignores it. Hidden files ("."
// first) are no student's.
std::vector<StrayAnswerFile> strayAnswerFiles(std::span<const std::string> files,
                                              std::span<const Variant> variants,
                                              std::span<const VariantMarks> marks);

// What a stray file is, in words: "файл не относится ни к одному варианту, похоже на
// «Ёлкин Пётр.txt» (вариант «Ёлкин Пётр»), но имя должно совпадать".
std::string strayWords(const StrayAnswerFile& stray, std::span<const Variant> variants);

// The file of one student's check: whose answers and which circuit, then the check.
std::string checkFileText(const Variant& variant, std::string_view answerFile,
                          std::string_view check);

// The table of marks, written a row at a time, in the dialect of `locale`, one row a variant:
// its name, its answer file, the values right, right by the student's own data and wrong, the
// first wrong step, the lines not read, the status, and the outcome in words.
std::string marksTableHeader(CsvLocale locale);
std::string marksTableRow(const Variant& variant, const VariantMarks& mark, CsvLocale locale);

// The row of marks.csv for a stray file, after the variants' rows.
std::string marksTableStrayRow(const StrayAnswerFile& stray, std::span<const Variant> variants,
                               CsvLocale locale);

}  // namespace toe
