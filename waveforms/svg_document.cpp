#include "waveforms/svg_document.h"

#include <cstdlib>

#include "numbers/double_functions.h"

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

}  // namespace

std::string svgNumber(double x) {
  // Whole hundredths, written as an integer with the point put in and the zeros after it
  // dropped: "12.5", not "12.50". A number beyond any picture's size is written as 0.
  const double hundredths = nearestWhole(x * 100);
  if (!(hundredths > -1e18 && hundredths < 1e18) || hundredths == 0) return "0";
  std::string digits = std::to_string(std::llabs(static_cast<long long>(hundredths)));
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  std::string text = hundredths < 0 ? "-" : "";
  text.append(digits, 0, digits.size() - 2);
  std::string decimals = digits.substr(digits.size() - 2);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += '.' + decimals;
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
