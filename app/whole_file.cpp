// What the writer does alike on every system; the rest, with the destructor that needs the
// system's own Target, is in whole_file_posix.cpp and whole_file_windows.cpp.
#include "app/whole_file.h"

namespace toe {

bool WholeFile::fail(std::string reason) {
  if (!failure_) failure_ = std::move(reason);
  abandon();
  return false;
}

}  // namespace toe
