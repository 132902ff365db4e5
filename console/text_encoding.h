// The character set of the user's console. Inside, all text is UTF-8; a console whose locale
// uses a single-byte Cyrillic set (code page 866, KOI8-R, CP1251, ISO-8859-5) gets its text
// converted at the edge, and its typed bytes are converted back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace toe {

// The single-byte Cyrillic sets that a console may use in place of UTF-8.
enum class CyrillicCharset { Cp866, Koi8R, Cp1251, Iso8859_5 };

// The set that a locale's or system's name stands for ("IBM866", "koi8-r", "windows-1251",
// "ISO_8859-5"; compared without case, '-' or '_'), or nothing when it is none of them.
std::optional<CyrillicCharset> cyrillicCharsetNamed(std::string_view name);
// The set's name in IANA's registry ("IBM866", "KOI8-R", "windows-1251", "ISO-8859-5"), which
// the C library's iconv and a browser's TextDecoder both know it by.
std::string_view ianaName(CyrillicCharset charset);

class TextEncoding {
 public:
  // Each byte of a single-byte set as UTF-8; empty where the set has no character.
  using ByteTable = std::array<std::string, 256>;

  static TextEncoding utf8() { return TextEncoding(); }
  static TextEncoding singleByte(const ByteTable& toUtf8);

  bool isUtf8() const { return tables_ == nullptr; }

  // UTF-8 text as the console's bytes; a character the set lacks becomes '?'.
  std::string encode(std::string_view utf8) const;
  // One byte of a single-byte set as UTF-8, or empty when the set has no character there.
  const std::string& decodeByte(unsigned char byte) const { return tables_->toUtf8[byte]; }

 private:
  // A character's UTF-8 bytes packed into one number with their count, so that a lookup
  // compares numbers, not strings: the report is encoded a character at a time.
  using PackedCharacter = std::uint64_t;
  static std::optional<PackedCharacter> packed(std::string_view character);
  // The byte of one character (its lead byte and the continuations after it), or '?'.
  char encodeCharacter(std::string_view character) const;

  struct Tables {
    ByteTable toUtf8;
    // The byte of each character below U+0800 ('?' where the set lacks it), by its code:
    // ASCII and the Cyrillic letters, nearly every character of the report.
    std::array<char, 0x800> fromShort;
    // The set's longer characters (box drawing, the numero sign), packed, in ascending order,
    // with their bytes.
    std::vector<std::pair<PackedCharacter, char>> fromLong;
  };
  TextEncoding() = default;
  std::shared_ptr<const Tables> tables_;
};

// Turns the console's input bytes into characters, one byte at a time. Invalid UTF-8 is
// dropped, so only whole characters ever reach a line.
class CharacterDecoder {
 public:
  explicit CharacterDecoder(TextEncoding encoding) : encoding_(std::move(encoding)) {}

  // The character (as UTF-8) that this byte completes, if any.
  std::optional<std::string> feed(unsigned char byte);

 private:
  TextEncoding encoding_;
  std::string pending_;
  int expected_ = 0;
  unsigned char secondLow_ = 0x80, secondHigh_ = 0xBF;
};

// The length in bytes of the last character of non-empty well-formed UTF-8 text.
std::size_t lastCharacterLength(std::string_view utf8);

}  // namespace toe
