// The program's NFC against Python's unicodedata, an independent reading of the Unicode
// Character Database: every covered letter decomposed and composed again, and random strings
// of covered letters and marks in any order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/nfc.h"

namespace {

// For each case a line "INPUT EXPECTED", each as hexadecimal UTF-8 bytes.
constexpr const char* CASES_SCRIPT = R"(
import random, unicodedata as u
LETTERS = [(0x41, 0x5A), (0x61, 0x7A), (0xC0, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF),
           (0x1E00, 0x1EFF), (0x1F00, 0x1FFF)]
MARKS = [(0x300, 0x36F), (0x483, 0x487), (0x1DC0, 0x1DFF), (0x20D0, 0x20F0)]
def letters(ranges):
    return [chr(c) for a, b in ranges for c in range(a, b + 1) if u.category(chr(c)) != "Cn"]
def show(text):
    return text.encode().hex() or "-"
cases = []
for c in letters(LETTERS) + ["\u212A", "\u212B", "\u2126", "\u0340", "\u0341", "\u0343", "\u0344"]:
    cases += [c, u.normalize("NFD", c)]
pool_letters, pool_marks = letters(LETTERS), letters(MARKS)
draw = random.Random(29)
for _ in range(20000):
    text = "".join(draw.choice(pool_letters if draw.random() < 0.4 else pool_marks)
                   for _ in range(draw.randint(1, 6)))
    cases.append(text)
for text in cases:
    print(show(text), show(u.normalize("NFC", text)))
)";

std::string fromHex(const std::string& hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

TEST(Nfc, AgreesWithPythonsUnicodeData) {
  const std::string command = "python3 -c '" + std::string(CASES_SCRIPT) + "'";
  std::FILE* cases = popen(command.c_str(), "r");
  ASSERT_NE(cases, nullptr);
  char line[512];
  int compared = 0, differing = 0;
  while (std::fgets(line, sizeof line, cases) != nullptr) {
    const std::string text(line);
    const std::size_t space = text.find(' ');
    ASSERT_NE(space, std::string::npos) << text;
    const std::string input = text.substr(0, space);
    const std::string expected = text.substr(space + 1, text.find('\n') - space - 1);
    ++compared;
    if (toe::nfcOf(fromHex(input)) != fromHex(expected) && ++differing <= 20) {
      ADD_FAILURE() << "NFC of " << input << ": Python says " << expected;
    }
  }
  ASSERT_EQ(pclose(cases), 0) << "python3 with its unicodedata is needed";
  EXPECT_GT(compared, 20000);
  EXPECT_EQ(differing, 0);
}

}  // namespace
