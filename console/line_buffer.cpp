/*
 * Keeps the text and its character count in step: the limit counts characters, while the text
 * grows by whole UTF-8 sequences.
 */
#include "console/line_buffer.h"

#include "console/console.h"
#include "console/text_encoding.h"

namespace toe {

bool isControlCharacter(std::string_view character) {
  if (character.empty()) return true;
  const auto first = static_cast<unsigned char>(character[0]);
  if (first < 0x20 || first == 0x7F) return true;
  // In UTF-8 the C1 controls are C2 80 to C2 9F; C2 A0, the no-break space, passes.
  return first == 0xC2 && character.size() == 2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

bool LineBuffer::add(std::string_view character) {
  if (length_ >= MAX_LINE_CHARACTERS) return false;
  if (isControlCharacter(character) && character != std::string_view("", 1)) return false;
  text_ += character;
  ++length_;
  return true;
}

bool LineBuffer::eraseLast() {
  if (length_ == 0) return false;
  // The last character may take several bytes, and all must go together.
  text_.resize(text_.size() - lastCharacterLength(text_));
  --length_;
  return true;
}

void LineBuffer::clear() {
  text_.clear();
  length_ = 0;
}

}  // namespace toe
