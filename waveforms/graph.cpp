#include "waveforms/graph.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/decimal_rounding.h"
#include "waveforms/axis_scale.h"
#include "waveforms/decimal_text.h"
#include "waveforms/graph_panels.h"
#include "waveforms/svg_document.h"
#include "waveforms/table_grid.h"

namespace toe {
namespace {

// The picture is about 170 mm wide, the width of a printed page's text: 643 CSS pixels, a whole
// number of them, so that a browser shows it at its own size without rounding it. A user unit
// is about a quarter of a millimetre, and a font of 13 units is 9.2 pt.
constexpr double WIDTH = 680;
constexpr double MILLIMETRES_PER_UNIT = 170.13 / WIDTH;
constexpr double MARGIN = 10;

constexpr std::string_view FONT = "DejaVu Sans, Arial, Liberation Sans, sans-serif";
constexpr double TITLE_SIZE = 15, TEXT_SIZE = 13, LINE_SPACING = 18;
// An estimate of the advance of a character in the widest of the fonts (DejaVu Sans), as a
// part of its size, a figure's and a space's apart: enough to keep texts apart and within the
// picture, since SVG has no measuring of text.
constexpr double CHARACTER_WIDTH = 0.63, FIGURE_WIDTH = 0.64, SPACE_WIDTH = 0.32;
constexpr double TICK_LENGTH = 4;
constexpr double PANEL_GAP = 12;
constexpr double LEAST_PANEL_HEIGHT = 78, MOST_PANEL_HEIGHT = 150, PANELS_HEIGHT = 330;
constexpr std::string_view NO_BREAK_SPACE = "\u00A0";
constexpr std::string_view MINUS = "−";

// Each quantity has a colour (from the palette of Okabe and Ito, which stays apart for the
// common kinds of colour blindness; the source is black) and a dash pattern, so that a print
// in grey tells the curves apart too. The solid curve of a panel is the widest and is drawn
// first, so that a curve equal to it shows on top of it and it still shows at the sides.
struct CurveStyle {
  std::string_view colour;
  std::string_view pale;  // the colour 40% of the way to white, for the forced part
  std::string_view dashes;
  double width;
  std::string_view legend;
};

constexpr std::string_view SOLID = "", DASHED = "7 3.5", DOTTED = "2 2.5";

constexpr CurveStyle styleOf(Quantity q) {
  switch (q) {
    case Quantity::E:
      return {"#000000", "#666666", SOLID, 2.4, "e — ЭДС источника"};
    case Quantity::I1:
      return {"#0072B2", "#66AAD1", SOLID, 2.4, "i1 — ток источника (R1, C)"};
    case Quantity::I2:
      return {"#D55E00", "#E69E66", DASHED, 2, "i2 — ток в R2"};
    case Quantity::I3:
      return {"#009E73", "#66C5AB", DOTTED, 2.2, "i3 — ток в L"};
    case Quantity::Uc:
      return {"#CC79A7", "#E0AFCA", DASHED, 2, "uc — напряжение на C"};
    case Quantity::Ul:
      return {"#E69F00", "#F0C566", DOTTED, 2.2, "ul — напряжение на L и R2"};
  }
  return {};
}

constexpr double FORCED_WIDTH = 1.3, EDGE_WIDTH = 1.2, BAND_OPACITY = 0.16;

double textWidth(std::string_view text, double size) {
  // The characters of UTF-8 are the bytes that do not continue one.
  const auto count = [&](auto which) {
    return static_cast<double>(std::count_if(text.begin(), text.end(), which));
  };
  const double spaces = count([](char c) { return c == ' '; });
  const double figures = count([](char c) { return c >= '0' && c <= '9'; });
  const double characters = count([](char c) { return (c & 0xC0) != 0x80; });
  return ((characters - spaces - figures) * CHARACTER_WIDTH + figures * FIGURE_WIDTH +
          spaces * SPACE_WIDTH) *
         size;
}

// The words of `text` in lines of at most `width`.
std::vector<std::string> wrapped(std::string_view text, double width, double size) {
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    const std::string longer =
        lines.back().empty() ? std::string(word) : lines.back() + " " + std::string(word);
    if (!lines.back().empty() && textWidth(longer, size) > width) {
      lines.emplace_back(word);
    } else {
      lines.back() = longer;
    }
    at = end + 1;
  }
  return lines;
}

// A power of ten as raised digits: "10⁻⁵", which every program draws on the line.
std::string powerOfTenText(int exponent) {
  constexpr std::array<std::string_view, 10> RAISED = {"⁰", "¹", "²", "³", "⁴",
                                                       "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = "·10";
  if (exponent < 0) text += "⁻";
  const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  for (const char d : digits) text += RAISED[static_cast<std::size_t>(d - '0')];
  return text;
}

// A typed value in at most ten digits (a stored value holds about twelve, and the typed ones
// seldom as many).
std::string typedValueText(double x) {
  const DecimalParts parts = shortestParts(x, 10);
  std::string text = withTrueMinus(parts.mantissa);
  if (parts.exponent != 0) text += powerOfTenText(parts.exponent);
  return text;
}

// A computed value in `digits` significant digits, zeros kept: plain from 0.01 up to below
// 10^5, with a power of ten beyond.
std::string significantText(double x, int digits) {
  const ExactlyRounded r = exactlyRoundedDigits(x, digits);
  if (r.isZero()) return "0";
  if (r.exponent >= -2 && r.exponent < 5) {
    return withTrueMinus(fixedText(x, std::max(0, digits - 1 - r.exponent)));
  }
  std::string text = r.negative ? std::string(MINUS) : "";
  text += r.digits.substr(0, 1) + "," + r.digits.substr(1);
  return text + powerOfTenText(r.exponent);
}

// One window's column of panels, and where its pieces go.
struct Column {
  const WindowSamples* samples;
  double left, right;                    // of the plotting area
  std::vector<SvgNumberText> abscissas;  // of the samples, the same for every curve
  double labelsRight, axisTitleX;
  AxisScale time;
  std::vector<AxisScale> values;  // one to a panel
};

struct Panel {
  std::vector<Quantity> quantities;
  double top, bottom;
};

struct Layout {
  double height = 0;
  double titleValuesY = 0;
  std::vector<std::string> valueLines;
  double legendTop = 0;
  std::vector<std::vector<Quantity>> legendLines;
  double headersY = 0;
  std::vector<Panel> panels;
  std::vector<Column> columns;
  double captionTop = 0;
  std::vector<std::string> captionLines;
};

AxisScale panelAxis(const WindowSamples& window, const std::vector<Quantity>& quantities,
                    double height) {
  double least = 0, most = 0;
  bool first = true;
  for (const Quantity q : quantities) {
    for (const Trace* trace : {&window.curves[q].total, &window.curves[q].forced}) {
      if (q == Quantity::E && trace == &window.curves[q].forced) continue;
      const auto [low, high] = std::minmax_element(trace->low.begin(), trace->low.end());
      const auto [low2, high2] = std::minmax_element(trace->high.begin(), trace->high.end());
      const double a = std::min(*low, *low2), b = std::max(*high, *high2);
      least = first ? a : std::min(least, a);
      most = first ? b : std::max(most, b);
      first = false;
    }
  }
  return valueAxis(least, most, std::max(3, static_cast<int>(height / 26)));
}

double x(const Column& c, double t) { return c.left + (c.right - c.left) * t / c.samples->span; }

double y(const Panel& p, const AxisScale& a, double value) {
  return p.bottom - (p.bottom - p.top) * (value - a.low) / (a.high - a.low);
}

std::string axisTitle(const std::vector<Quantity>& quantities, const AxisScale& axis) {
  const Quantity q = quantities.front();
  const std::string name =
      quantities.size() > 1 ? (isCurrent(q) ? "i" : "u") : std::string(nameOf(q));
  return name + ", " + axis.unit(unitOf(q));
}

std::vector<std::string> valueLines(const CircuitState& s) {
  const struct {
    std::string_view name;
    const Real48& field;
    std::string_view unit;
  } values[] = {{"L", s.L, "Гн"},   {"C", s.C, "Ф"}, {"R1", s.R1, "Ом"},
                {"R2", s.R2, "Ом"}, {"A", s.A, "В"}, {"B", s.B, ""}};
  std::vector<std::string> texts;
  for (const auto& value : values) {
    std::string text = std::string(value.name) + " = " + typedValueText(value.field.toDouble());
    text += value.unit.empty() ? "°" : std::string(NO_BREAK_SPACE) + std::string(value.unit);
    texts.push_back(text);
  }
  const auto joined = [&](std::size_t from, std::size_t to) {
    std::string line;
    for (std::size_t i = from; i < to; ++i) line += (i > from ? ", " : "") + texts[i];
    return line;
  };
  const std::string one = joined(0, texts.size());
  if (textWidth(one, TEXT_SIZE) <= WIDTH - 2 * MARGIN) return {one};
  return {joined(0, 3) + ",", joined(3, texts.size())};
}

// "P1 = −0,10001 1/с": a name, its value and its unit, kept on one line.
std::string valueWithUnit(std::string_view name, double value, std::string_view unit) {
  return std::string(name) + std::string(NO_BREAK_SPACE) + "=" + std::string(NO_BREAK_SPACE) +
         significantText(value, 5) + std::string(NO_BREAK_SPACE) + std::string(unit);
}

std::string rootsLine(const CircuitState& s, RootKind roots) {
  const auto value = [](const Real48& field) { return field.toDouble(); };
  if (roots == RootKind::Real) {
    return "Корни характеристического уравнения действительные: " +
           valueWithUnit("P1", value(s.P1), "1/с") + ", " +
           valueWithUnit("P2", value(s.P2), "1/с") + ".";
  }
  return "Корни характеристического уравнения комплексные: P" + std::string(NO_BREAK_SPACE) + "=" +
         std::string(NO_BREAK_SPACE) + significantText(value(s.P1re), 5) + " ± j" +
         significantText(value(s.wfree), 5) + std::string(NO_BREAK_SPACE) + "1/с; " +
         valueWithUnit("b", value(s.b), "1/с") + ", " +
         valueWithUnit("wfree", value(s.wfree), "1/с") + ".";
}

std::vector<std::string> captionLines(const CircuitState& s, RootKind roots,
                                      const std::vector<WindowSamples>& windows, bool settles) {
  std::string text =
      "Толстые линии (сплошные, штриховые, пунктирные) — полные значения; тонкие бледные того "
      "же цвета и узора — их принуждённые составляющие.";
  if (std::any_of(windows.begin(), windows.end(),
                  [](const WindowSamples& window) { return window.window.envelopes(); })) {
    text +=
        " Колебания, слишком частые для ширины рисунка, показаны закрашенной полосой между их "
        "наименьшим и наибольшим значениями.";
  }
  if (!settles) {
    // The words name the table's limits, which they must follow.
    static_assert(LONGEST_SPAN == 50 && MOST_ROWS == 100'001);
    text +=
        " Свободная составляющая затухает дольше показанного: время ограничено 50 с и "
        "100 001 строкой таблицы.";
  }
  std::vector<std::string> lines = wrapped(text, WIDTH - 2 * MARGIN, TEXT_SIZE);
  for (std::string& line : wrapped(rootsLine(s, roots), WIDTH - 2 * MARGIN, TEXT_SIZE)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

Layout layOut(const CircuitState& s, RootKind roots, const std::vector<WindowSamples>& windows,
              bool settles) {
  Layout layout;
  layout.titleValuesY = 42;
  layout.valueLines = valueLines(s);
  double bottom =
      layout.titleValuesY + LINE_SPACING * static_cast<double>(layout.valueLines.size() - 1);

  layout.legendTop = bottom + 22;
  layout.legendLines = {{Quantity::I1, Quantity::I2, Quantity::I3},
                        {Quantity::E, Quantity::Uc, Quantity::Ul}};
  bottom = layout.legendTop + LINE_SPACING * static_cast<double>(layout.legendLines.size() - 1);
  if (windows.size() > 1) {
    layout.headersY = bottom + 26;
    bottom = layout.headersY;
  }

  const std::vector<std::vector<Quantity>> panels = panelQuantities(windows);
  const double height = std::clamp(PANELS_HEIGHT / static_cast<double>(panels.size()),
                                   LEAST_PANEL_HEIGHT, MOST_PANEL_HEIGHT);
  double top = bottom + 16;
  for (const auto& quantities : panels) {
    layout.panels.push_back({quantities, top, top + height});
    top += height + PANEL_GAP;
  }
  const double panelsBottom = layout.panels.back().bottom;

  const double columnWidth = (WIDTH - 2 * MARGIN) / static_cast<double>(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Column column;
    column.samples = &windows[i];
    double widest = 0;
    for (const Panel& panel : layout.panels) {
      column.values.push_back(panelAxis(windows[i], panel.quantities, height));
      for (const double tick : column.values.back().ticks()) {
        widest = std::max(widest, textWidth(column.values.back().label(tick), TEXT_SIZE));
      }
    }
    const double columnLeft = MARGIN + columnWidth * static_cast<double>(i);
    column.axisTitleX = columnLeft + 8;
    column.labelsRight = columnLeft + 20 + widest;
    column.left = column.labelsRight + TICK_LENGTH + 3;
    column.right = columnLeft + columnWidth - (i + 1 < windows.size() ? 16 : 6);
    column.abscissas.reserve(windows[i].time.size());
    for (const double t : windows[i].time) column.abscissas.emplace_back(x(column, t));
    column.time =
        timeAxis(windows[i].window.span, column.right - column.left, TEXT_SIZE * FIGURE_WIDTH, 14,
                 static_cast<int>((column.right - column.left) / 60));
    layout.columns.push_back(std::move(column));
  }

  layout.captionTop = panelsBottom + 62;
  layout.captionLines = captionLines(s, roots, windows, settles);
  layout.height =
      layout.captionTop + LINE_SPACING * static_cast<double>(layout.captionLines.size() - 1) + 12;
  return layout;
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

void drawTitle(SvgDocument& svg, const Layout& layout) {
  drawText(svg, WIDTH / 2, 22, "Переходный процесс после включения e(t) = A·sin(314t + B)",
           TITLE_SIZE, "middle", "bold");
  for (std::size_t i = 0; i < layout.valueLines.size(); ++i) {
    drawText(svg, WIDTH / 2, layout.titleValuesY + LINE_SPACING * static_cast<double>(i),
             layout.valueLines[i], TEXT_SIZE, "middle");
  }
}

void drawLegend(SvgDocument& svg, const Layout& layout) {
  constexpr double SAMPLE_LENGTH = 30, GAP = 6, SPACING = 22;
  for (std::size_t line = 0; line < layout.legendLines.size(); ++line) {
    const auto& entries = layout.legendLines[line];
    double width = 0;
    for (const Quantity q : entries) {
      width += SAMPLE_LENGTH + GAP + textWidth(styleOf(q).legend, TEXT_SIZE) + SPACING;
    }
    double at = (WIDTH - (width - SPACING)) / 2;
    const double baseline = layout.legendTop + LINE_SPACING * static_cast<double>(line);
    for (const Quantity q : entries) {
      const CurveStyle style = styleOf(q);
      const double middle = baseline - TEXT_SIZE * 0.35;
      strokedLine(
          svg,
          [&](SvgPoints& points) {
            points.add(at, middle);
            points.add(at + SAMPLE_LENGTH, middle);
          },
          style.colour, style.width, style.dashes);
      at += SAMPLE_LENGTH + GAP;
      drawText(svg, at, baseline, style.legend, TEXT_SIZE);
      at += textWidth(style.legend, TEXT_SIZE) + SPACING;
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
                std::string_view clipId) {
  svg.begin("g", {{"clip-path", "url(#" + std::string(clipId) + ")"},
                  {"fill", "none"},
                  {"stroke-linejoin", "round"}});
  const bool envelopes = c.samples->window.envelopes();
  // The forced parts underneath; the source is all forced.
  for (const Quantity q : p.quantities) {
    if (q == Quantity::E) continue;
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
                      const std::vector<WindowSamples>& windows, bool settles) {
  const Layout layout = layOut(s, roots, windows, settles);
  SvgDocument svg(WIDTH, layout.height, MILLIMETRES_PER_UNIT);
  svg.reserve(mostCharacters(windows));
  const auto clipId = [](std::size_t column, std::size_t panel) {
    return "panel" + std::to_string(column) + "-" + std::to_string(panel);
  };
  svg.begin("defs");
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const Column& c = layout.columns[i];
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
  const std::array<std::string_view, 2> headers = {"Начало процесса", "Весь процесс"};
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const Column& c = layout.columns[i];
    if (layout.columns.size() > 1) {
      drawText(svg, (c.left + c.right) / 2, layout.headersY, headers[i], TEXT_SIZE, "middle",
               "bold");
    }
    for (std::size_t j = 0; j < layout.panels.size(); ++j) {
      const Panel& p = layout.panels[j];
      drawGrid(svg, c, p, c.values[j]);
      drawCurves(svg, c, p, c.values[j], clipId(i, j));
      drawFrameAndValueAxis(svg, c, p, c.values[j]);
    }
    drawTimeAxis(svg, c, layout.panels.back().bottom);
  }
  svg.begin("g", {{"fill", "#333333"}});
  for (std::size_t i = 0; i < layout.captionLines.size(); ++i) {
    drawText(svg, MARGIN, layout.captionTop + LINE_SPACING * static_cast<double>(i),
             layout.captionLines[i], TEXT_SIZE);
  }
  svg.end();
  svg.end();
  return svg.finish();
}

}  // namespace toe
