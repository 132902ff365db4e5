// The section "Проверка решения" that follows the report: a line a value, with the student's
// numbers, the exact value's and the verdict; the lines not read; the first wrong step; the
// tally. Every line fits a console of 80 columns, broken between words onto indented lines.
#pragma once

#include <string>

#include "grading/solution_check.h"

namespace toe {

// The most characters of a line: a console of 80 columns moves to its next line as soon as
// its last column is written, and the line's end would then leave an empty line.
inline constexpr std::size_t CHECK_LINE_WIDTH = 79;

// The section, its lines ending in CR LF.
std::string checkSectionText(const SolutionCheck& check);

// The tally as the section's last line says it: "верно 26, ошибок 0, не прочитано строк: 4".
std::string tallyText(const SolutionCheck& check);

}  // namespace toe
