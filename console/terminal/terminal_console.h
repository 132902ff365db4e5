// The console on a terminal that the program drives itself: raw keys, with the program's own
// echo and line editing, so that the title screen takes any one key unseen and a line is
// edited by the keys the course's program always had (Backspace, Esc, Enter, at most 126
// characters).
#pragma once

#include <deque>
#include <memory>

#include "console/byte_reader.h"
#include "console/console.h"
#include "console/screen_writer.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_line_editor.h"
#include "console/terminal/word_wrap.h"

namespace toe {

class TerminalConsole final : public Console {
 public:
  // `terminal` already sends its keys raw and echoes nothing itself.
  TerminalConsole(std::unique_ptr<Terminal> terminal, TextEncoding encoding);
  // Puts the last text on the screen, then gives the terminal back.
  ~TerminalConsole() override;

  void clearScreen() override;
  // Any key: a character, Enter, Esc, or a cursor or function key with all its bytes. Ctrl-C
  // is the break key here as everywhere.
  void waitForKey() override;
  // Backspace erases the last character, Esc the whole line, Enter ends it; Ctrl-D on an
  // empty line ends the input. Other control keys and cursor and function keys are ignored.
  std::optional<std::string> readLine() override;
  void write(std::string_view text) override;
  void flush() override;

 private:
  // Writes text as the screen shows it, its rows broken already where they are.
  void show(std::string_view shown);
  // Shows the text that the wrapping holds back until it knows where a word ends.
  void showHeldText();

  // The next key typed, or nothing once the terminal has no more input.
  std::optional<Key> nextKey();
  // The row of the cursor as the program wrote it, the line being typed included: after a stop
  // and continue, the screen may show the shell's text there instead.
  void showRowAgain();

  // Points at the line being typed for as long as readLine edits it.
  class LineBeingEdited {
   public:
    LineBeingEdited(const TerminalLineEditor*& slot, const TerminalLineEditor& editor)
        : slot_(slot) {
      slot_ = &editor;
    }
    ~LineBeingEdited() { slot_ = nullptr; }
    LineBeingEdited(const LineBeingEdited&) = delete;
    LineBeingEdited& operator=(const LineBeingEdited&) = delete;

   private:
    const TerminalLineEditor*& slot_;
  };

  // Declared first, so the terminal is given back after everything else is done.
  std::unique_ptr<Terminal> terminal_;
  ByteReader reader_;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  WordWrap wrap_;
  std::deque<Key> keys_;  // decoded but not yet used: typed ahead
  int column_ = 0;        // characters shown since the last line end
  std::string row_;       // the text shown since the last line end
  const TerminalLineEditor* editing_ = nullptr;
  bool inputEnded_ = false;  // Ctrl-D or a closed terminal: no more lines will come
};

}  // namespace toe
