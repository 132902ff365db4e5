/*
 * Two passes over the list: the first sums the sizes, so that the appends need no regrowth.
 */
#include "waveforms/text_pieces.h"

namespace toe {

std::string joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace toe
