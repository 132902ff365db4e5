#include "waveforms/svg_document.h"

#include <array>

#include "numbers/double_functions.h"

namespace toe {
namespace {

// The characters that XML gives a meaning in text and in quoted attribute values, as written
// there; nothing for any other.
std::string_view entityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return {};
  }
}

// The runs between the characters to escape go into `out` whole.
void appendEscaped(std::string& out, std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view entity = entityOf(text[i]);
    if (entity.empty()) continue;
    out += text.substr(run, i - run);
    out += entity;
    run = i + 1;
  }
  out += text.substr(run);
}

// The text of svgNumber(x), written backwards to end just before `end`, since the digits of an
// integer come out last first. Gives where the text begins, at most
// SvgNumberText::MOST_CHARACTERS before `end`.
char* svgNumberBefore(char* end, double x) {
  // Whole hundredths, written as the whole units and the hundredths after a point, their
  // zeros at the end dropped: "12.5", not "12.50". A number beyond any picture's size is
  // written as 0.
  const double hundredths = nearestWhole(x * 100);
  char* at = end;
  if (!(hundredths > -1e18 && hundredths < 1e18) || hundredths == 0) {
    *--at = '0';
    return at;
  }
  auto units = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
  const auto fraction = static_cast<unsigned>(units % 100);
  units /= 100;
  if (fraction != 0) {
    if (fraction % 10 != 0) *--at = static_cast<char>('0' + fraction % 10);
    *--at = static_cast<char>('0' + fraction / 10);
    *--at = '.';
  }
  do {
    *--at = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (hundredths < 0) *--at = '-';
  return at;
}

// The rest of a point whose y begins at `at`: its x and a comma before that, and a space
// before them unless the point is the first. Gives where the point begins. In line in both
// callers, which the compiler would not choose by itself.
inline char* pointBefore(char* at, const SvgNumberText& x, bool first) {
  *--at = ',';
  const std::string_view xText = x.text();
  at -= xText.size();
  xText.copy(at, xText.size());
  if (!first) *--at = ' ';
  return at;
}

}  // namespace

SvgNumberText::SvgNumberText(double x) {
  char* const end = characters_.data() + characters_.size();
  begin_ = static_cast<std::uint8_t>(svgNumberBefore(end, x) - characters_.data());
}

std::string_view SvgNumberText::text() const {
  return {characters_.data() + begin_, characters_.size() - begin_};
}

void appendSvgNumber(std::string& out, double x) { out += SvgNumberText(x).text(); }

std::string svgNumber(double x) {
  std::string text;
  appendSvgNumber(text, x);
  return text;
}

SvgDocument::SvgDocument(double width, double height) : SvgDocument(width, height, 0) {}

SvgDocument::SvgDocument(double width, double height, double millimetres) {
  const auto length = [&](double units) {
    return millimetres > 0 ? svgNumber(units * millimetres) + "mm" : svgNumber(units);
  };
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  begin("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                {"version", "1.1"},
                {"width", length(width)},
                {"height", length(height)},
                {"viewBox", "0 0 " + svgNumber(width) + " " + svgNumber(height)}});
}

void SvgDocument::reserve(std::size_t characters) { text_.reserve(characters); }

void SvgDocument::openTag(std::string_view name, SvgAttributes attributes) {
  text_ += '<';
  text_ += name;
  addAttributes(attributes);
}

void SvgDocument::addAttributes(SvgAttributes attributes) {
  for (const SvgAttribute& attribute : attributes) {
    text_ += ' ';
    text_ += attribute.name;
    text_ += "=\"";
    appendEscaped(text_, attribute.value);
    text_ += '"';
  }
}

void SvgDocument::begin(std::string_view name, SvgAttributes attributes) {
  openTag(name, attributes);
  text_ += '>';
  open_.emplace_back(name);
  if (!insideText()) text_ += '\n';
}

void SvgDocument::end() {
  text_ += "</" + open_.back() + ">";
  open_.pop_back();
  if (!insideText()) text_ += '\n';
}

void SvgDocument::empty(std::string_view name, SvgAttributes attributes) {
  openTag(name, attributes);
  closeEmpty();
}

void SvgDocument::closeEmpty() {
  text_ += "/>";
  if (!insideText()) text_ += '\n';
}

SvgPoints SvgDocument::openShape(std::string_view name) {
  openTag(name, {});
  text_ += " points=\"";
  return SvgPoints(text_);
}

void SvgDocument::closeShape(SvgAttributes attributes) {
  text_ += '"';
  addAttributes(attributes);
  closeEmpty();
}

void SvgPoints::add(double x, double y) { add(SvgNumberText(x), y); }

// Each point is written from its end back into a buffer of its own, so that it goes into the
// document in one piece.
void SvgPoints::add(const SvgNumberText& x, double y) {
  std::array<char, POINT_CHARACTERS> text;
  char* const end = text.data() + text.size();
  char* const at = pointBefore(svgNumberBefore(end, y), x, first_);
  first_ = false;
  text_.append(at, static_cast<std::size_t>(end - at));
}

void SvgPoints::add(const SvgNumberText& x, const SvgNumberText& y) {
  std::array<char, POINT_CHARACTERS> text;
  char* const end = text.data() + text.size();
  const std::string_view yText = y.text();
  char* const at = pointBefore(end - yText.size(), x, first_);
  yText.copy(end - yText.size(), yText.size());
  first_ = false;
  text_.append(at, static_cast<std::size_t>(end - at));
}

// Within a text element a line end would show as a space (and begin a title or a description);
// elsewhere it keeps the document readable, one element to a line.
bool SvgDocument::insideText() const {
  if (open_.empty()) return false;
  const std::string& name = open_.back();
  return name == "text" || name == "tspan" || name == "title" || name == "desc";
}

void SvgDocument::characters(std::string_view text) { appendEscaped(text_, text); }

void SvgDocument::element(std::string_view name, SvgAttributes attributes, std::string_view text) {
  begin(name, attributes);
  characters(text);
  end();
}

std::string SvgDocument::finish() {
  while (!open_.empty()) end();
  return std::move(text_);
}

}  // namespace toe
