// Turns the bytes that a terminal sends for the keyboard into key presses. A cursor or
// function key arrives as an escape sequence of several bytes (ESC [ A, ESC O P,
// ESC [ 1 5 ~), a letter as one or more bytes of the console's character set; each of these is
// one key. The Esc key alone sends the same ESC byte that opens a sequence: only the time
// before the next byte tells them apart, so the caller reports when no byte came in time.
// CR and LF are Enter, and a CR LF pair, as a paste may bring, is one Enter; DEL and BS
// (Ctrl-H) are Backspace.
#pragma once

#include <optional>
#include <vector>

#include "console/key.h"
#include "console/text_encoding.h"

namespace toe {

class KeyDecoder {
 public:
  explicit KeyDecoder(TextEncoding encoding) : characters_(std::move(encoding)) {}

  // The keys that this byte completes: none while a character or sequence is unfinished,
  // two when it shows that a pending ESC was the Esc key and it starts a key of its own.
  std::vector<Key> feed(unsigned char byte);
  // True while the bytes so far may be the start of a longer sequence: the next byte belongs
  // to it only if it comes at once.
  bool awaitsContinuation() const { return state_ != State::Ground; }
  // No byte came in time: a pending ESC is the Esc key; a sequence cut short is dropped whole.
  std::optional<Key> timeOut();

 private:
  enum class State {
    Ground,
    Escape,           // ESC seen
    ControlSequence,  // ESC [ and parameters, up to a final byte
    LinuxFunction,    // ESC [ [, the Linux console's F1 to F5: one more byte
    SingleShift,      // ESC O, then a final byte
  };
  std::vector<Key> feedGround(unsigned char byte);

  CharacterDecoder characters_;
  State state_ = State::Ground;
  int sequenceLength_ = 0;  // bytes after ESC [ so far
  bool afterCarriageReturn_ = false;
};

}  // namespace toe
