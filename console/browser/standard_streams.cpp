#include "console/standard_streams.h"

#include "console/browser/widget_io.h"

namespace toe {

// The page has one stream for the person: its terminal widget, which shows what the program
// says as well as the report. The keys come from it too.
bool isTerminal(StandardStream) { return true; }

std::unique_ptr<ByteSink> standardSink(StandardStream) { return std::make_unique<WidgetScreen>(); }

}  // namespace toe
