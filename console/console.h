// The text console the program talks through: keys in, text out, and nothing about numbers
// or circuits. One implementation is chosen at start by the platform: a terminal or a console
// window, with our own echo and editing, or a plain stream for pipes and files. Text is UTF-8
// on this side of the interface; each implementation converts at its edge.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toe {

// A line holds at most this many typed characters; further keys are ignored.
inline constexpr int MAX_LINE_CHARACTERS = 126;

// The break key was pressed: thrown from the next key wait, line input or output.
struct BreakKeyPressed {};

// The screen can no longer be written (closed or broken output): the run cannot go on.
struct ConsoleLost {};

class Console {
 public:
  virtual ~Console() = default;

  // Blanks the screen and puts the cursor at the top-left corner.
  virtual void clearScreen() = 0;
  // Waits for one key press without echo; a key that sends several codes is one press.
  // At end of input it returns at once.
  virtual void waitForKey() = 0;
  // Reads one line with echo and editing; Enter is echoed as a line end. Returns the stored
  // line without its line end, or nothing at end of input.
  virtual std::optional<std::string> readLine() = 0;
  // Queues text for the screen at the cursor.
  virtual void write(std::string_view text) = 0;
  // Puts everything queued on the screen, in one write.
  virtual void flush() = 0;
};

}  // namespace toe
