#include "waveforms/svg_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace toe {
namespace {

// The characters that XML gives a meaning in text and in quoted attribute values.
void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// The shortest text that reads back as x, plain or with an exponent, whichever is shorter
// (plain on a tie): "12.5", not "12.50"; "1e+05", not "100000". It is what std::to_chars
// writes, which not every C++ library has for floating point (emscripten's has not): the
// fewest digits that printf's correctly rounded "%.*e" needs to read back the same, in the C
// locale, which the program never changes for numbers.
std::string shortestText(double x) {
  char scientific[32];
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, x);
    if (std::strtod(scientific, nullptr) == x) break;
  }
  const std::string text = scientific;
  const bool negative = text[0] == '-';
  const std::size_t e = text.find('e');
  std::string digits = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::atoi(text.c_str() + e + 1);

  std::string plain;
  const int pointAfter = exponent + 1;  // digits before the decimal point
  if (pointAfter <= 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + digits;
  } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
    // A whole number is written with all its digits, as to_chars does: 2^61 is
    // 2305843009213693952, not 2305843009213694000.
    char whole[320];  // the largest double has 309 digits
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(x));
    plain = whole;
  } else {
    plain = digits.substr(0, static_cast<std::size_t>(pointAfter)) + "." +
            digits.substr(static_cast<std::size_t>(pointAfter));
  }
  if (negative) plain.insert(0, "-");
  return plain.size() <= text.size() ? plain : text;
}

}  // namespace

std::string svgNumber(double x) {
  const double rounded = std::round(x * 100) / 100;
  // No graph has such a coordinate; written as to_chars writes them, all the same.
  if (std::isinf(rounded)) return rounded < 0 ? "-inf" : "inf";
  if (std::isnan(rounded)) return std::signbit(rounded) ? "-nan" : "nan";
  return shortestText(rounded == 0 ? 0.0 : rounded);
}

SvgDocument::SvgDocument(double width, double height) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  begin("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                {"version", "1.1"},
                {"width", svgNumber(width)},
                {"height", svgNumber(height)},
                {"viewBox", "0 0 " + svgNumber(width) + " " + svgNumber(height)}});
}

void SvgDocument::openTag(std::string_view name, SvgAttributes attributes) {
  text_ += '<';
  text_ += name;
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
  text_ += "/>";
  if (!insideText()) text_ += '\n';
}

// Within a text element a line end would show as a space; elsewhere it keeps the document
// readable, one element to a line.
bool SvgDocument::insideText() const {
  return !open_.empty() && (open_.back() == "text" || open_.back() == "tspan");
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
