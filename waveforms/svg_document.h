// A small writer of SVG 1.1 documents: elements with attributes and text, nested, into one
// string, with the markup characters of attribute values and text escaped.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace toe {

struct SvgAttribute {
  std::string_view name;
  std::string value;
};
using SvgAttributes = std::initializer_list<SvgAttribute>;

// A length or coordinate: at most two decimals, no trailing zeros, a decimal point.
std::string svgNumber(double x);

class SvgDocument {
 public:
  // Opens the root element for a picture of `width` by `height` user units (pixels).
  SvgDocument(double width, double height);
  // The same for a picture of a printed size, each user unit `millimetres` long on paper.
  SvgDocument(double width, double height, double millimetres);

  // <name attributes> ... closed by the matching end().
  void begin(std::string_view name, SvgAttributes attributes = {});
  void end();
  // <name attributes/>
  void empty(std::string_view name, SvgAttributes attributes);
  // Text inside the element now open.
  void characters(std::string_view text);
  // <name attributes>text</name>
  void element(std::string_view name, SvgAttributes attributes, std::string_view text);

  // Closes every element still open and gives the whole document.
  std::string finish();

 private:
  void openTag(std::string_view name, SvgAttributes attributes);
  bool insideText() const;

  std::string text_;
  std::vector<std::string> open_;
};

}  // namespace toe
