#include "report/number_input.h"

#include "numbers/number_parser.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

// The blanks and the line end, codes 1 to 32. A NUL, which only a stream brings, is a
// character of the line like a letter, so a line of them is no number.
bool isSeparator(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 32; }

}  // namespace

Ext NumberInput::readReal() {
  countStep();
  for (;;) {
    if (!line_) {
      auto typed = console_.readLine();
      if (!typed) runtimeStop(StopCode::InvalidNumber);  // no number will ever come
      line_ = *typed + "\r\n";
      position_ = 0;
    }
    while (position_ < line_->size() && isSeparator((*line_)[position_])) ++position_;
    if (position_ < line_->size()) break;
    line_.reset();  // an empty line or one of spaces: the number is on a later line
  }
  const std::size_t start = position_;
  while (position_ < line_->size() && position_ - start < MAX_TOKEN_LENGTH &&
         !isSeparator((*line_)[position_]))
    ++position_;
  const ParsedNumber number =
      parseNumber(std::string_view(*line_).substr(start, position_ - start));
  if (number.error) runtimeStop(StopCode::InvalidNumber);
  return number.value;
}

void NumberInput::skipLine() {
  if (line_) {
    line_.reset();
    return;
  }
  console_.readLine();
}

}  // namespace toe
