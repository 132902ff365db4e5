#include "console/terminal/key_decoder.h"

#include "console/line_buffer.h"

namespace toe {
namespace {

constexpr unsigned char ESC = 0x1B;

Key keyOf(Key::Kind kind) { return Key{kind, {}}; }

// Parameter and intermediate bytes of a sequence, and the final byte that ends it.
bool isSequenceMiddle(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isSequenceFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

std::vector<Key> KeyDecoder::feed(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      return feedGround(byte);
    case State::Escape:
      if (byte == '[') {
        state_ = State::ControlSequence;
        sequenceLength_ = 0;
        return {};
      }
      if (byte == 'O') {
        state_ = State::SingleShift;
        return {};
      }
      // Not a key's sequence: the ESC was the Esc key, and this byte is a key of its own.
      state_ = State::Ground;
      {
        std::vector<Key> keys{keyOf(Key::Kind::Escape)};
        for (Key& key : feedGround(byte)) keys.push_back(std::move(key));
        return keys;
      }
    case State::ControlSequence:
      if (byte == '[' && sequenceLength_ == 0) {
        state_ = State::LinuxFunction;
        return {};
      }
      ++sequenceLength_;
      if (isSequenceMiddle(byte)) return {};
      break;
    case State::LinuxFunction:
    case State::SingleShift:
      if (state_ == State::SingleShift && isSequenceMiddle(byte)) return {};  // a modifier
      break;
  }
  // The end of a key's sequence. A byte that cannot belong to one cuts the sequence short;
  // the sequence is dropped and the byte read as a key.
  state_ = State::Ground;
  std::vector<Key> keys{keyOf(Key::Kind::Other)};
  if (!isSequenceFinal(byte)) {
    for (Key& key : feedGround(byte)) keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<Key> KeyDecoder::feedGround(unsigned char byte) {
  // Every byte goes through the character decoder, control bytes too, so that one arriving
  // inside a broken multi-byte character ends it.
  std::optional<std::string> character = characters_.feed(byte);
  if (!character) return {};
  const bool lineFeedAfterReturn = afterCarriageReturn_ && *character == "\n";
  afterCarriageReturn_ = *character == "\r";
  if (lineFeedAfterReturn) return {};
  if (character->size() == 1) {
    switch (static_cast<unsigned char>((*character)[0])) {
      case '\r':
      case '\n':
        return {keyOf(Key::Kind::Enter)};
      case 0x7F:
      case '\b':
        return {keyOf(Key::Kind::Backspace)};
      case 0x03:
        return {keyOf(Key::Kind::CtrlC)};
      case 0x04:
        return {keyOf(Key::Kind::CtrlD)};
      case ESC:
        state_ = State::Escape;
        return {};
      default:
        if (isControlCharacter(*character)) return {keyOf(Key::Kind::Other)};
        break;
    }
  }
  return {Key{Key::Kind::Character, std::move(*character)}};
}

std::optional<Key> KeyDecoder::timeOut() {
  const State cut = state_;
  state_ = State::Ground;
  if (cut == State::Ground) return std::nullopt;
  return keyOf(cut == State::Escape ? Key::Kind::Escape : Key::Kind::Other);
}

}  // namespace toe
