#include "console/terminal/terminal_console.h"

#include "console/break_key.h"
#include "console/escape_sequences.h"
#include "console/line_buffer.h"
#include "console/terminal/terminal_line_editor.h"
#include "console/utf8_character.h"

namespace toe {
namespace {

// How long the byte after an ESC may take to count as part of a key's sequence. A terminal
// sends a key's bytes in one write, so they come together even over a slow remote line;
// the cost of the wait is only that a lone Esc acts this much later.
constexpr int SEQUENCE_GAP_MILLISECONDS = 100;

}  // namespace

TerminalConsole::TerminalConsole(std::unique_ptr<Terminal> terminal, TextEncoding encoding)
    : terminal_(std::move(terminal)),
      reader_(terminal_->keys()),
      writer_(terminal_->screen(), encoding),
      decoder_(encoding) {}

TerminalConsole::~TerminalConsole() {
  try {
    showHeldText();
  } catch (const BreakKeyPressed&) {
    // Pressed as the run ends: it stays pressed for whoever asks next (the files' writing).
    pressBreakKey();
  }
  try {
    writer_.flush();
  } catch (const ConsoleLost&) {
    // Nobody can see the screen any more; the terminal is given back all the same.
  }
}

void TerminalConsole::clearScreen() {
  showHeldText();
  writer_.write(escape::CLEAR_SCREEN);
  wrap_.restart();
  column_ = 0;
  row_.clear();
}

void TerminalConsole::write(std::string_view text) {
  if (!terminal_->wrapsAtSpaces()) {
    show(text);
    return;
  }
  std::string shown;
  wrap_.place(text, terminal_->width(), shown);
  show(shown);
}

void TerminalConsole::flush() {
  showHeldText();
  writer_.flush();
}

void TerminalConsole::showHeldText() {
  if (!terminal_->wrapsAtSpaces()) return;
  std::string shown;
  wrap_.release(terminal_->width(), shown);
  show(shown);
}

void TerminalConsole::show(std::string_view text) {
  writer_.write(text);
  // The column where the next line input starts, for erasing across the right edge, and the
  // text before it, for showing the line again. The report writes only printable characters
  // and CR LF.
  for (char byte : text) {
    if (byte == '\r' || byte == '\n') {
      column_ = 0;
      row_.clear();
    } else {
      row_ += byte;
      if (!isUtf8Continuation(byte) && !isControlCharacter(std::string_view(&byte, 1))) ++column_;
    }
  }
}

void TerminalConsole::waitForKey() {
  flush();
  throwIfBreakKeyPressed();
  if (inputEnded_) return;
  const std::optional<Key> key = nextKey();
  if (!key) {
    inputEnded_ = true;
  } else if (key->kind == Key::Kind::CtrlC) {
    pressBreakKey();
    throwIfBreakKeyPressed();
  }
}

std::optional<std::string> TerminalConsole::readLine() {
  flush();
  throwIfBreakKeyPressed();
  if (inputEnded_) return std::nullopt;
  TerminalLineEditor editor(column_, terminal_->width());
  const LineBeingEdited editing(editing_, editor);
  for (;;) {
    std::optional<Key> key = nextKey();
    if (!key) {
      // The terminal has gone: a line begun still counts, as a last line without its end
      // does on a stream.
      inputEnded_ = true;
      if (editor.text().empty()) return std::nullopt;
      key = Key{Key::Kind::Enter, {}};
    }
    if (key->kind == Key::Kind::CtrlC) {
      pressBreakKey();
      throwIfBreakKeyPressed();
    }
    std::string echo;
    const LineEditor::Outcome outcome = editor.apply(*key, echo);
    // Straight to the writer: the editor has already accounted for where its echo leaves
    // the cursor.
    writer_.write(echo);
    column_ = editor.column();
    if (outcome == LineEditor::Outcome::Entered) {
      // The editor's line end has put the cursor at the start of a row, where the wrapping of
      // what is written next begins.
      row_.clear();
      wrap_.restart();
      return editor.text();
    }
    if (outcome == LineEditor::Outcome::EndOfInput) {
      inputEnded_ = true;
      return std::nullopt;
    }
  }
}

std::optional<Key> TerminalConsole::nextKey() {
  while (keys_.empty()) {
    if (terminal_->takeContinued()) showRowAgain();
    // Before waiting for the user, the screen shows every key handled so far; keys typed
    // ahead are shown together, in one write.
    if (!reader_.hasBuffered()) writer_.flush();
    if (decoder_.awaitsContinuation()) {
      const int byte = reader_.nextWithin(SEQUENCE_GAP_MILLISECONDS);
      if (byte < 0) {
        if (std::optional<Key> key = decoder_.timeOut()) keys_.push_back(std::move(*key));
        continue;
      }
      for (Key& key : decoder_.feed(static_cast<unsigned char>(byte))) keys_.push_back(key);
    } else {
      const int byte = reader_.next();
      if (byte < 0) {
        if (reader_.ended()) return std::nullopt;
        continue;  // the wait was cut short by a continue
      }
      for (Key& key : decoder_.feed(static_cast<unsigned char>(byte))) keys_.push_back(key);
    }
  }
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalConsole::showRowAgain() {
  // From the start of the cursor's row: after a stop the shell has left the cursor at the
  // start of a fresh line, and where nobody wrote, the row is written over with itself. (A line
  // that had wrapped leaves its rows above as they were.)
  writer_.write("\r" + std::string(escape::ERASE_TO_ROW_END) + row_);
  if (editing_ != nullptr) writer_.write(editing_->text());
}

}  // namespace toe
