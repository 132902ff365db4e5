#include "schematic/schematic.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "numbers/decimal_rounding.h"
#include "waveforms/svg_document.h"

namespace toe {
namespace {

// A user unit is a CSS pixel: at a phone's 340 pixels the drawing is shown near its own size,
// with text of about 12 pixels.
constexpr double TEXT_SIZE = 14;
constexpr std::string_view FONT = "DejaVu Sans, Arial, Liberation Sans, sans-serif";
// An upper estimate of a character's advance as a part of the font's size, in the widest of the
// fonts (DejaVu Sans), a figure's and a space's apart: enough to keep texts apart, as SVG has no
// measuring of text.
constexpr double CHARACTER_WIDTH = 0.68, FIGURE_WIDTH = 0.64, SPACE_WIDTH = 0.32;
constexpr double WIRE = 1.6;
constexpr std::string_view NO_BREAK_SPACE = "\u00A0";
constexpr std::string_view MINUS = "−";

// The rows of the drawing: the wire with R1 and C on top, the wire back to the source below,
// and the middle of the source and of the branches between them.
constexpr double TOP = 76, BOTTOM = 216, MIDDLE = (TOP + BOTTOM) / 2, HEIGHT = 236;
constexpr double SOURCE_X = 36, SOURCE_RADIUS = 16;
constexpr double R1_X = 134, R1_LENGTH = 40, R1_THICKNESS = 14;
constexpr double BRANCH_HALF = 22;  // of R2's body and of L's coil, about the middle
constexpr double GAP = 12;          // between texts, and between a text and a line
// The values under R1 and C, clear of the capacitor's plates.
constexpr double VALUE_Y = TOP + 30;

double textWidth(std::string_view text) {
  double width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // within a character
    const bool space = byte == ' ' || (byte == 0xC2 && i + 1 < text.size() &&
                                       static_cast<unsigned char>(text[i + 1]) == 0xA0);
    width += space ? SPACE_WIDTH : byte >= '0' && byte <= '9' ? FIGURE_WIDTH : CHARACTER_WIDTH;
  }
  return width * TEXT_SIZE;
}

double widest(const std::vector<std::string>& texts) {
  double width = 0;
  for (const std::string& text : texts) width = std::max(width, textWidth(text));
  return width;
}

// The digits with the point after `integerDigits` of them (zeros added where needed), and a
// decimal comma, as a Russian text writes a number.
std::string decimalText(std::string digits, int integerDigits) {
  if (integerDigits <= 0) {
    digits.insert(0, "0," + std::string(static_cast<std::size_t>(-integerDigits), '0'));
  } else if (static_cast<std::size_t>(integerDigits) >= digits.size()) {
    digits.resize(static_cast<std::size_t>(integerDigits), '0');
  } else {
    digits.insert(static_cast<std::size_t>(integerDigits), ",");
  }
  return digits;
}

// A value in at most ten significant digits (a stored value holds about twelve, a typed one
// seldom as many), with the SI prefix of its thousands where the unit takes one: 0.0001 F is
// "100 мкФ", 4700 ohm "4,7 кОм", 30 degrees "30°".
std::string valueText(double x, std::string_view unit) {
  constexpr std::array<std::string_view, 8> PREFIXES = {"п", "н", "мк", "м", "", "к", "М", "Г"};
  constexpr int LEAST_THOUSANDS = -4;  // pico
  const bool degrees = unit == "°";
  const ExactlyRounded r = exactlyRoundedDigits(x, 10);
  std::string digits = r.digits;
  digits.erase(digits.find_last_not_of('0') + 1);
  int thousands = 0;
  if (!degrees && !r.isZero()) {
    // The exponent's thousands, rounded down, within the prefixes there are.
    thousands = (r.exponent >= 0 ? r.exponent : r.exponent - 2) / 3;
    thousands = std::clamp(thousands, LEAST_THOUSANDS,
                           LEAST_THOUSANDS + static_cast<int>(PREFIXES.size()) - 1);
  }
  std::string text = r.negative && !r.isZero() ? std::string(MINUS) : std::string();
  text += r.isZero() ? "0" : decimalText(digits, r.exponent - 3 * thousands + 1);
  if (!degrees) {
    text += NO_BREAK_SPACE;
    text += PREFIXES[static_cast<std::size_t>(thousands - LEAST_THOUSANDS)];
  }
  text += unit;
  return text;
}

// The texts beside the elements: a name, and under it the value when it is known.
struct Texts {
  std::vector<std::string> source, r1, c, r2, l;
};

Texts textsOf(const std::optional<CircuitValues>& values) {
  Texts t{{"e(t)"}, {"R1"}, {"C"}, {"R2"}, {"L"}};
  if (!values) return t;
  t.source.push_back("A = " + valueText(values->A, "В"));
  t.source.push_back("B = " + valueText(values->B, "°"));
  t.r1.push_back(valueText(values->R1, "Ом"));
  t.c.push_back(valueText(values->C, "Ф"));
  t.r2.push_back(valueText(values->R2, "Ом"));
  t.l.push_back(valueText(values->L, "Гн"));
  return t;
}

// Where the elements stand along the drawing, each far enough from the last for its texts.
struct Places {
  double c, ab, l, width;  // C's plates, the nodes a and b (R2's branch), L's coil
};

Places placesFor(const Texts& t) {
  const double r1Value = t.r1.size() > 1 ? textWidth(t.r1[1]) : 0;
  const double cValue = t.c.size() > 1 ? textWidth(t.c[1]) : 0;
  Places p{};
  p.c = std::max({R1_X + R1_LENGTH / 2 + 32, R1_X + (r1Value + cValue) / 2 + GAP});
  // Left of R2, inside the loop: the source's texts, then ul's name and its arrow.
  const double sourceTexts = SOURCE_X + SOURCE_RADIUS + 10 + widest(t.source);
  // Right of C's value, i2's name, left of R2's wire.
  p.ab = std::max({p.c + 38, p.c + cValue / 2 + 6 + textWidth("i2") + 8,
                   sourceTexts + GAP + textWidth("ul") + 6 + 16});
  p.l = p.ab + GAP + widest(t.r2) + 22;
  p.width = p.l + 14 + widest(t.l) + 6;
  return p;
}

// The SVG pieces of the drawing, in the colour of the text.
class Drawing {
 public:
  explicit Drawing(SvgDocument& svg) : svg_(svg) {}

  void line(double x1, double y1, double x2, double y2) {
    svg_.empty("line", {{"x1", svgNumber(x1)},
                        {"y1", svgNumber(y1)},
                        {"x2", svgNumber(x2)},
                        {"y2", svgNumber(y2)}});
  }

  void text(double x, double y, std::string_view words, std::string_view anchor = "start") {
    svg_.element("text",
                 {{"x", svgNumber(x)},
                  {"y", svgNumber(y)},
                  {"text-anchor", std::string(anchor)},
                  {"fill", "currentColor"},
                  {"stroke", "none"}},
                 words);
  }

  // A filled arrowhead with its point at (x, y), pointing along (dx, dy), a unit vector.
  void arrowhead(double x, double y, double dx, double dy) {
    constexpr double LENGTH = 10, HALF_WIDTH = 4.5;
    const double backX = x - dx * LENGTH, backY = y - dy * LENGTH;
    svg_.shape("polygon",
               [&](SvgPoints& points) {
                 points.add(x, y);
                 points.add(backX - dy * HALF_WIDTH, backY + dx * HALF_WIDTH);
                 points.add(backX + dy * HALF_WIDTH, backY - dx * HALF_WIDTH);
               },
               {{"fill", "currentColor"}, {"stroke", "none"}});
  }

  void circle(double x, double y, double radius) {
    svg_.empty("circle", {{"cx", svgNumber(x)}, {"cy", svgNumber(y)}, {"r", svgNumber(radius)}});
  }

  // A node where wires join.
  void dot(double x, double y) {
    svg_.empty("circle", {{"cx", svgNumber(x)},
                          {"cy", svgNumber(y)},
                          {"r", "3"},
                          {"fill", "currentColor"},
                          {"stroke", "none"}});
  }

  void rectangle(double x, double y, double width, double height) {
    svg_.empty("rect", {{"x", svgNumber(x)},
                        {"y", svgNumber(y)},
                        {"width", svgNumber(width)},
                        {"height", svgNumber(height)}});
  }

  void path(std::string data) { svg_.empty("path", {{"d", std::move(data)}}); }

 private:
  SvgDocument& svg_;
};

// The source: a circle on the left wire, its arrow the direction of e(t), upwards, as i1 goes
// round the loop; its name and values inside the loop.
void drawSource(Drawing& d, const Texts& t) {
  d.line(SOURCE_X, TOP, SOURCE_X, MIDDLE - SOURCE_RADIUS);
  d.line(SOURCE_X, MIDDLE + SOURCE_RADIUS, SOURCE_X, BOTTOM);
  d.circle(SOURCE_X, MIDDLE, SOURCE_RADIUS);
  d.line(SOURCE_X, MIDDLE + 10, SOURCE_X, MIDDLE - 4);
  d.arrowhead(SOURCE_X, MIDDLE - 11, 0, -1);
  const double x = SOURCE_X + SOURCE_RADIUS + 10;
  for (std::size_t i = 0; i < t.source.size(); ++i) {
    d.text(x, MIDDLE - 10 + 18 * static_cast<double>(i), t.source[i]);
  }
}

// The switch, open before t = 0, in the wire from the source.
void drawSwitch(Drawing& d) {
  constexpr double PIVOT = 54, CONTACT = 84;
  d.line(SOURCE_X, TOP, PIVOT, TOP);
  d.line(PIVOT, TOP, CONTACT - 4, TOP - 14);
  d.dot(PIVOT, TOP);
  d.dot(CONTACT, TOP);
  d.text((PIVOT + CONTACT) / 2, TOP - 22, "t = 0", "middle");
}

// R1 and C along the top wire to the node a, with i1's arrow and uc's.
void drawSeries(Drawing& d, const Texts& t, const Places& p) {
  constexpr double CONTACT = 84;
  const double r1Left = R1_X - R1_LENGTH / 2, r1Right = R1_X + R1_LENGTH / 2;
  constexpr double PLATE_GAP = 10, PLATE_HALF = 13;
  d.line(CONTACT, TOP, r1Left, TOP);
  d.arrowhead(108, TOP, 1, 0);
  d.text(100, TOP - 9, "i1", "middle");
  d.rectangle(r1Left, TOP - R1_THICKNESS / 2, R1_LENGTH, R1_THICKNESS);
  d.text(R1_X, TOP - 12, t.r1[0], "middle");
  if (t.r1.size() > 1) d.text(R1_X, VALUE_Y, t.r1[1], "middle");

  d.line(r1Right, TOP, p.c - PLATE_GAP / 2, TOP);
  d.line(p.c - PLATE_GAP / 2, TOP - PLATE_HALF, p.c - PLATE_GAP / 2, TOP + PLATE_HALF);
  d.line(p.c + PLATE_GAP / 2, TOP - PLATE_HALF, p.c + PLATE_GAP / 2, TOP + PLATE_HALF);
  d.line(p.c + PLATE_GAP / 2, TOP, p.ab, TOP);
  d.text(p.c, TOP - 18, t.c[0], "middle");
  if (t.c.size() > 1) d.text(p.c, VALUE_Y, t.c[1], "middle");
  // The capacitor's voltage, in the direction of the current through it.
  d.line(p.c - 18, TOP - 34, p.c + 12, TOP - 34);
  d.arrowhead(p.c + 18, TOP - 34, 1, 0);
  d.text(p.c, TOP - 42, "uc", "middle");
}

// The section a-b: R2 and L side by side between the nodes, i2 and i3 going down through them,
// ul from a to b beside R2, and the wire back along the bottom to the source.
void drawSection(Drawing& d, const Texts& t, const Places& p) {
  d.line(p.ab, TOP, p.l, TOP);
  d.dot(p.ab, TOP);
  d.text(p.ab + 5, TOP - 7, "a");
  d.line(p.ab, TOP, p.ab, MIDDLE - BRANCH_HALF);
  d.rectangle(p.ab - R1_THICKNESS / 2, MIDDLE - BRANCH_HALF, R1_THICKNESS, 2 * BRANCH_HALF);
  d.line(p.ab, MIDDLE + BRANCH_HALF, p.ab, BOTTOM);
  d.arrowhead(p.ab, TOP + 40, 0, 1);
  d.text(p.ab - 8, TOP + 38, "i2", "end");
  d.text(p.ab + GAP, MIDDLE - 2, t.r2[0]);
  if (t.r2.size() > 1) d.text(p.ab + GAP, MIDDLE + 14, t.r2[1]);
  // The voltage of the section, on R2 and on L alike.
  const double arrowX = p.ab - 16;
  d.line(arrowX, MIDDLE - 24, arrowX, MIDDLE + 18);
  d.arrowhead(arrowX, MIDDLE + 24, 0, 1);
  d.text(arrowX - 6, MIDDLE + 5, "ul", "end");

  // The coil: four turns, each a half circle bulging to the right.
  constexpr double TURNS = 4;
  const double turn = 2 * BRANCH_HALF / TURNS;
  std::string coil = "M";
  appendSvgNumber(coil, p.l);
  coil += ',';
  appendSvgNumber(coil, MIDDLE - BRANCH_HALF);
  const std::string halfCircle =
      "a" + svgNumber(turn / 2) + "," + svgNumber(turn / 2) + " 0 0,1 0," + svgNumber(turn);
  for (int i = 0; i < static_cast<int>(TURNS); ++i) coil += halfCircle;
  d.line(p.l, TOP, p.l, MIDDLE - BRANCH_HALF);
  d.path(std::move(coil));
  d.line(p.l, MIDDLE + BRANCH_HALF, p.l, BOTTOM);
  d.arrowhead(p.l, TOP + 40, 0, 1);
  d.text(p.l - 8, TOP + 38, "i3", "end");
  d.text(p.l + 14, MIDDLE - 2, t.l[0]);
  if (t.l.size() > 1) d.text(p.l + 14, MIDDLE + 14, t.l[1]);

  d.line(SOURCE_X, BOTTOM, p.l, BOTTOM);
  d.dot(p.ab, BOTTOM);
  d.text(p.ab + 5, BOTTOM + 15, "b");
}

// What the drawing shows, in words, for whoever cannot see it.
std::string description(const std::optional<CircuitValues>& values) {
  std::string text =
      "Источник ЭДС e(t) через ключ, который замыкается в момент t = 0, и последовательно "
      "соединённые R1 и C подключён к участку a–b, где R2 и L соединены параллельно. Ток "
      "источника i1 проходит через R1 и C и в узле a делится на ток i2 в R2 и ток i3 в L. "
      "uc — напряжение на C, ul — напряжение между узлами a и b, на R2 и на L.";
  if (!values) return text;
  const struct {
    std::string_view before;
    double value;
    std::string_view unit;
  } parts[] = {{" Значения: R1 = ", values->R1, "Ом"},
               {", C = ", values->C, "Ф"},
               {", R2 = ", values->R2, "Ом"},
               {", L = ", values->L, "Гн"},
               {", e(t) = A·sin(314t + B), A = ", values->A, "В"},
               {", B = ", values->B, "°"}};
  for (const auto& part : parts) {
    text += part.before;
    text += valueText(part.value, part.unit);
  }
  return text + ".";
}

}  // namespace

CircuitValues circuitValuesOf(const CircuitState& s) {
  return {s.L.toDouble(),  s.C.toDouble(), s.R1.toDouble(),
          s.R2.toDouble(), s.A.toDouble(), s.B.toDouble()};
}

std::string drawSchematic(const std::optional<CircuitValues>& values) {
  const Texts texts = textsOf(values);
  const Places places = placesFor(texts);
  SvgDocument svg(places.width, HEIGHT);
  svg.element("title", {}, "Схема цепи: R1, C и R2 ∥ L, включаемые на источник e(t)");
  svg.element("desc", {}, description(values));
  svg.begin("g", {{"fill", "none"},
                  {"stroke", "currentColor"},
                  {"stroke-width", svgNumber(WIRE)},
                  {"font-family", std::string(FONT)},
                  {"font-size", svgNumber(TEXT_SIZE)}});
  Drawing d(svg);
  drawSource(d, texts);
  drawSwitch(d);
  drawSeries(d, texts, places);
  drawSection(d, texts, places);
  svg.end();
  return svg.finish();
}

}  // namespace toe
