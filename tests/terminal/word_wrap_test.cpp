// Rows broken at spaces on a narrow screen: a word or a number never on two rows, a frame of
// dashes broken where it must, the text as the program writes it in pieces; and the line
// editor on such a screen, which must know where the broken prompt left the cursor.
#include "console/terminal/word_wrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/escape_sequences.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_console.h"
#include "tests/support/string_streams.h"
#include "tests/support/visible_bytes.h"

namespace toe {
namespace {

using testing::visibleBytes;

// A break of the wrapping, where `spaces` of the text gave way to it; the program's own line
// ends stay CR LF.
std::string soft(int spaces) { return escape::softBreak(spaces); }

TEST(WordWrap, BreaksRowsOnlyAtSpacesOrInsideFrames) {
  struct Case {
    const char* why;
    int width;
    std::vector<std::string> pieces;  // as the program writes them; held text released at the end
    std::string shown;
  } cases[] = {
      {"a screen of unknown width shows the text as it is",
       0,
       {"Zvx=  10.902*ej  -1.716\r\n"},
       "Zvx=  10.902*ej  -1.716\r\n"},
      {"a line that fits is left alone",
       30,
       {"Zvx=  10.902*ej  -1.716\r\n"},
       "Zvx=  10.902*ej  -1.716\r\n"},
      {"the spaces before a word that does not fit give way to a line end",
       10,
       {"Zvx=  10.902*ej  -1.716\r\n"},
       "Zvx=" + soft(2) + "10.902*ej" + soft(2) + "-1.716\r\n"},
      {"a word written in pieces is one word",
       10,
       {"Zvx=", "  10.902", "*ej", "  -1.716", "\r\n"},
       "Zvx=" + soft(2) + "10.902*ej" + soft(2) + "-1.716\r\n"},
      {"a word that ends at the last column stays", 9, {"ab cdefg\r\n"}, "ab cdefg\r\n"},
      {"Cyrillic letters take a column each", 6, {"ёжик ёж\r\n"}, "ёжик" + soft(1) + "ёж\r\n"},
      {"a frame of dashes breaks anywhere, the word inside it never",
       10,
       {"-----Решение-----\r\n"},
       "-----" + soft(0) + "Решение---" + soft(0) + "--\r\n"},
      {"three dashes are no frame", 6, {"ab---cd\r\n"}, "ab---c" + soft(0) + "d\r\n"},
      {"a word wider than the screen breaks at the edge",
       4,
       {"abcdefghij"},
       "abcd" + soft(0) + "efgh" + soft(0) + "ij"},
      {"spaces at a row's end past the edge show nothing",
       5,
       {"abcde   \r\nf\r\n"},
       "abcde\r\nf\r\n"},
      {"a prompt's spaces wait for what comes after them", 12, {"Введите L  "}, "Введите L  "},
      {"a prompt's spaces that do not fit leave the cursor on the next row",
       10,
       {"Введите L  "},
       "Введите L" + soft(2)},
      {"a word after spaces that end the row goes to the next row",
       12,
       {"Введите C, Ф  ", "0.001", "\r\n"},
       "Введите C, Ф" + soft(2) + "0.001\r\n"},
  };
  for (const Case& c : cases) {
    WordWrap wrap;
    std::string shown;
    for (const std::string& piece : c.pieces) wrap.place(piece, c.width, shown);
    wrap.release(c.width, shown);
    EXPECT_EQ(visibleBytes(shown), visibleBytes(c.shown)) << c.why;
  }
}

TEST(WordWrap, CountsTheColumnOfTheCursorAsShown) {
  WordWrap wrap;
  std::string shown;
  wrap.place("Введите значение L  ", 10, shown);
  wrap.release(10, shown);
  EXPECT_EQ(wrap.column(), 0) << visibleBytes(shown);
  wrap.place("ab", 10, shown);
  wrap.release(10, shown);
  EXPECT_EQ(wrap.column(), 2);
  wrap.restart();
  EXPECT_EQ(wrap.column(), 0);
}

// A terminal ten columns wide that wraps at spaces: keys from a string, the screen kept.
class NarrowTerminal final : public Terminal {
 public:
  NarrowTerminal(std::string keys, std::string& screen) : keys_(std::move(keys)), screen_(screen) {}
  ByteSource& keys() override { return keys_; }
  ByteSink& screen() override { return screen_; }
  int width() const override { return 10; }
  bool wrapsAtSpaces() const override { return true; }

 private:
  testing::StringSource keys_;
  testing::StringSink screen_;
};

// The line editor starts where the broken prompt left the cursor, at the start of a row: a
// Backspace there is one column back, not a move to where the unbroken prompt would end.
TEST(WordWrap, TheLineEditorStartsWhereThePromptWasShown) {
  std::string screen;
  {
    TerminalConsole console(std::make_unique<NarrowTerminal>("12\x7f\r", screen),
                            TextEncoding::utf8());
    console.write("Введите значение L  ");
    EXPECT_EQ(console.readLine(), "1");
  }
  EXPECT_EQ(visibleBytes(screen),
            visibleBytes("Введите" + soft(1) + "значение L" + soft(2) + "12\b \b\r\n"));
}

// A typed line ends its row: what is written after it is wrapped from the row's start, not from
// where the prompt before the line left off, which would break a line that fits.
TEST(WordWrap, ALineTypedEndsTheRow) {
  std::string screen;
  {
    TerminalConsole console(std::make_unique<NarrowTerminal>("1\r", screen), TextEncoding::utf8());
    console.write("abc  ");
    EXPECT_EQ(console.readLine(), "1");
    console.write("defgh ij\r\n");
  }
  EXPECT_EQ(visibleBytes(screen), visibleBytes("abc  1\r\ndefgh ij\r\n"));
}

}  // namespace
}  // namespace toe
