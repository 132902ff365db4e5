#include "grading/report_file_name.h"

#include <cstddef>
#include <optional>

#include "console/utf8_character.h"

namespace toe {
namespace {

// What no name may hold: the control characters (C0, DEL, C1), which a terminal listing the
// folder would obey, and the characters that Windows reserves for paths and patterns.
bool refusedInName(char32_t code) {
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return true;
  return std::u32string_view(U"\\/:*?\"<>|").find(code) != std::u32string_view::npos;
}

// The lower-case letter of a capital of Latin (Latin-1 and Extended-A), Greek or Cyrillic;
// any other character as it is.
char32_t folded(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 0x20;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;  // À to Þ, not ×
  // Extended-A pairs each capital with the small letter after it: even capitals from Ā to
  // Ķ and from Ŋ to Ŷ, odd ones from Ĺ to Ň and from Ź to Ž.
  if ((code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177)) return code | 1;
  if ((code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E)) {
    return code % 2 == 1 ? code + 1 : code;
  }
  if (code >= 0x391 && code <= 0x3AB && code != 0x3A2) return code + 0x20;  // Α to Ϋ
  if (code == 0x386) return 0x3AC;                                          // Ά
  if (code >= 0x388 && code <= 0x38A) return code + 0x25;                   // Έ, Ή, Ί
  if (code == 0x38C) return 0x3CC;                                          // Ό
  if (code == 0x38E || code == 0x38F) return code + 0x3F;                   // Ύ, Ώ
  if (code >= 0x410 && code <= 0x42F) return code + 0x20;                   // А to Я
  if (code >= 0x400 && code <= 0x40F) return code + 0x50;  // Ѐ to Џ: Ё, Є, І, Ї
  if (code == 0x490) return 0x491;                         // Ґ
  return code;
}

}  // namespace

bool isWindowsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (base.ends_with(' ')) base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (upper == device) return true;
  }
  if (!upper.starts_with("COM") && !upper.starts_with("LPT")) return false;
  const std::string_view number = std::string_view(upper).substr(3);
  if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
  return number == "\u00B9" || number == "\u00B2" || number == "\u00B3";
}

std::string reportFileName(std::string_view variantName) {
  while (variantName.starts_with(' ')) variantName.remove_prefix(1);
  std::string name;
  while (!variantName.empty()) {
    const std::optional<Utf8Character> character = firstUtf8Character(variantName);
    const std::size_t size = character ? character->size : 1;
    name += character && !refusedInName(character->code) ? variantName.substr(0, size) : "_";
    variantName.remove_prefix(size);
  }
  // Windows drops them, so that two names would be one file there and two elsewhere.
  while (name.ends_with(' ') || name.ends_with('.')) name.pop_back();
  // Never hidden, never read as an option.
  if (name.starts_with('.') || name.starts_with('-')) name.front() = '_';
  if (name.empty()) name.push_back('_');
  if (isWindowsDeviceName(name)) name.insert(0, 1, '_');
  return name + ".txt";
}

std::string foldedFileName(std::string_view fileName) {
  std::string result;
  while (!fileName.empty()) {
    const std::optional<Utf8Character> character = firstUtf8Character(fileName);
    if (!character) {
      result += fileName.front();
      fileName.remove_prefix(1);
      continue;
    }
    appendUtf8(folded(character->code), result);
    fileName.remove_prefix(character->size);
  }
  return result;
}

}  // namespace toe
