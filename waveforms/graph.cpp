#include "waveforms/graph.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "waveforms/decimal_text.h"
#include "waveforms/double_functions.h"
#include "waveforms/nice_scale.h"
#include "waveforms/svg_document.h"

namespace toe {
namespace {

constexpr double WIDTH = 960, HEIGHT = 756;
constexpr double RIGHT_MARGIN = 24;
constexpr double Y_TITLE_SPACE = 34;  // left of the tick labels, for "i, А" turned upright
constexpr double TICK_LENGTH = 5;
constexpr int VALUE_AXIS_INTERVALS = 8;
// The polylines keep every sample's extremes at this spacing along the time axis.
constexpr double PIXELS_PER_BUCKET = 0.5;

constexpr std::string_view FONT = "DejaVu Sans, Arial, Liberation Sans, sans-serif";
constexpr double TICK_FONT_SIZE = 12;
// An estimate of the advance of one character of the font, as a part of its size: enough to
// keep texts apart, since SVG has no measuring of text.
constexpr double CHARACTER_WIDTH = 0.62;

// Colours from the palette of Okabe and Ito, which stay apart for the common kinds of colour
// blindness; the source's e(t) is black.
struct CurveStyle {
  Quantity quantity;
  std::string_view colour;
  std::string_view legend;
};

constexpr std::array<CurveStyle, 3> CURRENTS = {{
    {Quantity::I1, "#0072B2", "i1 — ток источника (через R1 и C)"},
    {Quantity::I2, "#D55E00", "i2 — ток в R2"},
    {Quantity::I3, "#009E73", "i3 — ток в L"},
}};
constexpr std::array<CurveStyle, 3> VOLTAGES = {{
    {Quantity::E, "#000000", "e — ЭДС источника"},
    {Quantity::Uc, "#CC79A7", "uc — напряжение на C"},
    {Quantity::Ul, "#E69F00", "ul — напряжение на L и R2"},
}};

struct Panel {
  std::span<const CurveStyle> curves;
  std::string_view axisTitle;
  double top, bottom;  // of the plotting area
  NiceScale scale;
};

// The number of characters of a UTF-8 text: the bytes that do not continue a character.
double characterCount(std::string_view text) {
  return static_cast<double>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

double textWidth(std::string_view text, double fontSize) {
  return characterCount(text) * fontSize * CHARACTER_WIDTH;
}

// A number for the reader, with the true minus sign of typography.
std::string labelNumber(double value, int decimals) {
  std::string text = fixedText(value, decimals);
  if (text.starts_with('-')) text.replace(0, 1, "−");
  return text;
}

NiceScale valueScale(const TransientSamples& samples, std::span<const CurveStyle> curves) {
  double low = 0, high = 0;
  for (const CurveStyle& style : curves) {
    const CurveSamples& curve = samples.curves[style.quantity];
    for (const auto* values : {&curve.total, &curve.forced}) {
      const auto [least, most] = std::minmax_element(values->begin(), values->end());
      low = std::min(low, *least);
      high = std::max(high, *most);
    }
  }
  return niceScale(low, high, VALUE_AXIS_INTERVALS);
}

class GraphLayout {
 public:
  GraphLayout(double left, double timeSpanMs, NiceScale timeScale)
      : left_(left), timeSpanMs_(timeSpanMs), timeScale_(timeScale) {}

  double left() const { return left_; }
  double right() const { return WIDTH - RIGHT_MARGIN; }
  double x(double timeMs) const { return left_ + (right() - left_) * timeMs / timeSpanMs_; }
  static double y(const Panel& panel, double value) {
    const NiceScale& s = panel.scale;
    return panel.bottom - (panel.bottom - panel.top) * (value - s.low) / (s.high - s.low);
  }
  const NiceScale& timeScale() const { return timeScale_; }
  double timeSpanMs() const { return timeSpanMs_; }

 private:
  double left_, timeSpanMs_;
  NiceScale timeScale_;
};

// The points of a polyline through the samples, "x,y x,y ...". Where many samples fall into
// one bucket of the time axis, the first, the least, the greatest and the last of them stand
// for them all, in their order: at the picture's resolution the line is the same, and a fast
// oscillation keeps its full swing.
std::string polylinePoints(const GraphLayout& layout, const Panel& panel,
                           const std::vector<double>& timeMs, const std::vector<double>& values) {
  std::string points;
  const auto add = [&](std::size_t k) {
    if (!points.empty()) points += ' ';
    points += svgNumber(layout.x(timeMs[k])) + "," + svgNumber(GraphLayout::y(panel, values[k]));
  };
  std::size_t k = 0;
  while (k < values.size()) {
    const auto bucket = [&](std::size_t j) {
      return wholeAtOrBelow(layout.x(timeMs[j]) / PIXELS_PER_BUCKET);
    };
    std::size_t end = k + 1;
    while (end < values.size() && bucket(end) == bucket(k)) ++end;
    std::size_t least = k, most = k;
    for (std::size_t j = k; j < end; ++j) {
      if (values[j] < values[least]) least = j;
      if (values[j] > values[most]) most = j;
    }
    std::array<std::size_t, 4> kept = {k, std::min(least, most), std::max(least, most), end - 1};
    const auto last = std::unique(kept.begin(), kept.end());
    for (auto it = kept.begin(); it != last; ++it) add(*it);
    k = end;
  }
  return points;
}

void drawText(SvgDocument& svg, double x, double y, std::string_view text, double size,
              std::string_view anchor = "start") {
  svg.element("text",
              {{"x", svgNumber(x)},
               {"y", svgNumber(y)},
               {"font-size", svgNumber(size)},
               {"text-anchor", std::string(anchor)}},
              text);
}

void drawGridAndFrame(SvgDocument& svg, const GraphLayout& layout, const Panel& panel) {
  const double left = layout.left(), right = layout.right();
  svg.begin("g", {{"stroke", "#DDDDDD"}, {"stroke-width", "1"}});
  for (const double t : layout.timeScale().ticks()) {
    if (t > layout.timeSpanMs()) break;
    const double x = layout.x(t);
    svg.empty("line", {{"x1", svgNumber(x)},
                       {"y1", svgNumber(panel.top)},
                       {"x2", svgNumber(x)},
                       {"y2", svgNumber(panel.bottom)}});
  }
  for (const double v : panel.scale.ticks()) {
    const double y = GraphLayout::y(panel, v);
    svg.empty("line", {{"x1", svgNumber(left)},
                       {"y1", svgNumber(y)},
                       {"x2", svgNumber(right)},
                       {"y2", svgNumber(y)}});
  }
  svg.end();
  if (panel.scale.low < 0 && panel.scale.high > 0) {
    const double y = GraphLayout::y(panel, 0);
    svg.empty("line", {{"x1", svgNumber(left)},
                       {"y1", svgNumber(y)},
                       {"x2", svgNumber(right)},
                       {"y2", svgNumber(y)},
                       {"stroke", "#888888"},
                       {"stroke-width", "1"}});
  }
}

void drawFrameAndValueAxis(SvgDocument& svg, const GraphLayout& layout, const Panel& panel) {
  const double left = layout.left();
  svg.empty("rect", {{"x", svgNumber(left)},
                     {"y", svgNumber(panel.top)},
                     {"width", svgNumber(layout.right() - left)},
                     {"height", svgNumber(panel.bottom - panel.top)},
                     {"fill", "none"},
                     {"stroke", "#333333"},
                     {"stroke-width", "1"}});
  svg.begin("g", {{"stroke", "#333333"}, {"stroke-width", "1"}});
  for (const double v : panel.scale.ticks()) {
    const double y = GraphLayout::y(panel, v);
    svg.empty("line", {{"x1", svgNumber(left - TICK_LENGTH)},
                       {"y1", svgNumber(y)},
                       {"x2", svgNumber(left)},
                       {"y2", svgNumber(y)}});
  }
  svg.end();
  for (const double v : panel.scale.ticks()) {
    // A third of the font's size below the tick puts the figures' middle on it.
    drawText(svg, left - TICK_LENGTH - 3, GraphLayout::y(panel, v) + TICK_FONT_SIZE / 3,
             labelNumber(v, panel.scale.decimals), TICK_FONT_SIZE, "end");
  }
  const double middle = (panel.top + panel.bottom) / 2;
  svg.element("text",
              {{"x", svgNumber(18)},
               {"y", svgNumber(middle)},
               {"font-size", "14"},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 18 " + svgNumber(middle) + ")"}},
              panel.axisTitle);
}

void drawCurves(SvgDocument& svg, const GraphLayout& layout, const Panel& panel,
                const TransientSamples& samples, const std::vector<double>& timeMs,
                std::string_view clipId) {
  svg.begin("g", {{"clip-path", "url(#" + std::string(clipId) + ")"},
                  {"fill", "none"},
                  {"stroke-linejoin", "round"}});
  // The forced parts underneath, faint and dashed; the source has none of its own.
  for (const CurveStyle& style : panel.curves) {
    if (style.quantity == Quantity::E) continue;
    svg.empty(
        "polyline",
        {{"points", polylinePoints(layout, panel, timeMs, samples.curves[style.quantity].forced)},
         {"stroke", std::string(style.colour)},
         {"stroke-width", "1.2"},
         {"stroke-opacity", "0.55"},
         {"stroke-dasharray", "6 4"}});
  }
  for (const CurveStyle& style : panel.curves) {
    svg.empty(
        "polyline",
        {{"points", polylinePoints(layout, panel, timeMs, samples.curves[style.quantity].total)},
         {"stroke", std::string(style.colour)},
         {"stroke-width", "1.8"}});
  }
  svg.end();
}

void drawLegend(SvgDocument& svg, const GraphLayout& layout, const Panel& panel) {
  constexpr double FONT_SIZE = 13, SAMPLE_LENGTH = 24, GAP = 8, SPACING = 26;
  const double y = panel.top - 10;
  double x = layout.left();
  for (const CurveStyle& style : panel.curves) {
    svg.empty("line", {{"x1", svgNumber(x)},
                       {"y1", svgNumber(y - 4)},
                       {"x2", svgNumber(x + SAMPLE_LENGTH)},
                       {"y2", svgNumber(y - 4)},
                       {"stroke", std::string(style.colour)},
                       {"stroke-width", "2.5"}});
    x += SAMPLE_LENGTH + GAP;
    drawText(svg, x, y, style.legend, FONT_SIZE);
    x += textWidth(style.legend, FONT_SIZE) + SPACING;
  }
}

void drawTimeAxis(SvgDocument& svg, const GraphLayout& layout, const Panel& lowest) {
  const NiceScale& scale = layout.timeScale();
  svg.begin("g", {{"stroke", "#333333"}, {"stroke-width", "1"}});
  for (const double t : scale.ticks()) {
    if (t > layout.timeSpanMs()) break;
    const double x = layout.x(t);
    svg.empty("line", {{"x1", svgNumber(x)},
                       {"y1", svgNumber(lowest.bottom)},
                       {"x2", svgNumber(x)},
                       {"y2", svgNumber(lowest.bottom + TICK_LENGTH)}});
  }
  svg.end();
  for (const double t : scale.ticks()) {
    if (t > layout.timeSpanMs()) break;
    drawText(svg, layout.x(t), lowest.bottom + 20, labelNumber(t, scale.decimals), TICK_FONT_SIZE,
             "middle");
  }
  drawText(svg, (layout.left() + layout.right()) / 2, lowest.bottom + 40, "t, мс", 14, "middle");
}

// "name = value unit", the value in at most ten digits (a stored value holds about twelve,
// and the typed ones seldom as many), a power of ten raised.
void writeValue(SvgDocument& svg, std::string_view name, const Real48& field,
                std::string_view unit) {
  const DecimalParts parts = shortestParts(field.toDouble(), 10);
  std::string mantissa = parts.mantissa;
  if (mantissa.starts_with('-')) mantissa.replace(0, 1, "−");
  svg.characters(std::string(name) + " = " + mantissa);
  if (parts.exponent != 0) {
    svg.characters("·10");
    std::string power = std::to_string(parts.exponent);
    if (power.starts_with('-')) power.replace(0, 1, "−");
    svg.element("tspan", {{"dy", "-6"}, {"font-size", "10"}}, power);
    // Back onto the line for the unit.
    svg.begin("tspan", {{"dy", "6"}});
    svg.characters(unit);
    svg.end();
    return;
  }
  svg.characters(unit);
}

void drawTitle(SvgDocument& svg, const CircuitState& s) {
  svg.element("text",
              {{"x", svgNumber(WIDTH / 2)},
               {"y", "28"},
               {"font-size", "17"},
               {"font-weight", "bold"},
               {"text-anchor", "middle"}},
              "Переходный процесс после включения источника e(t) = A·sin(314t + B)");
  svg.begin(
      "text",
      {{"x", svgNumber(WIDTH / 2)}, {"y", "50"}, {"font-size", "14"}, {"text-anchor", "middle"}});
  const struct {
    std::string_view name;
    const Real48& field;
    std::string_view unit;
  } values[] = {{"L", s.L, " Гн"},   {"C", s.C, " Ф"}, {"R1", s.R1, " Ом"},
                {"R2", s.R2, " Ом"}, {"A", s.A, " В"}, {"B", s.B, "°"}};
  bool first = true;
  for (const auto& value : values) {
    if (!first) svg.characters(",   ");
    first = false;
    writeValue(svg, value.name, value.field, value.unit);
  }
  svg.end();
}

std::string rootsLine(const CircuitState& s, RootKind roots) {
  const auto number = [](const Real48& field) { return labelNumber(field.toDouble(), 3); };
  if (roots == RootKind::Real) {
    return "Корни характеристического уравнения действительные: P1 = " + number(s.P1) +
           " 1/с, P2 = " + number(s.P2) + " 1/с.";
  }
  return "Корни характеристического уравнения комплексные: P = " + number(s.P1re) + " ± j" +
         number(s.wfree) + " 1/с; b = " + number(s.b) + " 1/с, wfree = " + number(s.wfree) +
         " рад/с.";
}

void drawCaption(SvgDocument& svg, const CircuitState& s, RootKind roots, double top) {
  svg.begin("g", {{"fill", "#333333"}});
  drawText(svg, 12, top,
           "Сплошные линии — полные значения; штриховые того же цвета — их "
           "принуждённые (установившиеся) составляющие.",
           12);
  drawText(svg, 12, top + 18, rootsLine(s, roots), 12);
  svg.end();
}

}  // namespace

std::string drawGraph(const CircuitState& s, RootKind roots, const TransientSamples& samples) {
  std::vector<double> timeMs;
  timeMs.reserve(samples.time.size());
  for (const double t : samples.time) timeMs.push_back(t * 1000);
  const double spanMs = timeMs.back();

  std::array<Panel, 2> panels = {{
      {CURRENTS, "i, А", 92, 352, valueScale(samples, CURRENTS)},
      {VOLTAGES, "u, В", 396, 656, valueScale(samples, VOLTAGES)},
  }};
  // The tick labels decide how far in the plotting area begins.
  double widestLabel = 0;
  for (const Panel& panel : panels) {
    for (const double v : panel.scale.ticks()) {
      widestLabel =
          std::max(widestLabel, textWidth(labelNumber(v, panel.scale.decimals), TICK_FONT_SIZE));
    }
  }
  const GraphLayout layout(Y_TITLE_SPACE + widestLabel + TICK_LENGTH + 6, spanMs,
                           niceScale(0, spanMs, TIME_AXIS_INTERVALS));

  SvgDocument svg(WIDTH, HEIGHT);
  svg.begin("defs");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    svg.begin("clipPath", {{"id", "panel" + std::to_string(i)}});
    svg.empty("rect", {{"x", svgNumber(layout.left())},
                       {"y", svgNumber(panels[i].top)},
                       {"width", svgNumber(layout.right() - layout.left())},
                       {"height", svgNumber(panels[i].bottom - panels[i].top)}});
    svg.end();
  }
  svg.end();
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#FFFFFF"}});
  svg.begin("g", {{"font-family", std::string(FONT)}, {"fill", "#000000"}});
  drawTitle(svg, s);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const Panel& panel = panels[i];
    drawLegend(svg, layout, panel);
    drawGridAndFrame(svg, layout, panel);
    drawCurves(svg, layout, panel, samples, timeMs, "panel" + std::to_string(i));
    drawFrameAndValueAxis(svg, layout, panel);
  }
  drawTimeAxis(svg, layout, panels.back());
  drawCaption(svg, s, roots, 722);
  svg.end();
  return svg.finish();
}

}  // namespace toe
