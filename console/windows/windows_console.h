// The console when a person types at a Windows console: key events rather than bytes, with
// our own echo and line editing, and the text written as UTF-16 so that it shows whatever
// code page the console has. The console's modes are changed for the run and given back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/key.h"
#include "console/line_editor.h"
#include "console/screen_writer.h"
#include "console/windows/byte_io.h"

namespace toe {

// Blanks the whole screen buffer of a console's output handle (HANDLE) and puts the cursor at
// the top-left corner, through the console's own calls, which every Windows console obeys.
void clearConsoleScreen(void* output);

class WindowsConsole final : public Console, private LineEditor::Echo {
 public:
  // Both descriptors belong to the console: GetConsoleMode works on their handles.
  WindowsConsole(int inputFd, int outputFd);
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Blanks the whole screen buffer and puts the cursor at the top-left corner.
  void clearScreen() override;
  // Waits for one key pressed down: a cursor or function key is one press; Shift, Ctrl, Alt
  // and the lock keys alone are none.
  void waitForKey() override;
  // Backspace deletes the last character, Esc the whole line, Enter ends it and is echoed as
  // CR LF; Ctrl-Z on an empty line ends the input, as it does for Windows programs.
  std::optional<std::string> readLine() override;
  void write(std::string_view text) override { writer_.write(text); }
  void flush() override { writer_.flush(); }

 private:
  struct KeyEvent {
    std::uint16_t virtualKey;
    wchar_t character;  // 0 for a key that types nothing
  };
  // The next key pressed down, or nothing when the console can no longer be read. Acts on
  // the break key, whether it comes as Ctrl-C among the keys or as a control event.
  std::optional<KeyEvent> nextKeyEvent();
  // The key of the line editor that a key event is, or nothing while a character beyond
  // U+FFFF waits for the second half of its surrogate pair.
  std::optional<Key> lineKeyOf(const KeyEvent& event);

  // The echo goes straight to the console's screen buffer: a stored character is written,
  // an erased one blanked by the console's calls.
  void stored(const std::string& character) override;
  void erased(int index) override;
  void entered() override;

  void* input_;  // the console's handles (HANDLE)
  void* output_;
  unsigned long savedInputMode_ = 0, savedOutputMode_ = 0;
  HandleSink screen_;
  ScreenWriter writer_;
  wchar_t highSurrogate_ = 0;  // the first half of a character beyond U+FFFF
};

}  // namespace toe
