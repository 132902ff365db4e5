// The schematic for the page, which shows it beside the form before a run and with the values
// after one: the program's own drawing, the one that --schematic writes, called by the page's
// script on an instance of the program kept for drawing alone.
#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/number_parser.h"
#include "numbers/real48.h"
#include "numbers/run_stop.h"
#include "schematic/schematic.h"

namespace {

// The values L, C, R1, R2, A and B, one a line, each read and stored as the dialogue reads and
// stores a typed number; nothing when a line is not a number the program stores.
std::optional<toe::CircuitValues> storedValues(std::string_view lines) {
  toe::CircuitValues values;
  for (double* field : {&values.L, &values.C, &values.R1, &values.R2, &values.A, &values.B}) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    const toe::ParsedNumber number = toe::parseNumber(line);
    if (number.error) return std::nullopt;
    try {
      *field = toe::Real48::store(number.value).toDouble();
    } catch (const toe::RunStop&) {
      return std::nullopt;  // beyond what a field holds
    }
  }
  return values;
}

}  // namespace

// The drawing's SVG for `values` (as storedValues reads them; empty for the names alone), as a
// C string that stays valid until the next call: the page copies it out at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* toeSchematic(const char* values) {
  static std::string drawn;
  drawn = toe::drawSchematic(*values == '\0' ? std::nullopt : storedValues(values));
  return drawn.c_str();
}
