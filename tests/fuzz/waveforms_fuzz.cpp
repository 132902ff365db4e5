// Fuzzes the waveforms: every stored value that the time functions, the title and the caption
// read is drawn from the input as the six bytes of a Real48, and the root kind from one more.
// Whatever the values, the table's grid stays within its bounds; the table (of the first rows
// of each of the grid's segments, for speed) has its header, seven plain decimal cells to a row
// and rows ascending in t; the picture is well-formed XML whose numbers are numbers. No text holds
// a NaN or an infinity. A transient beyond the range of a double writes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/whole_table.h"
#include "waveforms/csv_table.h"
#include "waveforms/detail/graph.h"
#include "waveforms/detail/sampling.h"
#include "waveforms/detail/time_windows.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_functions.h"
#include "waveforms/time_scales.h"

namespace {

using toe::CircuitState;
using toe::Real48;

// The stored values that the waveforms read, in the order they are drawn.
std::vector<Real48*> drawnFields(CircuitState& s) {
  return {&s.L,          &s.C,          &s.R1,        &s.R2,       &s.A,          &s.B,
          &s.P1,         &s.P2,         &s.P1re,      &s.b,        &s.wfree,      &s.A1L,
          &s.A2L,        &s.P1L,        &s.P2L,       &s.A1C,      &s.A2C,        &s.P1C,
          &s.P2C,        &s.i1A1,       &s.i1A2,      &s.I3pr.mag, &s.I3pr.deg,   &s.Ucpr.mag,
          &s.Ucpr.deg,   &s.I2f.mag,    &s.I2f.deg,   &s.Afree,    &s.fiL,        &s.UlFree.mag,
          &s.UlFree.deg, &s.UlfMag,     &s.Bfree,     &s.fiC,      &s.I1Free.mag, &s.I1Free.deg,
          &s.I1fMag,     &s.I2Free.mag, &s.I2Free.deg};
}

[[noreturn]] void fail() { std::abort(); }

bool holdsNonNumber(std::string_view text) {
  return text.find("nan") != std::string_view::npos || text.find("inf") != std::string_view::npos;
}

// A plain decimal: "-" and digits, then the decimal sign and digits.
bool plainDecimal(std::string_view cell, char decimalSign) {
  std::size_t at = !cell.empty() && cell[0] == '-' ? 1 : 0;
  const std::size_t digits = at;
  while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
  if (at == digits) return false;
  if (at == cell.size()) return true;
  if (cell[at] != decimalSign || ++at == cell.size()) return false;
  while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
  return at == cell.size();
}

// The table's form; the rows' times ascend (the cells of a column have one number of decimals,
// so that a longer text, or an equally long one later in order, is a greater time).
void checkTable(const std::string& table, std::size_t rows, char separator, char decimalSign) {
  if (holdsNonNumber(table) || table.rfind("\xEF\xBB\xBF", 0) != 0) fail();
  std::size_t at = table.find("\r\n");
  if (at == std::string::npos) fail();
  at += 2;
  std::string previous;
  std::size_t count = 0;
  while (at < table.size()) {
    const std::size_t end = table.find("\r\n", at);
    if (end == std::string::npos) fail();
    const std::string_view row(table.data() + at, end - at);
    std::size_t cells = 0, from = 0;
    std::string time;
    while (true) {
      const std::size_t next = row.find(separator, from);
      const std::string_view cell = row.substr(from, next - from);
      if (!plainDecimal(cell, decimalSign)) fail();
      if (cells++ == 0) time = cell;
      if (next == std::string_view::npos) break;
      from = next + 1;
    }
    if (cells != 7) fail();
    if (count > 0 &&
        (time.size() < previous.size() || (time.size() == previous.size() && time <= previous))) {
      fail();
    }
    previous = time;
    ++count;
    at = end + 2;
  }
  if (count != rows) fail();
}

bool numericAttribute(std::string_view name) {
  for (const std::string_view numeric :
       {"x", "y", "x1", "y1", "x2", "y2", "width", "height", "points", "font-size", "stroke-width",
        "fill-opacity", "viewBox"}) {
    if (name == numeric) return true;
  }
  return false;
}

// Well-formed XML as the writer makes it: a prolog, then elements that close in order, quoted
// attributes, entities for the markup characters; and a numeric attribute holds numbers.
void checkSvg(const std::string& svg) {
  if (holdsNonNumber(svg) || svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0) != 0) {
    fail();
  }
  std::vector<std::string> open;
  std::size_t at = svg.find('\n') + 1;
  while (at < svg.size()) {
    if (svg[at] != '<') {
      if (svg[at] == '>') fail();
      if (svg[at] == '&' && svg.compare(at, 4, "&lt;") != 0 && svg.compare(at, 4, "&gt;") != 0 &&
          svg.compare(at, 5, "&amp;") != 0 && svg.compare(at, 6, "&quot;") != 0) {
        fail();
      }
      ++at;
      continue;
    }
    const std::size_t end = svg.find('>', at);
    if (end == std::string::npos) fail();
    std::string_view tag(svg.data() + at + 1, end - at - 1);
    at = end + 1;
    if (tag.starts_with('/')) {
      if (open.empty() || open.back() != tag.substr(1)) fail();
      open.pop_back();
      continue;
    }
    const bool empty = tag.ends_with('/');
    if (empty) tag.remove_suffix(1);
    const std::size_t nameEnd = tag.find(' ');
    const std::string name(tag.substr(0, nameEnd));
    if (name.empty()) fail();
    for (std::size_t from = nameEnd; from != std::string_view::npos && from < tag.size();) {
      const std::size_t equals = tag.find("=\"", from);
      if (equals == std::string_view::npos) fail();
      const std::string_view attribute = tag.substr(from + 1, equals - from - 1);
      const std::size_t close = tag.find('"', equals + 2);
      if (close == std::string_view::npos || attribute.find_first_of(" \"<") != std::string::npos) {
        fail();
      }
      const std::string_view value = tag.substr(equals + 2, close - equals - 2);
      if (value.find('<') != std::string_view::npos) fail();
      if (numericAttribute(attribute) && name != "svg" &&
          value.find_first_not_of("0123456789.-, %") != std::string_view::npos) {
        fail();
      }
      from = close + 1;
      if (from < tag.size() && tag[from] != ' ') fail();
    }
    if (!empty) open.push_back(name);
  }
  if (!open.empty()) fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CircuitState s;
  std::vector<Real48*> fields = drawnFields(s);
  if (size < fields.size() * 6 + 2) return 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Real48::Bytes bytes;
    std::memcpy(bytes.data(), data + 6 * i, 6);
    *fields[i] = Real48::fromBytes(bytes);
  }
  const toe::RootKind roots =
      data[6 * fields.size()] % 2 ? toe::RootKind::Complex : toe::RootKind::Real;
  // Few columns, so that a picture costs little.
  const std::size_t columns = 4 + data[6 * fields.size() + 1] % 28;

  const toe::PerQuantity<toe::TimeFunction> functions = toe::transientFunctions(s, roots);
  const toe::TimeScales scales = toe::timeScalesOf(functions);
  const toe::TableGrid grid = toe::chooseTableGrid(scales, toe::spanOf(scales));
  const double end = grid.end().seconds();
  if (grid.rows() > toe::MOST_ROWS || grid.rows() < 2 || !(end > 0) || end > toe::LONGEST_SPAN) {
    fail();
  }
  // The table of the first few rows of each segment of the grid: its steps and the joints
  // between them, at fuzzing speed.
  toe::TableGrid thinned = grid;
  for (toe::TableSegment& segment : thinned.segments)
    segment.steps = std::min<std::int64_t>(segment.steps, 12);
  const std::optional<std::string> russian =
      toe::testing::wholeTable(functions, thinned, toe::CsvLocale::Russian);
  if (russian) {
    checkTable(*russian, thinned.rows(), ';', ',');
    const std::optional<std::string> english =
        toe::testing::wholeTable(functions, thinned, toe::CsvLocale::English);
    if (!english) fail();
    checkTable(*english, thinned.rows(), ',', '.');
  }

  const std::vector<toe::TimeWindow> windows = toe::chooseWindows(scales, grid.end());
  if (windows.empty() || windows.size() > 2 || windows.back().span.seconds() != end) fail();
  std::vector<toe::WindowSamples> samples;
  for (const toe::TimeWindow& window : windows) {
    samples.push_back(toe::sampleWindow(functions, window, columns));
    if (!samples.back().allShown()) return 0;
  }
  checkSvg(toe::drawGraph(s, roots, samples, scales.settling));
  return 0;
}
