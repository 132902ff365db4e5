#include "report/run_context.h"

#include "numbers/number_format.h"

namespace toe {

RunContext::RunContext(Console& console, std::vector<PrintedNumber>* record)
    : console_(console), record_(record) {}

void RunContext::writeText(std::string_view text) { console_.write(text); }

void RunContext::writeReal(Ext x, int width, int decimals) {
  console_.write(formatReal(x, width, decimals));
  // Only once the screen has taken it: a number cut off by the break key was never shown.
  if (record_ != nullptr) record_->push_back({x, decimals});
}

void RunContext::writeLineEnd() { console_.write("\r\n"); }

void RunContext::writeNumberLine(std::string_view label,
                                 std::initializer_list<NumberThenText> pieces) {
  writeText(label);
  for (const NumberThenText& piece : pieces) {
    writeReal(piece.number, piece.width, piece.decimals);
    writeText(piece.text);
  }
  writeLineEnd();
}

}  // namespace toe
