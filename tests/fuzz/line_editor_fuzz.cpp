// Fuzzes the terminal's line editing over arbitrary key bytes. The stored line never holds
// more than 126 characters or a control character, and the echo, played on a small model of
// a terminal (wrapping at the right edge, BS, CUU, CHA, EL), shows exactly the stored line
// after the prompt.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "console/character_set.h"
#include "console/console.h"
#include "console/line_buffer.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_line_editor.h"
#include "console/text_encoding.h"
#include "console/utf8_character.h"

namespace {

// A terminal screen that keeps characters by cell, with the pending wrap of a real one:
// writing the last column leaves the cursor there until the next character.
class ModelTerminal {
 public:
  ModelTerminal(int width, int promptLength) : width_(width) {
    for (int i = 0; i < promptLength; ++i) print("P");
  }

  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B) {  // ESC [ digits final
        std::size_t end = i + 2;
        int count = 0;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
          count = count * 10 + (bytes[end++] - '0');
        }
        if (end >= bytes.size() || bytes[i + 1] != '[') std::abort();
        control(bytes[end], count);
        i = end + 1;
      } else if (byte == '\b') {
        wrapPending_ = false;
        if (column_ > 0) --column_;
        ++i;
      } else if (byte == '\r') {
        column_ = 0;
        wrapPending_ = false;
        ++i;
      } else if (byte == '\n') {
        ++row_;
        wrapPending_ = false;
        ++i;
      } else if (byte < 0x20 || byte == 0x7F) {
        std::abort();  // no other control code may reach the screen
      } else {
        std::size_t length = 1;
        while (i + length < bytes.size() && toe::isUtf8Continuation(bytes[i + length])) ++length;
        print(bytes.substr(i, length));
        i += length;
      }
    }
  }

  std::string cell(int row, int column) const {
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? " " : found->second;
  }

 private:
  void print(const std::string& character) {
    if (wrapPending_) {
      ++row_;
      column_ = 0;
      wrapPending_ = false;
    }
    cells_[{row_, column_}] = character;
    if (width_ > 0 && column_ == width_ - 1) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
  }
  void control(char final, int count) {
    wrapPending_ = false;
    switch (final) {
      case 'A':
        row_ -= count == 0 ? 1 : count;
        if (row_ < 0) std::abort();
        break;
      case 'G':
        column_ = (count == 0 ? 1 : count) - 1;
        break;
      case 'K':
        for (auto it = cells_.lower_bound({row_, column_});
             it != cells_.end() && it->first.first == row_;)
          it = cells_.erase(it);
        break;
      default:
        std::abort();
    }
  }

  int width_;
  int row_ = 0, column_ = 0;
  bool wrapPending_ = false;
  std::map<std::pair<int, int>, std::string> cells_;
};

// The number of characters in well-formed UTF-8 text: its bytes that are not continuations.
int countCharacters(const std::string& utf8) {
  return static_cast<int>(toe::utf8CharacterCount(utf8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 4 == 0 ? 0 : 8 + data[0] % 73;  // 0: the width is not known
  const int prompt = data[1] % 100;
  const toe::TextEncoding encoding =
      data[2] % 2
          ? toe::TextEncoding::utf8()
          : toe::cyrillicEncoding(toe::CyrillicCharset::Cp866).value_or(toe::TextEncoding::utf8());

  toe::KeyDecoder decoder(encoding);
  toe::TerminalLineEditor editor(prompt, width);
  ModelTerminal screen(width, prompt);
  std::string echo;
  bool done = false;
  auto apply = [&](const toe::Key& key) {
    if (!done && editor.apply(key, echo) != toe::LineEditor::Outcome::Editing) done = true;
  };
  for (std::size_t i = 3; i < size && !done; ++i) {
    // Byte 0xFF stands for a pause in typing: a pending ESC becomes the Esc key.
    if (data[i] == 0xFF) {
      if (auto key = decoder.timeOut()) apply(*key);
      continue;
    }
    for (const toe::Key& key : decoder.feed(data[i])) apply(key);
  }

  const std::string& line = editor.text();
  if (countCharacters(line) > toe::MAX_LINE_CHARACTERS) std::abort();
  std::string rest = line;
  int index = 0;
  screen.play(echo);
  while (!rest.empty()) {
    std::size_t characterLength = 1;
    while (characterLength < rest.size() && toe::isUtf8Continuation(rest[characterLength]))
      ++characterLength;
    const std::string character = rest.substr(0, characterLength);
    if (toe::isControlCharacter(character)) std::abort();
    const int cellIndex = prompt + index;
    const int row = width ? cellIndex / width : 0, column = width ? cellIndex % width : cellIndex;
    if (screen.cell(row, column) != character) std::abort();
    rest.erase(0, characterLength);
    ++index;
  }
  // Past the line's end, the screen shows nothing of erased characters.
  for (int extra = 0; extra < 4; ++extra) {
    const int cellIndex = prompt + index + extra;
    const int row = width ? cellIndex / width : 0, column = width ? cellIndex % width : cellIndex;
    if (screen.cell(row, column) != " ") std::abort();
  }
  return 0;
}
