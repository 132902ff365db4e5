// The schematic's words: each value beside its element as a student writes it (the SI prefix
// of its thousands, a decimal comma, the true minus sign, ten significant digits at most), the
// names alone before the values are known, and the text alternative inside the drawing.
#include "schematic/schematic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/number_parser.h"

namespace toe {
namespace {

// The texts of the drawing's <text> elements, in order.
std::vector<std::string> textsOf(const std::string& svg) {
  std::vector<std::string> texts;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const std::size_t begin = svg.find('>', at) + 1;
    texts.push_back(svg.substr(begin, svg.find("</text>", begin) - begin));
  }
  return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const std::string NBSP = "\u00A0";

TEST(Schematic, WritesEachValueAsAStudentDoes) {
  const struct {
    const char* why;
    CircuitValues values;
    std::vector<std::string> shown;
  } cases[] = {
      {"the real-roots example",
       {0.01, 0.001, 10, 10, 100, 30},
       {"10" + NBSP + "мГн", "1" + NBSP + "мФ", "10" + NBSP + "Ом", "A = 100" + NBSP + "В",
        "B = 30°"}},
      {"prefixes of every size, a decimal comma and a negative phase",
       {0.0123456789, 2.5e-6, 4700, 1e6, 0.1, -45.5},
       {"12,3456789" + NBSP + "мГн", "2,5" + NBSP + "мкФ", "4,7" + NBSP + "кОм", "1" + NBSP + "МОм",
        "A = 100" + NBSP + "мВ", "B = −45,5°"}},
      {"ten significant digits at most, rounded",
       {1.23456789012, 1e-9, 0.1, 2e9, 1e-5, 390},
       {"1,23456789" + NBSP + "Гн", "1" + NBSP + "нФ", "100" + NBSP + "мОм", "2" + NBSP + "ГОм",
        "A = 10" + NBSP + "мкВ", "B = 390°"}},
      {"beyond the prefixes: the smallest or the largest one, and zero",
       {1e-15, 0, 5e12, -3, 0.5, 0},
       {"0,001" + NBSP + "пГн", "0" + NBSP + "Ф", "5000" + NBSP + "ГОм", "−3" + NBSP + "Ом",
        "A = 500" + NBSP + "мВ", "B = 0°"}},
  };
  for (const auto& c : cases) {
    const std::string svg = drawSchematic(c.values);
    const std::vector<std::string> texts = textsOf(svg);
    for (const std::string& text : c.shown) {
      EXPECT_TRUE(has(texts, text)) << c.why << ": no \"" << text << "\" in\n" << svg;
    }
  }
}

// A stored value is about twelve digits of the typed one; it is written as typed.
TEST(Schematic, WritesAStoredValueAsItWasTyped) {
  CircuitState s;
  s.L = parseNumber("0.01").value;
  s.C = parseNumber("0.0001").value;
  s.R1 = parseNumber("0.3").value;
  s.R2 = parseNumber("4700.1").value;
  s.A = parseNumber("220").value;
  s.B = parseNumber("-0.7").value;
  const std::vector<std::string> texts = textsOf(drawSchematic(circuitValuesOf(s)));
  for (const std::string& text :
       {"10" + NBSP + "мГн", "100" + NBSP + "мкФ", "300" + NBSP + "мОм", "4,7001" + NBSP + "кОм",
        "A = 220" + NBSP + "В", std::string("B = −0,7°")}) {
    EXPECT_TRUE(has(texts, text)) << "no \"" << text << "\"";
  }
}

TEST(Schematic, NamesTheElementsCurrentsAndVoltagesWithOrWithoutValues) {
  for (const bool withValues : {false, true}) {
    const std::string svg =
        withValues ? drawSchematic(CircuitValues{0.01, 0.001, 10, 10, 100, 30}) : drawSchematic({});
    const std::vector<std::string> texts = textsOf(svg);
    for (const char* name :
         {"e(t)", "R1", "C", "R2", "L", "i1", "i2", "i3", "uc", "ul", "a", "b", "t = 0"}) {
      EXPECT_TRUE(has(texts, name)) << (withValues ? "with" : "without") << " values: " << name;
    }
    const std::size_t title = svg.find("<title>"), desc = svg.find("<desc>");
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(desc, std::string::npos);
    EXPECT_LT(title, svg.find("<g ")) << "the title and description come first";
    EXPECT_EQ(svg.find("Значения:") != std::string::npos, withValues) << svg;
    EXPECT_EQ(svg.find("Ом<") != std::string::npos, withValues) << svg;
    EXPECT_EQ(svg.find("<title>\n"), std::string::npos) << "a title of its words alone";
  }
}

}  // namespace
}  // namespace toe
