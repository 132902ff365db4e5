// Key bytes in, key presses out; key presses in, the stored line and its echo out. No
// terminal is involved: a pause (no byte in time after an ESC) is written as a cut between
// two chunks of bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/character_set.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_line_editor.h"
#include "tests/support/visible_bytes.h"

namespace toe {
namespace {

using Chunks = std::vector<std::string>;

// The names returned here are what the key table below spells out. A character keeps its bytes
// inside quotes, so a typed letter can't be taken for a named key. The switch has no default, and
// "?" is reached only by a kind outside the enumeration.
std::string describe(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Character:
      return "'" + key.character + "'";
    case Key::Kind::Enter:
      return "Enter";
    case Key::Kind::Backspace:
      return "Backspace";
    case Key::Kind::Escape:
      return "Esc";
    case Key::Kind::CtrlC:
      return "Ctrl-C";
    case Key::Kind::CtrlD:
      return "Ctrl-D";
    case Key::Kind::Other:
      return "Other";
  }
  return "?";
}

// Feeds the chunks to a decoder, with a pause after each; calls `use` with every key.
template <typename Use>
void decode(const TextEncoding& encoding, const Chunks& chunks, Use use) {
  // One decoder serves all the chunks, so what it remembers of earlier bytes carries over a cut;
  // each call of decode starts with a fresh one.
  KeyDecoder decoder(encoding);
  for (const std::string& chunk : chunks) {
    // The cast keeps bytes above 127, such as those of a Cyrillic letter, from turning negative
    // where char is signed.
    for (char byte : chunk) {
      // One byte can complete more than one key. An ESC gives nothing until what follows is known,
      // so in ESC 5 the byte 5 brings out both Esc and '5', in that order.
      for (const Key& key : decoder.feed(static_cast<unsigned char>(byte))) use(key);
    }
    // The end of a chunk stands for the pause, and matters only when a sequence is still open: a
    // lone ESC then becomes Esc, and ESC [ 1 becomes one Other. The x of the next chunk is then a
    // plain character.
    if (decoder.awaitsContinuation()) {
      if (auto key = decoder.timeOut()) use(*key);
    }
  }
}

TEST(KeyDecoder, EachPressIsOneKeyWhateverItsBytes) {
  struct Case {
    const char* why;
    // In these literals a hex escape takes in all the hex digits after it, so "\x1b5" would be a
    // single escape. That is why the 5 is joined on as a string of its own.
    Chunks bytes;
    const char* keys;
  } cases[] = {
      {"a letter", {"x"}, "'x'"},
      {"a Cyrillic letter is one key of two bytes", {"я"}, "'я'"},
      {"cursor up", {"\x1b[A"}, "Other"},
      {"F1 as xterm sends it", {"\x1bOP"}, "Other"},
      {"F5, with a parameter", {"\x1b[15~"}, "Other"},
      {"Ctrl-Right, with two parameters", {"\x1b[1;5C"}, "Other"},
      {"F1 of the Linux console", {"\x1b[[A"}, "Other"},
      {"Shift-F1 as some terminals send it", {"\x1bO2P"}, "Other"},
      {"keys typed ahead stay apart", {"\x1b[Ax\x1b[B"}, "Other 'x' Other"},
      {"Esc alone: nothing follows in time", {"\x1b"}, "Esc"},
      {"Esc, then a key at once: the key is not lost", {"\x1b" + std::string("5")}, "Esc '5'"},
      {"Esc, then a cursor key", {"\x1b\x1b[D"}, "Esc Other"},
      {"Esc at the end of a paste", {"12\x1b"}, "'1' '2' Esc"},
      {"a sequence cut short by a pause is dropped", {"\x1b[1", "x"}, "Other 'x'"},
      {"a sequence cut short by a control key", {"\x1b[1\r"}, "Other Enter"},
      {"Enter as LF, as CR, and CR LF as one", {"\n", "\r", "x\r\n"}, "Enter Enter 'x' Enter"},
      {"two Enters as CR CR", {"\r\r"}, "Enter Enter"},
      {"a second LF is an Enter of its own", {"\r\n\n"}, "Enter Enter"},
      {"Backspace as DEL and as Ctrl-H", {"\x7f\b"}, "Backspace Backspace"},
      {"the break key and end of input", {"\x03\x04"}, "Ctrl-C Ctrl-D"},
      {"other control keys", {"\x01\t\x1a"}, "Other Other Other"},
  };
  for (const Case& c : cases) {
    std::string keys;
    // The keys of all chunks are joined by single spaces, so ESC [ A x ESC [ B reads as Other 'x'
    // Other.
    decode(TextEncoding::utf8(), c.bytes,
           [&](const Key& key) { keys += (keys.empty() ? "" : " ") + describe(key); });
    EXPECT_EQ(keys, c.keys) << c.why;
  }
}

struct Edited {
  std::string line;
  std::string echo;  // in the console's bytes
  // Must start as Editing, or edit would apply no key at all. It is still Editing at the end if
  // the chunks neither enter the line nor end the input.
  LineEditor::Outcome outcome = LineEditor::Outcome::Editing;
};

// Types the chunks into one line; keys after its end are left for the next line.
Edited edit(const TextEncoding& encoding, int column, int width, const Chunks& chunks) {
  TerminalLineEditor editor(column, width);
  Edited edited;
  std::string echo;
  decode(encoding, chunks, [&](const Key& key) {
    // Later keys are still decoded but no longer reach the editor, so the text and echo stay as
    // they were when the line ended. The editor appends to echo, which gathers the output of the
    // whole line.
    if (edited.outcome == LineEditor::Outcome::Editing) edited.outcome = editor.apply(key, echo);
  });
  edited.line = editor.text();
  // The echo is gathered as UTF-8 and converted once at the end: with code page 866 the two bytes
  // of ж become the single byte 0xA6. The stored line stays UTF-8.
  edited.echo = encoding.encode(echo);
  return edited;
}

TEST(LineEditor, StoredLineAndEcho) {
  const TextEncoding utf8 = TextEncoding::utf8();
  const std::optional<TextEncoding> cp866 = cyrillicEncoding(CyrillicCharset::Cp866);
  // The table below dereferences cp866, so the test has to stop here if there is no such encoding.
  ASSERT_TRUE(cp866);
  // Named strings also end the hex escape before a following digit: ESC + "5" is two bytes.
  const std::string DEL = "\x7f", ESC = "\x1b", CTRL_D = "\x04";
  // Exactly a full line. After it both 9s are ignored, DEL removes the last 1 and the 2 takes its
  // place, leaving 125 ones and a 2.
  const std::string ones126(126, '1');
  using enum LineEditor::Outcome;
  struct Case {
    const char* why;
    const TextEncoding& encoding;
    // Columns count from 0, while the echoed ESC [ 40 G counts from 1. At column 38 of 40, the 1
    // goes to column 38 and the 2 to 39, the last. The cursor is held there, so a backspace would
    // step too far left; the echo goes to column 40 and clears to the row's end instead. A width
    // of 0 means unknown.
    int column, width;  // where the prompt leaves the cursor; the terminal's width
    Chunks keys;
    std::string line, echo;
    LineEditor::Outcome outcome;
  };
  // clang-format off
  const Case cases[] = {
      {"typed and entered", utf8, 38, 80,
       {"0.01\r"}, "0.01", "0.01\r\n", Entered},
      {"Backspace as DEL and as Ctrl-H", utf8, 38, 80,
       {"12" + DEL + "3\b4\r"}, "14", "12\b \b3\b \b4\r\n", Entered},
      {"Backspace on an empty line does nothing", utf8, 38, 80,
       {DEL + "\b5\r"}, "5", "5\r\n", Entered},
      {"a Cyrillic letter is erased whole, from one column", utf8, 38, 80,
       {"1ж" + DEL + "2\r"}, "12", "1ж\b \b2\r\n", Entered},
      {"Esc clears the line and its echo", utf8, 38, 80,
       {"1ж3" + ESC, "7\r"}, "7", "1ж3\b \b\b \b\b \b7\r\n", Entered},
      {"Esc, then a digit at once", utf8, 38, 80,
       {"12" + ESC + "5\r"}, "5", "12\b \b\b \b5\r\n", Entered},
      {"cursor and function keys leave nothing", utf8, 38, 80,
       {"1\x1b[A\x1b[D\x1bOP\x1b[15~\x1b[1;5C\x1b[[A\x1b[3~2\r"}, "12", "12\r\n", Entered},
      {"control keys are not stored", utf8, 38, 80,
       {"1\x01\t\x1a\x0b" "2\r"}, "12", "12\r\n", Entered},
      {"a C1 control, which UTF-8 spells in two bytes, is not stored", utf8, 38, 80,
       {"1\xc2\x9b" "2\r"}, "12", "12\r\n", Entered},
      {"keys past the 126th are ignored; Backspace makes room again", utf8, 0, 0,
       {ones126 + "99" + DEL + "2\r"}, std::string(125, '1') + "2", ones126 + "\b \b2\r\n",
       Entered},
      {"Ctrl-D on an empty line ends the input", utf8, 38, 80,
       {CTRL_D}, "", "", EndOfInput},
      {"Ctrl-D within a line is ignored", utf8, 38, 80,
       {"1" + CTRL_D + "\r"}, "1", "1\r\n", Entered},
      {"Ctrl-D after erasing the line ends the input", utf8, 38, 80,
       {"1" + DEL + CTRL_D}, "", "1\b \b", EndOfInput},
      // Width 40, prompt of 38: the second character fills the last column, where the
      // terminal holds the cursor; the fourth wraps to the next row.
      {"erasing in the last column and across the wrap", utf8, 38, 40,
       {"12" + DEL + "34" + DEL + DEL + "\r"}, "1",
       "12\x1b[40G\x1b[K34\b \b\x1b[1A\x1b[40G\x1b[K\r\n", Entered},
      {"Esc across the wrap", utf8, 38, 40,
       {"1234" + ESC, "\r"}, "", "1234\b \b\b \b\x1b[1A\x1b[40G\x1b[K\b \b\r\n", Entered},
      {"a prompt that fills the row: the line starts on the next", utf8, 40, 40,
       {"5" + DEL + "6\r"}, "6", "5\b \b6\r\n", Entered},
      {"with the width unknown, always BS SP BS", utf8, 38, 0,
       {"12" + DEL + "\r"}, "1", "12\b \b\r\n", Entered},
      // Code page 866: one byte a letter, the line stored as UTF-8 and echoed in the
      // console's own bytes. 0xA6 is ж, 0x8F П, 0xE0 р.
      {"code page 866: letters stored and echoed", *cp866, 38, 80,
       {"\xa6\x8f\xe0\r"}, "жПр", "\xa6\x8f\xe0\r\n", Entered},
      {"code page 866: Backspace erases a letter of one byte", *cp866, 38, 80,
       {"1\xa6" + DEL + "2\r"}, "12", "1\xa6\b \b2\r\n", Entered},
      {"code page 866: Esc clears the line", *cp866, 38, 80,
       {"\x8f\xe0" + ESC, "7\r"}, "7", "\x8f\xe0\b \b\b \b7\r\n", Entered},
      {"code page 866: cursor keys leave nothing", *cp866, 38, 80,
       {"\xa6\x1b[A\x1bOP\r"}, "ж", "\xa6\r\n", Entered},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Edited edited = edit(c.encoding, c.column, c.width, c.keys);
    EXPECT_EQ(edited.line, c.line) << c.why;
    // Both sides are made visible, so a mismatch shows ESC as <ESC> and a backspace as <8> rather
    // than acting on the terminal that prints it.
    EXPECT_EQ(testing::visibleBytes(edited.echo), testing::visibleBytes(c.echo)) << c.why;
    EXPECT_EQ(edited.outcome, c.outcome) << c.why;
  }
}

TEST(LineEditor, ColumnAfterTheLineForTheNextOne) {
  TerminalLineEditor editor(38, 80);
  std::string echo;
  editor.apply(Key{Key::Kind::Character, "1"}, echo);
  // Two bytes in UTF-8 but one column on the screen; counting bytes would give 41 below instead of
  // 40.
  editor.apply(Key{Key::Kind::Character, "ж"}, echo);
  EXPECT_EQ(editor.column(), 40) << "the prompt and two characters, the letter as one";
  editor.apply(Key{Key::Kind::Enter, {}}, echo);
  EXPECT_EQ(editor.column(), 0) << "the line end's echo puts the cursor in the first column";
}

}  // namespace
}  // namespace toe
