#include "report/text_output.h"

#include "numbers/number_format.h"

namespace toe {
namespace {

Console* activeConsole = nullptr;
std::vector<PrintedNumber>* printedNumbers = nullptr;

Console& console() { return *activeConsole; }

}  // namespace

void useConsole(Console& active) { activeConsole = &active; }

void writeText(std::string_view text) { console().write(text); }

void recordPrintedNumbers(std::vector<PrintedNumber>* record) { printedNumbers = record; }

void writeReal(Ext x, int width, int decimals) {
  console().write(formatReal(x, width, decimals));
  // Only once the screen has taken it: a number cut off by the break key was never shown.
  if (printedNumbers != nullptr) printedNumbers->push_back({x, decimals});
}

void writeLineEnd() { console().write("\r\n"); }

void writeNumberLine(std::string_view label, std::initializer_list<NumberThenText> pieces) {
  writeText(label);
  for (const NumberThenText& piece : pieces) {
    writeReal(piece.number, piece.width, piece.decimals);
    writeText(piece.text);
  }
  writeLineEnd();
}

}  // namespace toe
