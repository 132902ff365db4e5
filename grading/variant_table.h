// A teacher's table of variants, one a row: a name (the student's, or the variant's number)
// and L, C, R1, R2, A, B, as a spreadsheet saves it:
//
//   Вариант;L;C;R1;R2;A;B          (a header row, optional)
//   Иванов;0,01;0,001;10;10;100;30
//   7;0.1;0.0001;10;100;100;30
//
// ";" between fields with a decimal comma or point, or "," between fields with a decimal
// point (the English dialect, told by the first row holding no ";"); a field may be quoted
// with double quotes; UTF-8 with or without a byte-order mark, lines in LF or CR LF.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace toe {

struct Variant {
  int row = 0;  // the line of the file, as a spreadsheet numbers its rows
  std::string name;
  // L, C, R1, R2, A, B as they are typed into a run: with a decimal point.
  std::array<std::string, 6> keys;
};

struct VariantTable {
  std::vector<Variant> variants;
  // Why the table cannot be used, a line each ("строка 4: ..."); empty when it can.
  std::vector<std::string> problems;
};

VariantTable readVariantTable(std::string_view text);

// The name of a variant's check, beside its report: the report's name with ".check" before
// its ending ("Иванов.check.txt" beside "Иванов.txt").
std::string checkFileName(std::string_view variantName);

// The rows whose check would take the file of another row's report ("Иванов.check" beside
// "Ivanov"), a line each as the table's problems are.
std::vector<std::string> checkFileClashes(const VariantTable& table);

}  // namespace toe
