// The name of the temporary file that is written beside a file before it takes the file's name:
// hidden by its leading dot, told apart by random letters that nobody can guess, ended by ".tmp"
// so that a person who finds one left (after a power cut) knows it, and within the file system's
// limit on a name's length: the file's own name is cut to make room, never the file's name
// itself.
//   ("out/", "t.csv", 12 random bytes, 255) -> "out/.t.csv.k3q0z81mb2xa.tmp"
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace toe {

// How many random bytes a name takes, one letter each.
inline constexpr std::size_t TEMPORARY_RANDOM_BYTES = 12;

// `folder` with its separator, or empty for the current folder; `limit`: the longest name of
// one file, in bytes.
std::string temporaryName(std::string_view folder, std::string_view name,
                          std::span<const unsigned char, TEMPORARY_RANDOM_BYTES> random,
                          std::size_t limit);

// One try at making a temporary file of a name.
enum class Attempt { Made, NameTaken, Failed };

// Tries the names that `nextName` gives (nothing: it failed) into `name`, with `create`, until a
// file is made or a try fails for another reason than a file of that name being there. Gives up
// after 100 names, which only a folder filled on purpose could all take.
template <class NextName, class Create>
Attempt makeUnderFreshName(NextName nextName, Create create, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::optional<std::string> next = nextName();
    if (!next) return Attempt::Failed;
    name = std::move(*next);
    const Attempt made = create();
    if (made != Attempt::NameTaken) return made;
  }
  return Attempt::NameTaken;
}

}  // namespace toe
