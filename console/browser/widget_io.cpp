#include "console/browser/widget_io.h"

#include <emscripten.h>

// The page's side of each call. The bytes are copied out of the program's memory at once:
// the widget parses what it is given later, when the memory may hold other things.
EM_ASYNC_JS(int, toeReadKeys, (unsigned char* buffer, int size, int timeoutMilliseconds), {
  const bytes = await Module.toeWidget.readKeys(size, timeoutMilliseconds);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, toeShow, (const char* bytes, int size),
      { Module.toeWidget.show(HEAPU8.slice(bytes, bytes + size)); });

EM_JS(void, toeRecord, (const char* bytes, int size),
      { Module.toeWidget.record(HEAPU8.slice(bytes, bytes + size)); });

EM_JS(void, toeTell, (const char* bytes, int size),
      { Module.toeWidget.tell(HEAPU8.slice(bytes, bytes + size)); });

EM_JS(int, toeColumns, (), { return Module.toeWidget.columns(); });

namespace toe {

long WidgetKeys::read(unsigned char* buffer, std::size_t size, int timeoutMilliseconds) {
  return toeReadKeys(buffer, static_cast<int>(size), timeoutMilliseconds);
}

bool WidgetScreen::write(std::string_view bytes) {
  toeShow(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

bool PageReport::write(std::string_view bytes) {
  toeRecord(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

bool PageMessages::write(std::string_view bytes) {
  toeTell(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

int widgetColumns() { return toeColumns(); }

}  // namespace toe
