#include "waveforms/svg_document.h"

#include <charconv>
#include <cmath>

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
  const double rounded = std::round(x * 100) / 100;
  char buffer[32];
  // The shortest text that reads back as the rounded value: "12.5", not "12.50".
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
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
