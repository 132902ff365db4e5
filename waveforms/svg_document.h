// A small writer of SVG 1.1 documents: elements with attributes and text, nested, into one
// string, with the markup characters of attribute values and text escaped.
#pragma once

#include <array>
#include <cstdint>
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
// The same text at the end of `out`, without a string of its own.
void appendSvgNumber(std::string& out, double x);

// svgNumber's text of one number, kept where it is written many times over.
class SvgNumberText {
 public:
  // A sign, 16 digits of units below 10^16, a point and two decimals.
  static constexpr std::size_t MOST_CHARACTERS = 20;

  explicit SvgNumberText(double x);
  std::string_view text() const;

 private:
  std::array<char, MOST_CHARACTERS> characters_;
  std::uint8_t begin_;  // the text ends with the array
};

// The points of a polyline or a polygon, "x,y x,y ...", written into the document as they
// come: numbers, commas and spaces, which hold nothing to escape.
class SvgPoints {
 public:
  void add(double x, double y);
  // The same with x already written, for the abscissas that many curves share.
  void add(const SvgNumberText& x, double y);
  // And with y written too, for an edge that is drawn twice.
  void add(const SvgNumberText& x, const SvgNumberText& y);

 private:
  friend class SvgDocument;
  // A space, two numbers and the comma between them.
  static constexpr std::size_t POINT_CHARACTERS = 2 * SvgNumberText::MOST_CHARACTERS + 2;

  explicit SvgPoints(std::string& text) : text_(text) {}

  std::string& text_;
  bool first_ = true;
};

class SvgDocument {
 public:
  // Opens the root element for a picture of `width` by `height` user units (pixels).
  SvgDocument(double width, double height);
  // The same for a picture of a printed size, each user unit `millimetres` long on paper.
  SvgDocument(double width, double height, double millimetres);

  // Room for a document of about `characters`, so that it is not copied as it grows.
  void reserve(std::size_t characters);

  // <name attributes> ... closed by the matching end().
  void begin(std::string_view name, SvgAttributes attributes = {});
  void end();
  // <name attributes/>
  void empty(std::string_view name, SvgAttributes attributes);
  // <name points="..." attributes/>, the points written by `addPoints(SvgPoints&)`.
  template <typename AddPoints>
  void shape(std::string_view name, AddPoints&& addPoints, SvgAttributes attributes) {
    SvgPoints points = openShape(name);
    addPoints(points);
    closeShape(attributes);
  }
  // Text inside the element now open.
  void characters(std::string_view text);
  // <name attributes>text</name>
  void element(std::string_view name, SvgAttributes attributes, std::string_view text);

  // Closes every element still open and gives the whole document.
  std::string finish();

 private:
  void openTag(std::string_view name, SvgAttributes attributes);
  void addAttributes(SvgAttributes attributes);
  SvgPoints openShape(std::string_view name);
  void closeShape(SvgAttributes attributes);
  void closeEmpty();
  bool insideText() const;

  std::string text_;
  std::vector<std::string> open_;
};

}  // namespace toe
