#include "console/windows/windows_console.h"

#include "console/break_key.h"
#include "console/utf16_text.h"
#include "console/windows/break_key.h"
#include "console/windows/handles.h"

namespace toe {
namespace {

constexpr wchar_t CTRL_C = 0x03;
constexpr wchar_t CTRL_Z = 0x1A;

// Keys that change other keys but type nothing themselves.
bool isModifierOnly(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowsConsole::WindowsConsole(int inputFd, int outputFd)
    : input_(handleOf(inputFd)),
      output_(handleOf(outputFd)),
      screen_(outputFd),
      writer_(screen_, TextEncoding::utf8()) {
  DWORD mode = 0;
  GetConsoleMode(input_, &mode);
  savedInputMode_ = mode;
  // Keys one by one, as they are pressed:
  //   no line input and no echo: the program echoes and edits the line itself;
  //   no processed input: Ctrl-C arrives as a key, read at a point the program chooses,
  //     rather than as a signal in the middle of its output;
  //   no mouse and window events: they are not keys;
  //   no terminal input sequences: a cursor key stays one key event instead of ESC [ A.
  SetConsoleMode(input_,
                 mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                            ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT |
                                            ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT));
  GetConsoleMode(output_, &mode);
  savedOutputMode_ = mode;
  // CR and LF move the cursor rather than showing as glyphs, and text that reaches the right
  // edge goes on at the start of the next row.
  SetConsoleMode(output_, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
}

WindowsConsole::~WindowsConsole() {
  SetConsoleMode(input_, savedInputMode_);
  SetConsoleMode(output_, savedOutputMode_);
}

void clearConsoleScreen(void* output) {
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output, &screen)) return;
  const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
  const COORD origin{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterW(output, L' ', cells, origin, &done);
  FillConsoleOutputAttribute(output, screen.wAttributes, cells, origin, &done);
  SetConsoleCursorPosition(output, origin);
}

void WindowsConsole::clearScreen() {
  flush();
  clearConsoleScreen(output_);
}

void WindowsConsole::waitForKey() {
  flush();
  throwIfBreakKeyPressed();
  nextKeyEvent();
}

std::optional<std::string> WindowsConsole::readLine() {
  flush();
  throwIfBreakKeyPressed();
  LineEditor editor(*this);
  for (;;) {
    const std::optional<KeyEvent> event = nextKeyEvent();
    if (!event) return std::nullopt;
    const std::optional<Key> key = lineKeyOf(*event);
    if (!key) continue;
    switch (editor.apply(*key)) {
      case LineEditor::Outcome::Entered:
        return editor.text();
      case LineEditor::Outcome::EndOfInput:
        return std::nullopt;
      case LineEditor::Outcome::Editing:
        break;
    }
  }
}

std::optional<Key> WindowsConsole::lineKeyOf(const KeyEvent& event) {
  if (event.virtualKey == VK_RETURN || event.character == L'\r') return Key{Key::Kind::Enter, {}};
  if (event.virtualKey == VK_BACK || event.character == L'\b') {
    return Key{Key::Kind::Backspace, {}};
  }
  if (event.virtualKey == VK_ESCAPE) return Key{Key::Kind::Escape, {}};
  if (event.character == CTRL_Z) return Key{Key::Kind::CtrlD, {}};
  if (event.character == 0) return Key{Key::Kind::Other, {}};  // a cursor or function key

  // A character beyond U+FFFF comes as two events, one per half of its surrogate pair.
  if (IS_HIGH_SURROGATE(event.character)) {
    highSurrogate_ = event.character;
    return std::nullopt;
  }
  std::string character;
  if (IS_LOW_SURROGATE(event.character)) {
    if (highSurrogate_ == 0) return std::nullopt;
    const wchar_t pair[2] = {highSurrogate_, event.character};
    character = utf8FromWide(std::wstring_view(pair, 2));
  } else {
    character = utf8FromWide(std::wstring_view(&event.character, 1));
  }
  highSurrogate_ = 0;
  return Key{Key::Kind::Character, std::move(character)};
}

void WindowsConsole::stored(const std::string& character) {
  write(character);
  flush();
}

void WindowsConsole::entered() {
  write("\r\n");
  flush();
}

std::optional<WindowsConsole::KeyEvent> WindowsConsole::nextKeyEvent() {
  // Without the break key's handler there is no event: the wait is then on the keys alone.
  const HANDLE waited[2] = {input_, breakKeyEvent()};
  const DWORD waitedCount = waited[1] != nullptr ? 2 : 1;
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(waitedCount, waited, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0 + 1) {
      // Ctrl-Break, or Ctrl-C while the input was processed by the system.
      ResetEvent(waited[1]);
      throwIfBreakKeyPressed();
      continue;
    }
    if (woken != WAIT_OBJECT_0) return std::nullopt;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &count)) return std::nullopt;
    if (count == 0 || record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    const wchar_t character = event.uChar.UnicodeChar;
    // A character typed as Alt and digits on the keypad arrives when Alt is let go.
    const bool altTyped = !event.bKeyDown && event.wVirtualKeyCode == VK_MENU && character != 0;
    if (!event.bKeyDown && !altTyped) continue;
    if (!altTyped && isModifierOnly(event.wVirtualKeyCode)) continue;
    if (character == CTRL_C || event.wVirtualKeyCode == VK_CANCEL) {
      pressBreakKey();
      throwIfBreakKeyPressed();
    }
    return KeyEvent{event.wVirtualKeyCode, character};
  }
}

// Blanks the cell before the cursor, on the row above when the cursor stands in the first
// column of a wrapped line, and moves the cursor there.
void WindowsConsole::erased(int) {
  flush();
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (!GetConsoleScreenBufferInfo(output_, &screen)) return;
  COORD cell = screen.dwCursorPosition;
  if (cell.X > 0) {
    --cell.X;
  } else if (cell.Y > 0) {
    --cell.Y;
    cell.X = static_cast<SHORT>(screen.dwSize.X - 1);
  } else {
    return;
  }
  DWORD written = 0;
  WriteConsoleOutputCharacterW(output_, L" ", 1, cell, &written);
  SetConsoleCursorPosition(output_, cell);
}

}  // namespace toe
