#include "report/text_output.h"

#include "console/console.h"
#include "numbers/number_format.h"

namespace toe {

void writeText(std::string_view text) { console().write(text); }

void writeChar(char c) { console().write(std::string_view(&c, 1)); }

void writeReal(Ext x, int width, int decimals) {
  console().write(formatReal(x.value(), width, decimals));
}

void writeLineEnd() { console().write("\r\n"); }

}  // namespace toe
