// A teacher's table of variants, one a row: a name (the student's, or the variant's number)
// and L, C, R1, R2, A, B, as a spreadsheet saves it:
//
//   Вариант;L;C;R1;R2;A;B          (a header row, optional)
//   Иванов;0,01;0,001;10;10;100;30
//   7;0.1;0.0001;10;100;100;30
//
// ";" between fields with a decimal comma or point, or "," between fields with a decimal
// point (the English dialect, told by the first row holding no ";"); a field may be quoted
// with double quotes; UTF-8 or UTF-16 (see text_of_file.h), lines in LF or CR LF.
//
// The whole table is checked before any variant is run, so that a bad row writes nothing: every
// row, each name against the others (in NFC, so that "й" typed either way is one name) and
// each of its files against the folder they go into. Only the text is kept, and a variant is
// read from it again as it is wanted: a table of a million rows costs its text and a few bytes a
// row while it is checked, not its variants.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toe {

struct Variant {
  int row = 0;       // the line of the file, as a spreadsheet numbers its rows
  std::string name;  // in NFC
  // L, C, R1, R2, A, B as they are typed into a run: with a decimal point.
  std::array<std::string, 6> keys;
};

// The files that the key makes of each variant, for the table to be checked against them.
struct VariantFiles {
  // The longest name of one file that the folder takes, in bytes.
  std::size_t longestName = 255;
  // Each variant's check is written beside its report (checkFileName).
  bool withChecks = false;
  // Names that the key itself writes into the folder, which no variant's file may take.
  std::vector<std::string> reservedNames;
};

class VariantTable {
 public:
  // The table of a file's bytes, which it keeps.
  VariantTable(std::string bytes, const VariantFiles& files);

  // Why the table cannot be used, a line each ("строка 4: ..."), in the order of the rows: the
  // first PROBLEMS_KEPT of them, of problemCount() in all. Empty when it can be used.
  static constexpr std::size_t PROBLEMS_KEPT = 20;
  const std::vector<std::string>& problems() const { return problems_; }
  std::size_t problemCount() const { return problemCount_; }

  std::size_t size() const { return size_; }

  // Gives each variant to `each`, in the order of the table, until `each` returns false;
  // returns whether all were given.
  bool forEach(const std::function<bool(const Variant&)>& each) const;

 private:
  std::string text_;
  char separator_ = ';';
  std::size_t size_ = 0;
  std::vector<std::string> problems_;
  std::size_t problemCount_ = 0;
};

// The name of a variant's check, beside its report: the report's name with ".check" before
// its ending ("Иванов.check.txt" beside "Иванов.txt").
std::string checkFileName(std::string_view variantName);

}  // namespace toe
