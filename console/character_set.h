// The character set of the user's console, which each platform finds in its own way; each
// platform folder supplies these.
#pragma once

#include <optional>

#include "console/text_encoding.h"

namespace toe {

// The set that the user's console shows: UTF-8, unless the locale of the environment uses
// one of the single-byte Cyrillic sets.
TextEncoding consoleEncoding();
// The byte tables of a single-byte Cyrillic set, or nothing when the system lacks them.
std::optional<TextEncoding> cyrillicEncoding(CyrillicCharset charset);

}  // namespace toe
