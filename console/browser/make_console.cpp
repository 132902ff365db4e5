// The console in a web page: the page's terminal widget, driven as a raw terminal, with the
// report that the page saves recorded alongside.
//
// The break key is Ctrl-C typed into the widget. It comes as the byte 3 among the keys, which
// the terminal console takes as the break key, as on a POSIX terminal in raw mode; the program
// runs only while no event of the page is handled, so no key can come in any other way.
#include "console/make_console.h"

#include "console/browser/widget_io.h"
#include "console/character_set.h"
#include "console/recording_console.h"
#include "console/terminal/terminal_console.h"

namespace toe {
namespace {

// The widget as a terminal: it sends each key's bytes as typed and echoes nothing itself. It is
// as narrow as the page, a phone's forty columns, where a number broken at the edge would be
// misread.
class WidgetTerminal final : public Terminal {
 public:
  ByteSource& keys() override { return keys_; }
  ByteSink& screen() override { return screen_; }
  int width() const override { return widgetColumns(); }
  bool wrapsAtSpaces() const override { return true; }

 private:
  WidgetKeys keys_;
  WidgetScreen screen_;
};

}  // namespace

// The page has no command line that could send a file to standard output: the widget is the
// screen.
// The page's stop button presses the break key whatever the run holds.
void listenForBreakKey(TerminationSignals) {}

std::unique_ptr<Console> makeConsole(StandardStream) {
  return std::make_unique<RecordingConsole>(
      std::make_unique<TerminalConsole>(std::make_unique<WidgetTerminal>(), consoleEncoding()),
      std::make_unique<PageReport>());
}

// The widget stays on the page after the run, with the panel that tells how it ended.
bool consoleWindowClosesAtExit() { return false; }

}  // namespace toe
