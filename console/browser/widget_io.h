// The terminal widget of the web page, as bytes: the keys it sends, the screen it shows, and
// the page's copy of the report. The page's script hands them to the program as the object
// `toeWidget` of the module (web/program_run.js); each call here goes to it:
//   readKeys(size, timeoutMilliseconds) -> Promise of a Uint8Array of at most `size` bytes,
//                                          empty when nothing came in time (-1: no limit)
//   show(bytes), record(bytes)          -> the screen, the saved report
//   tell(bytes)                         -> what the program says beside the report
//   columns()                           -> the widget's width in columns
#pragma once

#include "console/byte_stream.h"

namespace toe {

// The keys typed into the widget, as a terminal sends them: UTF-8, Enter as CR, Backspace as
// DEL, Esc and the cursor keys with their sequences, Ctrl-C as the byte 3. Waiting suspends
// the program (Asyncify) and gives the page back to the browser until a key comes or the
// time is up. The widget's input never ends: Ctrl-D is how the user ends it.
class WidgetKeys final : public ByteSource {
 public:
  long read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) override;
};

// The widget's screen: UTF-8 text and terminal sequences, shown as they come.
class WidgetScreen final : public ByteSink {
 public:
  bool write(std::string_view bytes) override;
};

// The report that the page's save button downloads.
class PageReport final : public ByteSink {
 public:
  bool write(std::string_view bytes) override;
};

// The program's error stream: its notes about the files of the graph and the table. The page
// tells how a run ended in words of its own, so these stay off the terminal and the report.
class PageMessages final : public ByteSink {
 public:
  bool write(std::string_view bytes) override;
};

// The widget's width in columns; the page fits it to the window.
int widgetColumns();

}  // namespace toe
