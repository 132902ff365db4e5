#include "app/version_text.h"

#include <string_view>

// In the build folder, not among the sources: made anew at each build, since the commit changes
// without a new configure.
#include <build_version.h>

namespace toe {

std::string versionText() { return TOE_VERSION_TEXT; }

std::string licenceLines() {
  const std::string_view text = TOE_VERSION_TEXT;
  return std::string(text.substr(text.find('\n') + 1));
}

}  // namespace toe
