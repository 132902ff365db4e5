#include "waveforms/detail/graph.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "waveforms/axis_scale.h"
#include "waveforms/detail/graph_layout.h"
#include "waveforms/svg_document.h"

namespace toe {
namespace {

constexpr std::string_view FONT = "DejaVu Sans, Arial, Liberation Sans, sans-serif";

// Each quantity has a colour and a dash pattern, so that a print in grey tells the curves
// apart too. The colours keep the hues of the palette of Okabe and Ito, which stay apart for
// the common kinds of colour blindness (the source is black), darkened where a laser print
// would show them faint: a thick line is at most half way to white in grey, a pale one at
// most 65%. The solid curve of a panel is the widest and is drawn first, so that a curve
// equal to it shows on top of it and it still shows at the sides.
struct CurveStyle {
  std::string_view colour;
  std::string_view pale;  // the colour 35% of the way to white, for the forced part
  std::string_view dashes;
  double width;
};

constexpr std::string_view SOLID = "", DASHED = "7 3.5", DOTTED = "2 2.5";

constexpr CurveStyle styleOf(Quantity q) {
  switch (q) {
    case Quantity::E:
      return {"#000000", "#595959", SOLID, 2.4};
    case Quantity::I1:
      return {"#0072B2", "#59A3CD", SOLID, 2.4};
    case Quantity::I2:
      return {"#C25400", "#D79059", DASHED, 2};
    case Quantity::I3:
      return {"#009E73", "#59C0A4", DOTTED, 2.2};
    case Quantity::Uc:
      return {"#B0468A", "#CC87B3", DASHED, 2};
    case Quantity::Ul:
      return {"#9A6A00", "#BD9E59", DOTTED, 2.2};
  }
  return {};
}

constexpr double FORCED_WIDTH = 1.3, EDGE_WIDTH = 1.2, BAND_OPACITY = 0.16;
// The mark of the transient's end: a thin dark dashed upright across the panels.
constexpr std::string_view END_COLOUR = "#444444", END_DASHES = "5 3";
constexpr double END_WIDTH = 1.1;

// A window's column as drawn: its place, and its samples' abscissas, the same for every
// curve, written once.
struct Column : WindowColumn {
  explicit Column(const WindowColumn& place);

  std::vector<SvgNumberText> abscissas;
};

using Panel = PanelPlace;

double x(const WindowColumn& c, double t) {
  return c.left + (c.right - c.left) * t / c.samples->span;
}

Column::Column(const WindowColumn& place) : WindowColumn(place) {
  abscissas.reserve(samples->time.size());
  for (const double t : samples->time) abscissas.emplace_back(x(*this, t));
}

double y(const PanelPlace& p, const AxisScale& a, double value) {
  return p.bottom - (p.bottom - p.top) * (value - a.low) / (a.high - a.low);
}

std::string axisTitle(const std::vector<Quantity>& quantities, const AxisScale& axis) {
  const Quantity q = quantities.front();
  const std::string name =
      quantities.size() > 1 ? (isCurrent(q) ? "i" : "u") : std::string(nameOf(q));
  return name + ", " + axis.unit(unitOf(q));
}

void drawText(SvgDocument& svg, double atX, double atY, std::string_view text, double size,
              std::string_view anchor = "start", std::string_view weight = "") {
  if (weight.empty()) {
    svg.element("text",
                {{"x", svgNumber(atX)},
                 {"y", svgNumber(atY)},
                 {"font-size", svgNumber(size)},
                 {"text-anchor", std::string(anchor)}},
                text);
    return;
  }
  svg.element("text",
              {{"x", svgNumber(atX)},
               {"y", svgNumber(atY)},
               {"font-size", svgNumber(size)},
               {"font-weight", std::string(weight)},
               {"text-anchor", std::string(anchor)}},
              text);
}

void drawLine(SvgDocument& svg, double x1, double y1, double x2, double y2) {
  svg.empty(
      "line",
      {{"x1", svgNumber(x1)}, {"y1", svgNumber(y1)}, {"x2", svgNumber(x2)}, {"y2", svgNumber(y2)}});
}

// A polyline of the points that `addPoints(SvgPoints&)` writes.
template <typename AddPoints>
void strokedLine(SvgDocument& svg, AddPoints&& addPoints, std::string_view colour, double width,
                 std::string_view dashes) {
  if (dashes.empty()) {
    svg.shape("polyline", addPoints,
              {{"stroke", std::string(colour)}, {"stroke-width", svgNumber(width)}});
    return;
  }
  svg.shape("polyline", addPoints,
            {{"stroke", std::string(colour)},
             {"stroke-width", svgNumber(width)},
             {"stroke-dasharray", std::string(dashes)}});
}

void drawTitle(SvgDocument& svg, const GraphLayout& layout) {
  drawText(svg, GRAPH_WIDTH / 2, 22, "Переходный процесс после включения e(t) = A·sin(314t + B)",
           TITLE_SIZE, "middle", "bold");
  for (std::size_t i = 0; i < layout.valueLines.size(); ++i) {
    drawText(svg, GRAPH_WIDTH / 2, layout.titleValuesY + LINE_SPACING * static_cast<double>(i),
             layout.valueLines[i], TEXT_SIZE, "middle");
  }
}

void drawLegend(SvgDocument& svg, const GraphLayout& layout) {
  for (std::size_t line = 0; line < layout.legendLines.size(); ++line) {
    const std::vector<LegendEntry>& entries = layout.legendLines[line];
    double width = -LEGEND_SPACING;
    for (const LegendEntry& entry : entries) {
      width += LEGEND_SAMPLE + LEGEND_GAP + textWidth(entry.text, TEXT_SIZE) + LEGEND_SPACING;
    }
    double at = (GRAPH_WIDTH - width) / 2;
    const double baseline = layout.legendTop + LINE_SPACING * static_cast<double>(line);
    for (const LegendEntry& entry : entries) {
      const CurveStyle style = styleOf(entry.quantity);
      const double middle = baseline - TEXT_SIZE * 0.35;
      strokedLine(
          svg,
          [&](SvgPoints& points) {
            points.add(at, middle);
            points.add(at + LEGEND_SAMPLE, middle);
          },
          style.colour, style.width, style.dashes);
      at += LEGEND_SAMPLE + LEGEND_GAP;
      drawText(svg, at, baseline, entry.text, TEXT_SIZE);
      at += textWidth(entry.text, TEXT_SIZE) + LEGEND_SPACING;
    }
  }
}

void drawGrid(SvgDocument& svg, const Column& c, const Panel& p, const AxisScale& values) {
  svg.begin("g", {{"stroke", "#D8D8D8"}, {"stroke-width", "0.8"}});
  for (const double t : c.time.ticks()) drawLine(svg, x(c, t), p.top, x(c, t), p.bottom);
  for (const double v : values.ticks()) {
    drawLine(svg, c.left, y(p, values, v), c.right, y(p, values, v));
  }
  svg.end();
  if (values.low < 0 && values.high > 0) {
    svg.begin("g", {{"stroke", "#888888"}, {"stroke-width", "1"}});
    drawLine(svg, c.left, y(p, values, 0), c.right, y(p, values, 0));
    svg.end();
  }
}

// The points of one edge of a trace, forwards or backwards, from its values or their
// ordinates as written.
void addEdge(SvgPoints& points, const Column& c, const Panel& p, const AxisScale& a,
             const std::vector<double>& values) {
  for (std::size_t k = 0; k < values.size(); ++k) points.add(c.abscissas[k], y(p, a, values[k]));
}

void addEdge(SvgPoints& points, const Column& c, const std::vector<SvgNumberText>& ordinates,
             bool backwards = false) {
  for (std::size_t i = 0; i < ordinates.size(); ++i) {
    const std::size_t k = backwards ? ordinates.size() - 1 - i : i;
    points.add(c.abscissas[k], ordinates[k]);
  }
}

// The y of each of the values, as written.
std::vector<SvgNumberText> ordinates(const Panel& p, const AxisScale& a,
                                     const std::vector<double>& values) {
  std::vector<SvgNumberText> texts;
  texts.reserve(values.size());
  for (const double value : values) texts.emplace_back(y(p, a, value));
  return texts;
}

void drawTrace(SvgDocument& svg, const Column& c, const Panel& p, const AxisScale& a,
               const Trace& trace, std::string_view colour, double width, std::string_view dashes,
               bool filled) {
  const auto edge = [&](const std::vector<double>& values) {
    strokedLine(
        svg, [&](SvgPoints& points) { addEdge(points, c, p, a, values); }, colour, width, dashes);
  };
  if (!c.samples->window.envelopes()) {
    edge(trace.low);
    return;
  }
  if (!filled) {
    edge(trace.high);
    edge(trace.low);
    return;
  }
  // A band's edges go round its polygon and are drawn as lines too: their ordinates are
  // written once for both.
  const std::vector<SvgNumberText> high = ordinates(p, a, trace.high);
  const std::vector<SvgNumberText> low = ordinates(p, a, trace.low);
  svg.shape("polygon",
            [&](SvgPoints& points) {
              addEdge(points, c, high);
              addEdge(points, c, low, true);
            },
            {{"fill", std::string(colour)},
             {"fill-opacity", svgNumber(BAND_OPACITY)},
             {"stroke", "none"}});
  strokedLine(
      svg, [&](SvgPoints& points) { addEdge(points, c, high); }, colour, width, dashes);
  strokedLine(
      svg, [&](SvgPoints& points) { addEdge(points, c, low); }, colour, width, dashes);
}

void drawCurves(SvgDocument& svg, const Column& c, const Panel& p, const AxisScale& a,
                const std::vector<Quantity>& forcedOmitted, std::string_view clipId) {
  svg.begin("g", {{"clip-path", "url(#" + std::string(clipId) + ")"},
                  {"fill", "none"},
                  {"stroke-linejoin", "round"}});
  const bool envelopes = c.samples->window.envelopes();
  // The forced parts underneath; the source is all forced.
  for (const Quantity q : p.quantities) {
    if (q == Quantity::E ||
        std::find(forcedOmitted.begin(), forcedOmitted.end(), q) != forcedOmitted.end()) {
      continue;
    }
    const CurveStyle style = styleOf(q);
    drawTrace(svg, c, p, a, c.samples->curves[q].forced, style.pale, FORCED_WIDTH, style.dashes,
              false);
  }
  for (const Quantity q : p.quantities) {
    const CurveStyle style = styleOf(q);
    drawTrace(svg, c, p, a, c.samples->curves[q].total, style.colour,
              envelopes ? EDGE_WIDTH : style.width, style.dashes, true);
  }
  svg.end();
}

void drawFrameAndValueAxis(SvgDocument& svg, const Column& c, const Panel& p,
                           const AxisScale& values) {
  svg.empty("rect", {{"x", svgNumber(c.left)},
                     {"y", svgNumber(p.top)},
                     {"width", svgNumber(c.right - c.left)},
                     {"height", svgNumber(p.bottom - p.top)},
                     {"fill", "none"},
                     {"stroke", "#333333"},
                     {"stroke-width", "1"}});
  svg.begin("g", {{"stroke", "#333333"}, {"stroke-width", "1"}});
  for (const double v : values.ticks()) {
    drawLine(svg, c.left - TICK_LENGTH, y(p, values, v), c.left, y(p, values, v));
  }
  svg.end();
  for (const double v : values.ticks()) {
    // A third of the font's size below the tick puts the figures' middle on it.
    drawText(svg, c.labelsRight, y(p, values, v) + TEXT_SIZE / 3, values.label(v), TEXT_SIZE,
             "end");
  }
  const double middle = (p.top + p.bottom) / 2;
  svg.element(
      "text",
      {{"x", svgNumber(c.axisTitleX)},
       {"y", svgNumber(middle)},
       {"font-size", svgNumber(TEXT_SIZE)},
       {"text-anchor", "middle"},
       {"transform", "rotate(-90 " + svgNumber(c.axisTitleX) + " " + svgNumber(middle) + ")"}},
      axisTitle(p.quantities, values));
}

void drawTimeAxis(SvgDocument& svg, const Column& c, double bottom) {
  svg.begin("g", {{"stroke", "#333333"}, {"stroke-width", "1"}});
  for (const double t : c.time.ticks())
    drawLine(svg, x(c, t), bottom, x(c, t), bottom + TICK_LENGTH);
  svg.end();
  for (const double t : c.time.ticks()) {
    drawText(svg, x(c, t), bottom + 17, c.time.label(t), TEXT_SIZE, "middle");
  }
  drawText(svg, (c.left + c.right) / 2, bottom + 36, "t, " + c.time.unit("с"), TEXT_SIZE, "middle");
}

// The transient's end across each panel of a window that reaches it, under the curves.
void drawEnd(SvgDocument& svg, const Column& c, const GraphLayout& layout) {
  if (!layout.end || *layout.end > c.samples->span) return;
  const double at = x(c, *layout.end);
  svg.begin("g", {{"stroke", std::string(END_COLOUR)},
                  {"stroke-width", svgNumber(END_WIDTH)},
                  {"stroke-dasharray", std::string(END_DASHES)}});
  for (const Panel& p : layout.panels) drawLine(svg, at, p.top, at, p.bottom);
  svg.end();
}

// A bound on the picture's size: its curves' points are most of it, each at most "xxx.xx,yyy.yy "
// within a picture less than 1000 units wide and high; the rest takes a few kilobytes.
std::size_t mostCharacters(const std::vector<WindowSamples>& windows) {
  constexpr std::size_t POINT = 14, REST = 32 * 1024;
  std::size_t points = 0;
  for (const WindowSamples& window : windows) {
    // A line through each curve and one through its forced part; or a band's polygon and its
    // two edges, and the forced part's two.
    points += window.time.size() * QUANTITIES.size() * (window.window.envelopes() ? 6 : 2);
  }
  return points * POINT + REST;
}

}  // namespace

std::string drawGraph(const CircuitState& s, RootKind roots,
                      const std::vector<WindowSamples>& windows, double duration) {
  const GraphLayout layout = layOutGraph(s, roots, windows, duration);
  SvgDocument svg(GRAPH_WIDTH, layout.height, MILLIMETRES_PER_UNIT);
  svg.reserve(mostCharacters(windows));
  const auto clipId = [](std::size_t column, std::size_t panel) {
    return "panel" + std::to_string(column) + "-" + std::to_string(panel);
  };
  std::vector<Column> columns;
  for (const WindowColumn& place : layout.columns) columns.emplace_back(place);
  svg.begin("defs");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      const Panel& p = layout.panels[j];
      svg.begin("clipPath", {{"id", clipId(i, j)}});
      svg.empty("rect", {{"x", svgNumber(c.left)},
                         {"y", svgNumber(p.top)},
                         {"width", svgNumber(c.right - c.left)},
                         {"height", svgNumber(p.bottom - p.top)}});
      svg.end();
    }
  }
  svg.end();
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#FFFFFF"}});
  svg.begin("g", {{"font-family", std::string(FONT)}, {"fill", "#000000"}});
  drawTitle(svg, layout);
  drawLegend(svg, layout);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    if (columns.size() > 1) {
      drawText(svg, (c.left + c.right) / 2, layout.headersY, WINDOW_HEADERS[i], TEXT_SIZE, "middle",
               "bold");
    }
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      drawGrid(svg, c, layout.panels[j], c.values[j]);
    }
    drawEnd(svg, c, layout);
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      const Panel& p = layout.panels[j];
      drawCurves(svg, c, p, c.values[j], c.forcedOmitted[j], clipId(i, j));
      drawFrameAndValueAxis(svg, c, p, c.values[j]);
    }
    drawTimeAxis(svg, c, layout.panels.back().bottom);
  }
  svg.begin("g", {{"fill", "#333333"}});
  for (std::size_t i = 0; i < layout.captionLines.size(); ++i) {
    drawText(svg, GRAPH_MARGIN, layout.captionTop + LINE_SPACING * static_cast<double>(i),
             layout.captionLines[i], TEXT_SIZE);
  }
  svg.end();
  svg.end();
  return svg.finish();
}

}  // namespace toe
