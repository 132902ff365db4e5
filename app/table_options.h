// The options that shape the transient's table: --csv-step, a step of its own over the whole
// span; --csv-span, a span of its own; --csv-columns, the columns by the header's names. What
// they make of a run's table is told in lines for the error stream: a step too coarse for a
// part of the transient is the student's choice and written, with a warning that names the
// part and the largest step that resolves it; a table of more rows than a table holds is not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waveforms/table_request.h"

namespace toe {

// The option that `argument` names, as "--csv-step VALUE" or "--csv-step=VALUE"; empty when it
// names none of them.
std::string_view tableOptionNamed(std::string_view argument);

// Takes the value of `option` into `request`; the words of the refusal, without the program's
// name, when the value is not one.
std::string takeTableOption(TableRequest& request, std::string_view option, std::string_view value);

// What the options cannot stand with, or empty: any of them without the table itself, and a
// step and a span that make fewer than two rows, or more than a table holds.
std::string tableOptionsConflict(const TableRequest& request, bool tableAsked);

// The run's lines about its table, for the error stream: the refusal of a table of too many
// rows (and then `refused` is set), or the warning of a step too coarse for some parts.
std::vector<std::string> tableMessages(const RequestedGrid& grid, std::string_view path,
                                       bool& refused);

// A time as the options take it: "0.0001", "5e-7".
std::string typedTimeText(DecimalTime time);

}  // namespace toe
