// The answer key of a group: each variant run as a run of its own, from a fresh record, with
// the keys a person would type, so that its report is the very text of that single run; and a
// table of every value a student is asked for, one row per variant, in the report's digits.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "grading/variant_table.h"
#include "report/text_output.h"
#include "waveforms/csv_table.h"

namespace toe {

struct VariantRun {
  std::string report;  // UTF-8, as `toe-transient < keys > report.txt` writes it
  int status = 0;      // the run's exit status
  std::vector<PrintedNumber> printed;
};

// The keys of a variant as a keyboard would give them: a key for the title screen, the six
// values a line each, then Enter for each pause.
std::string variantKeys(const Variant& variant);

VariantRun runVariant(const Variant& variant);

// The key table: UTF-8 with a byte-order mark, CR LF, in the dialect of `locale`; a header row,
// then per variant its name, its status and every value of its path that the run reached.
std::string keyTable(std::span<const Variant> variants, std::span<const VariantRun> runs,
                     CsvLocale locale);

}  // namespace toe
