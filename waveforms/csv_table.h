// The table of the transient's samples as CSV in the form that a spreadsheet set up for
// Russian opens directly: UTF-8 with a byte-order mark, ";" between fields, decimal commas,
// CR LF line ends, a header row of names and units, then a row to each sample with time in
// seconds and every value in 12 significant digits.
#pragma once

#include <string>

#include "waveforms/sampling.h"

namespace toe {

inline constexpr int TABLE_DIGITS = 12;

std::string csvTable(const TransientSamples& samples);

}  // namespace toe
