// Bytes made readable in a failure message: ESC as <ESC>, a carriage return as \r, a line
// feed as \n followed by a real line break (so that a screen reads as its rows), any other
// control byte as <its number>. Bytes above 127 stay as they are, UTF-8 text readable; with
// `HighBytes::AsCodes` they are shown as \xNN, for random bytes that are no text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace toe::testing {

enum class HighBytes { AsTheyAre, AsCodes };

inline std::string visibleBytes(std::string_view bytes, HighBytes high = HighBytes::AsTheyAre) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1B) {
      out += "<ESC>";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\n') {
      out += "\\n\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "<" + std::to_string(byte) + ">";
    } else if (byte > 0x7F && high == HighBytes::AsCodes) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace toe::testing
