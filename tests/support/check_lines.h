// The check's section as the tests read it: each line that the section broke to fit a console
// joined again to the line it continues, so that a test finds a sentence wherever it broke.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toe::testing {

// The section's lines, a line that starts with spaces joined to the one before with one space.
inline std::vector<std::string> joinedCheckLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text.remove_prefix(std::min(text.size(), end + 1));
    if (!lines.empty() && line.starts_with(' ')) {
      line.remove_prefix(line.find_first_not_of(' '));
      lines.back() += " " + std::string(line);
    } else {
      lines.emplace_back(line);
    }
  }
  return lines;
}

// The whole section so joined, its lines ending in "\n".
inline std::string joinedCheck(std::string_view text) {
  std::string joined;
  for (const std::string& line : joinedCheckLines(text)) joined += line + "\n";
  return joined;
}

}  // namespace toe::testing
