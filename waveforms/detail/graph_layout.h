// Where each piece of the graph goes and what its texts say, decided before anything is drawn:
// the title, the legend, the panels of each window with their scales, the mark of the
// transient's end and the caption. The value axes come from the curves as they are drawn; a
// short spike at the start that would flatten the rest of the whole course is cut there, and
// drawn whole in the window of the start; a curve that lies on another throughout a window,
// their strokes overlapping, is named in the legend as lying on it, and a band swept alike by
// two curves in opposite phases as that band.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "waveforms/axis_scale.h"
#include "waveforms/detail/sampling.h"
#include "waveforms/quantity.h"

namespace toe {

// The picture is about 170 mm wide, the width of a printed page's text: 643 CSS pixels, a whole
// number of them, so that a browser shows it at its own size without rounding it. A user unit
// is about a quarter of a millimetre, and a font of 13 units is 9.2 pt.
inline constexpr double GRAPH_WIDTH = 680;
inline constexpr double MILLIMETRES_PER_UNIT = 170.13 / GRAPH_WIDTH;
inline constexpr double GRAPH_MARGIN = 10;
inline constexpr double TITLE_SIZE = 15, TEXT_SIZE = 13, LINE_SPACING = 18;
inline constexpr double TICK_LENGTH = 4;
// The windows' headers when there are two: the start's, then the whole course's.
inline constexpr std::array<std::string_view, 2> WINDOW_HEADERS = {"Начало процесса",
                                                                   "Весь процесс"};

// A curve of a panel that is cut at the start of the whole course: its spike there, so much
// larger than the rest of the panel that the rest would be a flat line in its scale.
struct CutSpike {
  Quantity quantity;
  double peak;  // the spike's extreme beyond the panel's scale
};

struct PanelPlace {
  std::vector<Quantity> quantities;  // in the order they are drawn
  double top = 0, bottom = 0;
};

// One window's column of panels.
struct WindowColumn {
  const WindowSamples* samples = nullptr;
  double left = 0, right = 0;  // of the plotting area
  double labelsRight = 0, axisTitleX = 0;
  AxisScale time;
  // Each panel's scale, from its curves' values from the first scaled one on: past a spike that
  // is cut, the whole window's otherwise.
  std::vector<AxisScale> values;
  std::vector<std::size_t> firstScaled;
  std::vector<std::vector<CutSpike>> cut;
  // Each panel's curves whose forced part is not drawn: so far beyond a scale that it does not
  // set (the start's) that its thin line would only cross the panel in stripes.
  std::vector<std::vector<Quantity>> forcedOmitted;
};

// A quantity's entry in the legend, what it draws and what lies on it.
struct LegendEntry {
  Quantity quantity;
  std::string text;
};

// A forced part is left out of a panel whose scale it does not set when it goes beyond the
// scale by more than this many times the scale's range.
inline constexpr double FORCED_FAR_BEYOND = 1;

struct GraphLayout {
  double height = 0;
  double titleValuesY = 0;
  std::vector<std::string> valueLines;
  double legendTop = 0;
  std::vector<std::vector<LegendEntry>> legendLines;
  double headersY = 0;  // of the windows' headers, when there are two
  std::vector<PanelPlace> panels;
  std::vector<WindowColumn> columns;
  // When the transient ends, marked in each window that reaches it; nothing when it does not
  // end within the whole course, or there is no free part.
  std::optional<double> end;
  double captionTop = 0;
  std::vector<std::string> captionLines;
};

// The layout of a finished report's graph: `windows` as sampled, the start first when there
// are two; `duration` is when the transient ends (TimeScales::settling).
GraphLayout layOutGraph(const CircuitState& s, RootKind roots,
                        const std::vector<WindowSamples>& windows, double duration);

// An estimate of a text's width at a font size, in the widest of the fonts: SVG has no
// measuring of text, and the estimate keeps texts apart and within the picture.
double textWidth(std::string_view text, double size);

// Curves closer than this throughout a window, in the picture's units, overlap in their
// strokes, so that one hides the other, in a print in grey above all: half the sum of two
// curves' widths.
inline constexpr double COINCIDENT_UNITS = 2.2;

// The legend's sample of a curve and the gaps beside it.
inline constexpr double LEGEND_SAMPLE = 30, LEGEND_GAP = 6, LEGEND_SPACING = 22;

}  // namespace toe
