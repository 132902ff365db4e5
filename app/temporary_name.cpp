#include "app/temporary_name.h"

#include <algorithm>

#include "console/utf8_character.h"

namespace toe {

std::string temporaryName(std::string_view folder, std::string_view name,
                          std::span<const unsigned char, TEMPORARY_RANDOM_BYTES> random,
                          std::size_t limit) {
  // One case of letters: on Windows "a" and "A" name one file.
  constexpr std::string_view LETTERS = "0123456789abcdefghijklmnopqrstuvwxyz";
  constexpr std::size_t ADDED = 1 + 1 + TEMPORARY_RANDOM_BYTES + 4;  // ".", ".", letters, ".tmp"
  std::size_t kept = std::min(name.size(), limit > ADDED ? limit - ADDED : 0);
  // Cut at a character's start, so that the name stays UTF-8 if the file's is.
  while (kept > 0 && kept < name.size() && isUtf8Continuation(name[kept])) --kept;
  std::string temporary = std::string(folder) + "." + std::string(name.substr(0, kept)) + ".";
  for (const unsigned char byte : random) temporary += LETTERS[byte % LETTERS.size()];
  return temporary + ".tmp";
}

}  // namespace toe
