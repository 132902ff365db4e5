#include "console/terminal/word_wrap.h"

#include <algorithm>

#include "console/escape_sequences.h"
#include "console/utf8_character.h"

namespace toe {
namespace {

// A frame's dashes: no number has more than one in a row (its sign, or its exponent's).
constexpr std::size_t SHORTEST_RULER = 4;

int characters(std::string_view text) { return static_cast<int>(utf8CharacterCount(text)); }

// The length of the run of dashes at the start of `text`.
std::size_t dashesAtStart(std::string_view text) {
  const std::size_t end = text.find_first_not_of('-');
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

void WordWrap::place(std::string_view text, int width, std::string& shown) {
  for (const char byte : text) {
    if (byte == '\r' || byte == '\n') {
      placeWord(width, shown);
      // Spaces at the end of a row show nothing; past the edge they would start a new row.
      if (width <= 0 || column_ + spaces_ <= width)
        shown.append(static_cast<std::size_t>(spaces_), ' ');
      spaces_ = 0;
      shown += byte;
      column_ = 0;
    } else if (byte == ' ') {
      placeWord(width, shown);
      ++spaces_;
    } else {
      word_ += byte;
    }
  }
}

void WordWrap::release(int width, std::string& shown) {
  placeWord(width, shown);
  if (spaces_ == 0) return;
  if (width > 0 && column_ + spaces_ > width) {
    breakRow(spaces_, shown);
  } else {
    shown.append(static_cast<std::size_t>(spaces_), ' ');
    column_ += spaces_;
  }
  spaces_ = 0;
}

void WordWrap::restart() {
  word_.clear();
  spaces_ = 0;
  column_ = 0;
}

void WordWrap::placeWord(int width, std::string& shown) {
  if (word_.empty()) return;
  std::string_view rest = word_;
  while (!rest.empty()) {
    // The next piece: a ruler that may break anywhere, or the text up to the next ruler.
    std::size_t length = dashesAtStart(rest);
    const bool ruler = length >= SHORTEST_RULER;
    if (!ruler) {
      length = 0;
      while (length < rest.size()) {
        const std::size_t dashes = dashesAtStart(rest.substr(length));
        if (dashes >= SHORTEST_RULER) break;
        length += std::max<std::size_t>(dashes, 1);
      }
    }
    const std::string_view piece = rest.substr(0, length);
    rest.remove_prefix(length);
    const int count = characters(piece);
    // The spaces before the word stand before its first piece, or give way to a line end.
    const int before = spaces_;
    spaces_ = 0;
    const int needed = before + (ruler ? 1 : count);
    if (width > 0 && column_ > 0 && column_ + needed > width) {
      breakRow(before, shown);
    } else {
      shown.append(static_cast<std::size_t>(before), ' ');
      column_ += before;
    }
    if (ruler) {
      placeBreakable(piece, width, shown);
    } else {
      placeSolid(piece, count, width, shown);
    }
  }
  word_.clear();
}

void WordWrap::placeSolid(std::string_view piece, int count, int width, std::string& shown) {
  if (width <= 0 || column_ + count <= width) {
    shown += piece;
    column_ += count;
    return;
  }
  // Wider than the whole screen: it must break, and breaks at the edge.
  placeBreakable(piece, width, shown);
}

void WordWrap::placeBreakable(std::string_view piece, int width, std::string& shown) {
  for (std::size_t at = 0; at < piece.size();) {
    std::size_t end = at + 1;
    while (end < piece.size() && isUtf8Continuation(piece[end])) ++end;
    if (width > 0 && column_ == width) breakRow(0, shown);
    shown += piece.substr(at, end - at);
    ++column_;
    at = end;
  }
}

void WordWrap::breakRow(int spaces, std::string& shown) {
  shown += escape::softBreak(spaces);
  column_ = 0;
}

}  // namespace toe
