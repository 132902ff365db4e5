#include "waveforms/detail/graph_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "numbers/decimal_rounding.h"
#include "numbers/double_functions.h"
#include "waveforms/detail/decimal_text.h"
#include "waveforms/detail/graph_panels.h"
#include "waveforms/detail/peaks.h"
#include "waveforms/table_grid.h"
#include "waveforms/text_pieces.h"
#include "waveforms/time_scales.h"

namespace toe {
namespace {

// An estimate of the advance of a character in the widest of the fonts (DejaVu Sans), as a
// part of its size, a figure's and a space's apart.
constexpr double CHARACTER_WIDTH = 0.63, FIGURE_WIDTH = 0.64, SPACE_WIDTH = 0.32;
constexpr double PANEL_GAP = 12;
constexpr double LEAST_PANEL_HEIGHT = 78, MOST_PANEL_HEIGHT = 150, PANELS_HEIGHT = 330;
constexpr std::string_view NO_BREAK_SPACE = "\u00A0";
constexpr std::string_view MINUS = "−";
constexpr std::string_view EQUALS = "\u00A0=\u00A0";  // kept on the line of its name

// A spike at the start of the whole course is cut when the rest of its panel, from where the
// start's window ends, takes less than this part of the panel's height; the cut ends where the
// panel's range is within this factor of the rest's; it takes at most this part of the window.
constexpr double FLATTENED = 0.05, TAIL = 1.05;
constexpr std::size_t MOST_CUT_PART = 5;

struct Range {
  double low, high;

  double height() const { return high - low; }
  void include(const Range& other) {
    low = std::min(low, other.low);
    high = std::max(high, other.high);
  }
};

std::string_view wordsOf(Quantity q) {
  switch (q) {
    case Quantity::E:
      return "ЭДС источника";
    case Quantity::I1:
      return "ток источника (R1, C)";
    case Quantity::I2:
      return "ток в R2";
    case Quantity::I3:
      return "ток в L";
    case Quantity::Uc:
      return "напряжение на C";
    case Quantity::Ul:
      return "напряжение на L и R2";
  }
  return {};
}

// The words of `text` in lines of at most `width`.
std::vector<std::string> wrapped(std::string_view text, double width, double size) {
  std::vector<std::string> lines(1);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    const std::string longer =
        lines.back().empty() ? std::string(word) : joined({lines.back(), " ", word});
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
  return joined({text, std::string_view(r.digits).substr(0, 1), ",",
                 std::string_view(r.digits).substr(1), powerOfTenText(r.exponent)});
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
    std::string text = joined({value.name, " = ", typedValueText(value.field.toDouble()),
                               value.unit.empty() ? "°" : NO_BREAK_SPACE, value.unit});
    texts.push_back(text);
  }
  const auto joined = [&](std::size_t from, std::size_t to) {
    std::string line;
    for (std::size_t i = from; i < to; ++i) {
      if (i > from) line += ", ";
      line += texts[i];
    }
    return line;
  };
  const std::string one = joined(0, texts.size());
  if (textWidth(one, TEXT_SIZE) <= GRAPH_WIDTH - 2 * GRAPH_MARGIN) return {one};
  return {joined(0, 3) + ",", joined(3, texts.size())};
}

// "P1 = −0,10001 1/с": a name, its value and its unit, kept on one line.
std::string valueWithUnit(std::string_view name, std::string_view value, std::string_view unit) {
  return joined({name, NO_BREAK_SPACE, "=", NO_BREAK_SPACE, value, NO_BREAK_SPACE, unit});
}

std::string valueWithUnit(std::string_view name, double value, std::string_view unit) {
  return valueWithUnit(name, significantText(value, 5), unit);
}

// "τ1 = 1/|P1| = 9,9970 с": the time constant of a root, none for a root of zero.
std::string timeConstantText(std::string_view index, double root) {
  const std::string_view equals = EQUALS;
  return joined({"τ", index, equals, "1/|P", index, "|", equals,
                 root == 0 ? "∞" : timeText(1 / std::fabs(root), 5)});
}

// The free period, as a period of oscillations when at least one of them fits in the
// transient; beyond, near critical damping, the free part barely turns before it has died out
// and is aperiodic to the eye.
std::string freePeriodText(double wfree, double duration) {
  const double period = 2 * std::numbers::pi / std::fabs(wfree);
  const std::string text = joined({"2π/wfree", EQUALS, timeText(period, 5)});
  if (period <= duration) return joined({", период свободных колебаний ", text});
  return joined({"; ", text,
                 " — больше длительности процесса: свободная составляющая затухает, не успев "
                 "совершить и одного колебания (почти апериодически)"});
}

std::string rootsLine(const CircuitState& s, RootKind roots, double duration) {
  const auto value = [](const Real48& field) { return field.toDouble(); };
  if (roots == RootKind::Real) {
    return joined({"Корни характеристического уравнения действительные: ",
                   valueWithUnit("P1", value(s.P1), "1/с"), ", ",
                   valueWithUnit("P2", value(s.P2), "1/с"), "; постоянные времени ",
                   timeConstantText("1", value(s.P1)), ", ", timeConstantText("2", value(s.P2)),
                   "."});
  }
  const double b = value(s.b), wfree = value(s.wfree);
  return joined({"Корни характеристического уравнения комплексные: P", EQUALS,
                 significantText(value(s.P1re), 5), " ± j", significantText(wfree, 5),
                 NO_BREAK_SPACE, "1/с; ", valueWithUnit("b", b, "1/с"), ", ",
                 valueWithUnit("wfree", wfree, "1/с"), b != 0 ? "; 1/b" : "", b != 0 ? EQUALS : "",
                 b != 0 ? timeText(1 / std::fabs(b), 5) : "",
                 wfree != 0 ? freePeriodText(wfree, duration) : "", "."});
}

// Each column's least and greatest value over the panel's curves, and their forced parts
// when asked (the source is all forced, its curve is its own).
std::vector<Range> columnRanges(const WindowSamples& w, const std::vector<Quantity>& quantities,
                                bool withForced) {
  std::vector<Range> columns;
  for (std::size_t k = 0; k < w.time.size(); ++k) {
    Range range{INFINITY, -INFINITY};
    for (const Quantity q : quantities) {
      const CurveTraces& curve = w.curves[q];
      range.include({curve.total.low[k], curve.total.high[k]});
      if (withForced && q != Quantity::E)
        range.include({curve.forced.low[k], curve.forced.high[k]});
    }
    columns.push_back(range);
  }
  return columns;
}

// The first column from which the whole course's panel is scaled: past a short spike at its
// start, over the `startColumns` that the start's window shows whole, which leaves the rest
// under FLATTENED of the height, as far as the range has come within TAIL of the rest's;
// 0 when there is no such spike.
std::size_t afterSpike(const std::vector<Range>& columns, std::size_t startColumns) {
  const std::size_t n = columns.size();
  if (startColumns == 0 || startColumns * MOST_CUT_PART > n) return 0;
  std::vector<Range> rest(n);  // from each column on
  rest[n - 1] = columns[n - 1];
  for (std::size_t k = n - 1; k-- > 0;) {
    rest[k] = rest[k + 1];
    rest[k].include(columns[k]);
  }
  if (!(rest[startColumns].height() < FLATTENED * rest[0].height())) return 0;
  for (std::size_t k = 1; k < startColumns; ++k) {
    if (rest[k].height() <= TAIL * rest[startColumns].height()) return k;
  }
  return startColumns;
}

struct PanelScale {
  AxisScale axis;
  std::size_t from;
  std::vector<CutSpike> cut;
};

// About a label to every 26 units of a panel's height; where the values need them, as many as
// keep the labels' figures (about 9.5 units high) apart.
int valueIntervals(double height) { return std::max(3, static_cast<int>(height / 26)); }
double mostValueIntervals(double height) { return height / 15; }

// A panel's scale in a window: from its curves as drawn; the forced parts too, but in the
// start's window, whose curves they must not shrink. In the whole course beside a start, a
// spike at its start may be cut.
PanelScale panelScale(const std::vector<WindowSamples>& windows, std::size_t window,
                      const std::vector<Quantity>& quantities, double height) {
  const WindowSamples& w = windows[window];
  const bool start = windows.size() > 1 && window == 0;
  const std::vector<Range> columns = columnRanges(w, quantities, !start);
  std::size_t from = 0;
  if (windows.size() > 1 && !start) from = afterSpike(columns, firstAfterStart(windows));
  Range range{INFINITY, -INFINITY};
  for (std::size_t k = from; k < columns.size(); ++k) range.include(columns[k]);
  PanelScale scale{
      valueAxis(range.low, range.high, valueIntervals(height), mostValueIntervals(height)),
      from,
      {}};
  if (from == 0) return scale;
  for (const Quantity q : quantities) {
    Range cut{INFINITY, -INFINITY};
    for (std::size_t k = 0; k < from; ++k) {
      cut.include({w.curves[q].total.low[k], w.curves[q].total.high[k]});
    }
    // Only what goes beyond the frame is cut; a tail within the headroom is drawn.
    const double above = cut.high - scale.axis.high, below = scale.axis.low - cut.low;
    if (above > 0 || below > 0) scale.cut.push_back({q, above >= below ? cut.high : cut.low});
  }
  return scale;
}

// A curve that lies on an earlier one of its panel throughout a window: its own values, or, in
// a window of bands, only its band, which two curves in opposite phases sweep alike.
struct LyingOn {
  Quantity on;
  bool bandOnly = false;

  bool operator==(const LyingOn&) const = default;
};

// The curves of a panel whose forced part goes beyond `axis` by more than FORCED_FAR_BEYOND
// times its range, with the extreme of each.
std::vector<CutSpike> forcedFarBeyond(const WindowSamples& w,
                                      const std::vector<Quantity>& quantities,
                                      const AxisScale& axis) {
  std::vector<CutSpike> far;
  const double range = axis.high - axis.low;
  for (const Quantity q : quantities) {
    if (q == Quantity::E) continue;
    const Trace& forced = w.curves[q].forced;
    const double high = *std::max_element(forced.high.begin(), forced.high.end());
    const double low = *std::min_element(forced.low.begin(), forced.low.end());
    const double above = high - axis.high, below = axis.low - low;
    if (std::max(above, below) > FORCED_FAR_BEYOND * range) {
      far.push_back({q, above >= below ? high : low});
    }
  }
  return far;
}

// Whether `q` lies on `on` at every point of the window as the panel draws them: within
// COINCIDENT_UNITS, where their strokes overlap and a print in grey shows one line; a band's
// edges, and the curve itself at each column's middle.
std::optional<LyingOn> liesOn(const WindowSamples& w, Quantity q, Quantity on,
                              const AxisScale& axis, double height) {
  const double apart = COINCIDENT_UNITS * (axis.high - axis.low) / height;
  const auto drawn = [&](double v) { return std::clamp(v, axis.low, axis.high); };
  const auto close = [&](const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (!(std::fabs(drawn(a[k]) - drawn(b[k])) <= apart)) return false;
    }
    return true;
  };
  const CurveTraces& a = w.curves[q];
  const CurveTraces& b = w.curves[on];
  if (!close(a.total.low, b.total.low) || !close(a.total.high, b.total.high)) return std::nullopt;
  return LyingOn{on, !close(a.middle, b.middle)};
}

// " совпадает с i1", or " полоса совпадает с полосой i1".
std::string lyingOnText(Quantity q, const LyingOn& lying) {
  if (lying.bandOnly) {
    return joined({" полоса ", nameOf(q), " совпадает с полосой ", nameOf(lying.on)});
  }
  return joined({" совпадает с ", nameOf(lying.on)});
}

// The legend's words of q, with the curve it lies on: in every window, or window by window.
std::string legendText(Quantity q, const std::vector<std::optional<LyingOn>>& lyingIn) {
  const std::string text = joined({nameOf(q), " — ", wordsOf(q)});
  const bool everywhere =
      !lyingIn.empty() && lyingIn.front() &&
      std::all_of(lyingIn.begin(), lyingIn.end(), [&](const auto& l) { return l == lyingIn[0]; });
  if (everywhere) {
    std::string note = lyingOnText(q, *lyingIn.front());
    note.erase(0, 1);
    return joined({text, " (", note, ")"});
  }
  std::string notes;
  for (std::size_t i = 0; i < lyingIn.size(); ++i) {
    if (!lyingIn[i]) continue;
    notes += joined({notes.empty() ? "" : "; ", "в окне «", WINDOW_HEADERS[i], "»",
                     lyingOnText(q, *lyingIn[i])});
  }
  return notes.empty() ? text : joined({text, " (", notes, ")"});
}

double entryWidth(const LegendEntry& entry) {
  return LEGEND_SAMPLE + LEGEND_GAP + textWidth(entry.text, TEXT_SIZE);
}

// The entries of each kind on lines of their own, as many as their width takes.
std::vector<std::vector<LegendEntry>> legendLines(const PerQuantity<std::string>& texts) {
  std::vector<std::vector<LegendEntry>> lines;
  for (const auto& kind : {std::array{Quantity::I1, Quantity::I2, Quantity::I3},
                           std::array{Quantity::E, Quantity::Uc, Quantity::Ul}}) {
    lines.emplace_back();
    double width = 0;
    for (const Quantity q : kind) {
      const LegendEntry entry{q, texts[q]};
      const double more = (lines.back().empty() ? 0 : LEGEND_SPACING) + entryWidth(entry);
      if (!lines.back().empty() && width + more > GRAPH_WIDTH - 2 * GRAPH_MARGIN) {
        lines.emplace_back();
        width = entryWidth(entry);
      } else {
        width += more;
      }
      lines.back().push_back(entry);
    }
  }
  return lines;
}

// The forced parts left out of the start's window, with their extremes.
std::string omittedSentence(const std::vector<CutSpike>& omitted) {
  std::string named;
  for (std::size_t i = 0; i < omitted.size(); ++i) {
    if (i > 0) named += i + 1 == omitted.size() ? " и " : ", ";
    const Quantity q = omitted[i].quantity;
    named += joined({nameOf(q), " (до ", prefixedText(omitted[i].peak, 3, unitOf(q)), ")"});
  }
  const bool one = omitted.size() == 1;
  return joined({" В окне «", WINDOW_HEADERS[0], "» ",
                 one ? "принуждённая составляющая " : "принуждённые составляющие ", named,
                 one ? " не показана" : " не показаны", ": ", one ? "она" : "они",
                 " далеко за шкалой, заданной полными значениями."});
}

std::string spikeSentence(const std::vector<CutSpike>& spikes) {
  std::string named;
  for (std::size_t i = 0; i < spikes.size(); ++i) {
    if (i > 0) named += i + 1 == spikes.size() ? " и " : ", ";
    const Quantity q = spikes[i].quantity;
    named += joined({nameOf(q), " до ", prefixedText(spikes[i].peak, 3, unitOf(q))});
  }
  const bool one = spikes.size() == 1;
  return joined({" В окне «", WINDOW_HEADERS[1], "» ",
                 one ? "начальный всплеск " : "начальные всплески ", named,
                 one ? " срезан" : " срезаны", ", чтобы был виден остальной процесс; целиком ",
                 one ? "он показан" : "они показаны", " в окне «", WINDOW_HEADERS[0], "»."});
}

// A window's span, at most 50 s, as its axis ends: "50 с", "1,2 мс".
std::string spanText(double span) {
  std::string text = prefixedText(span, 3, "с");
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  const std::size_t unit = text.find("\u00A0");
  std::size_t end = unit;
  while (text[end - 1] == '0') --end;
  if (end - 1 == comma) --end;
  return text.erase(end, unit - end);
}

// How long the transient lasts, and whether the whole course shows it to its end.
std::string durationSentence(double duration, double span) {
  // The words name the table's limits, which they must follow.
  static_assert(LONGEST_SPAN == 50 && MOST_ROWS == 100'001);
  const std::string shown = joined({"показаны первые ", spanText(span),
                                    " (время ограничено 50\u00A0с и 100\u00A0001 строкой "
                                    "таблицы)."});
  if (duration == NEVER) return joined({" Свободная составляющая не затухает; ", shown});
  if (!(duration > 0)) return {};
  const std::string lasts =
      joined({" Переходный процесс длится ", timeText(duration, 3),
              ": за это время свободные составляющие падают ниже 1 % своих наибольших значений; "});
  if (duration > span) return joined({lasts, shown});
  return joined({lasts, "его конец отмечен вертикальной штриховой линией."});
}

// Each quantity's greatest magnitude over the whole course as drawn, and when; or its forced
// amplitude, where the transient brings no more.
std::string peaksLine(const PerQuantity<TimeFunction>& functions, double span, bool whole) {
  std::string peaks;
  std::vector<std::string> steady;
  for (const Quantity q : QUANTITIES) {
    if (q == Quantity::E) continue;
    const std::optional<Peak> found = peakOf(functions[q], span);
    if (!found) return {};
    const Peak& peak = *found;
    if (!(peak.value != 0)) continue;
    if (peak.steady) {
      steady.push_back(joined(
          {nameOf(q), EQUALS, prefixedText(std::fabs(functions[q].forced.Xm), 3, unitOf(q))}));
    } else {
      peaks += joined({peaks.empty() ? "" : ", ", nameOf(q), EQUALS,
                       prefixedText(peak.value, 3, unitOf(q)), " при t", EQUALS,
                       peak.t == 0 ? "0" : timeText(peak.t, 3)});
    }
  }
  std::string steadyText;
  for (std::size_t i = 0; i < steady.size(); ++i) {
    steadyText += joined({i == 0 ? "" : i + 1 == steady.size() ? " и " : ", ", steady[i]});
  }
  const std::string_view lead = whole ? "Наибольшие по модулю значения за весь процесс"
                                      : "Наибольшие по модулю значения за показанное время";
  if (peaks.empty() && steady.empty()) return {};
  if (peaks.empty()) {
    return joined({lead, " — на уровне амплитуд установившегося режима: ", steadyText, "."});
  }
  if (steady.empty()) return joined({lead, ": ", peaks, "."});
  return joined({lead, ": ", peaks, "; ", steadyText, " — на уровне ",
                 steady.size() == 1 ? "амплитуды" : "амплитуд", " установившегося режима."});
}

std::vector<std::string> captionLines(const CircuitState& s, RootKind roots,
                                      const std::vector<WindowSamples>& windows,
                                      const std::vector<CutSpike>& spikes,
                                      const std::vector<CutSpike>& omitted, double duration) {
  std::string text =
      "Толстые линии (сплошные, штриховые, пунктирные) — полные значения; тонкие бледные того "
      "же цвета и узора — их принуждённые составляющие.";
  if (std::any_of(windows.begin(), windows.end(),
                  [](const WindowSamples& window) { return window.window.envelopes(); })) {
    text +=
        " Колебания, слишком частые для ширины рисунка, показаны закрашенной полосой между их "
        "наименьшим и наибольшим значениями за период вокруг каждого момента.";
  }
  if (!spikes.empty()) text += spikeSentence(spikes);
  if (!omitted.empty()) text += omittedSentence(omitted);
  text += durationSentence(duration, windows.back().span);
  std::vector<std::string> lines = wrapped(text, GRAPH_WIDTH - 2 * GRAPH_MARGIN, TEXT_SIZE);
  for (std::string& line :
       wrapped(rootsLine(s, roots, duration), GRAPH_WIDTH - 2 * GRAPH_MARGIN, TEXT_SIZE)) {
    lines.push_back(std::move(line));
  }
  const double span = windows.back().span;
  const std::string peaks = peaksLine(transientFunctions(s, roots), span, duration <= span);
  if (!peaks.empty()) {
    for (std::string& line : wrapped(peaks, GRAPH_WIDTH - 2 * GRAPH_MARGIN, TEXT_SIZE)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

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

GraphLayout layOutGraph(const CircuitState& s, RootKind roots,
                        const std::vector<WindowSamples>& windows, double duration) {
  GraphLayout layout;
  layout.valueLines = valueLines(s);

  const std::vector<std::vector<Quantity>> panels = panelQuantities(windows);
  const double height = std::clamp(PANELS_HEIGHT / static_cast<double>(panels.size()),
                                   LEAST_PANEL_HEIGHT, MOST_PANEL_HEIGHT);
  std::vector<CutSpike> spikes, omitted;
  PerQuantity<std::vector<std::optional<LyingOn>>> lyingIn;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    WindowColumn column;
    column.samples = &windows[i];
    for (const auto& quantities : panels) {
      PanelScale scale = panelScale(windows, i, quantities, height);
      for (std::size_t a = 0; a < quantities.size(); ++a) {
        const Quantity q = quantities[a];
        std::optional<LyingOn> on;
        for (std::size_t b = 0; b < a && !on; ++b) {
          on = liesOn(windows[i], q, quantities[b], scale.axis, height);
        }
        lyingIn[q].push_back(on);
      }
      spikes.insert(spikes.end(), scale.cut.begin(), scale.cut.end());
      std::vector<Quantity> omittedHere;
      if (windows.size() > 1 && i == 0) {
        for (const CutSpike& far : forcedFarBeyond(windows[i], quantities, scale.axis)) {
          omitted.push_back(far);
          omittedHere.push_back(far.quantity);
        }
      }
      column.forcedOmitted.push_back(std::move(omittedHere));
      column.values.push_back(scale.axis);
      column.firstScaled.push_back(scale.from);
      column.cut.push_back(std::move(scale.cut));
    }
    layout.columns.push_back(std::move(column));
  }
  PerQuantity<std::string> legend;
  for (const Quantity q : QUANTITIES) legend[q] = legendText(q, lyingIn[q]);
  layout.legendLines = legendLines(legend);

  layout.titleValuesY = 42;
  double bottom =
      layout.titleValuesY + LINE_SPACING * static_cast<double>(layout.valueLines.size() - 1);
  layout.legendTop = bottom + 22;
  bottom = layout.legendTop + LINE_SPACING * static_cast<double>(layout.legendLines.size() - 1);
  if (windows.size() > 1) {
    layout.headersY = bottom + 26;
    bottom = layout.headersY;
  }
  double top = bottom + 16;
  for (const auto& quantities : panels) {
    layout.panels.push_back({quantities, top, top + height});
    top += height + PANEL_GAP;
  }
  const double panelsBottom = layout.panels.back().bottom;

  const double columnWidth = (GRAPH_WIDTH - 2 * GRAPH_MARGIN) / static_cast<double>(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    WindowColumn& column = layout.columns[i];
    double widest = 0;
    for (const AxisScale& axis : column.values) {
      for (const double tick : axis.ticks()) {
        widest = std::max(widest, textWidth(axis.label(tick), TEXT_SIZE));
      }
    }
    const double columnLeft = GRAPH_MARGIN + columnWidth * static_cast<double>(i);
    column.axisTitleX = columnLeft + 8;
    column.labelsRight = columnLeft + 20 + widest;
    column.left = column.labelsRight + TICK_LENGTH + 3;
    column.right = columnLeft + columnWidth - (i + 1 < windows.size() ? 16 : 6);
    const double length = column.right - column.left;
    column.time = timeAxis(windows[i].window.span, length, TEXT_SIZE * FIGURE_WIDTH, 14,
                           static_cast<int>(length / 60));
  }

  if (duration > 0 && duration <= windows.back().span) layout.end = duration;
  layout.captionTop = panelsBottom + 62;
  layout.captionLines = captionLines(s, roots, windows, spikes, omitted, duration);
  layout.height =
      layout.captionTop + LINE_SPACING * static_cast<double>(layout.captionLines.size() - 1) + 12;
  return layout;
}

}  // namespace toe
