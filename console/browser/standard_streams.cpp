#include "console/standard_streams.h"

#include "console/browser/widget_io.h"

namespace toe {

// The page's terminal widget is the program's terminal: it shows the report and takes the keys.
// The error stream goes to the page instead, which keeps it out of the terminal and the report.
bool isTerminal(StandardStream) { return true; }

std::unique_ptr<ByteSink> standardSink(StandardStream stream) {
  if (stream == StandardStream::Error) return std::make_unique<PageMessages>();
  return std::make_unique<WidgetScreen>();
}

}  // namespace toe
