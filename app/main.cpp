// The calculator's entry point: a console for this run, then the dialogue.
#include <clocale>

#include "console/make_console.h"
#include "dialogue/dialogue_flow.h"

int main() {
  // Only the character set comes from the environment: numbers are read and written by the
  // program's own rules, never by the locale's.
  std::setlocale(LC_CTYPE, "");
  auto console = toe::makeConsole();
  return toe::runDialogue(*console);
}
