// What --version says: the program, its version, the commit it was built from and its licence.
// The build writes the text (cmake/build_version.cmake), and the page shows the same file.
#pragma once

#include <string>

namespace toe {

// "toe-transient 2.0.0 (commit 0123456789ab)\nCopyright (c) ...\n" and the licence's lines.
std::string versionText();

// The lines of versionText() after the first: the copyright and the licence.
std::string licenceLines();

}  // namespace toe
