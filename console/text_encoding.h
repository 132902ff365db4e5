// The character set of the user's console. Inside, all text is UTF-8; a console whose locale
// uses a single-byte Cyrillic set (code page 866, KOI8-R, CP1251, ISO-8859-5) gets its text
// converted at the edge, and its typed bytes are converted back.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace toe {

class TextEncoding {
 public:
  static TextEncoding utf8() { return TextEncoding(); }
  // The set named by the locale's LC_CTYPE, which the caller has set from the environment.
  static TextEncoding fromLocale();
  // A single-byte set by its iconv name, or nothing when iconv does not know it.
  static std::optional<TextEncoding> singleByte(const char* charset);

  bool isUtf8() const { return tables_ == nullptr; }

  // UTF-8 text as the console's bytes; a character the set lacks becomes '?'.
  std::string encode(std::string_view utf8) const;
  // One byte of a single-byte set as UTF-8, or empty when the set has no character there.
  const std::string& decodeByte(unsigned char byte) const { return tables_->toUtf8[byte]; }

 private:
  struct Tables {
    std::array<std::string, 256> toUtf8;
    std::unordered_map<std::string, char> fromUtf8;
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

// The number of characters in well-formed UTF-8 text.
int countCharacters(std::string_view utf8);
// The length in bytes of the last character of non-empty well-formed UTF-8 text.
std::size_t lastCharacterLength(std::string_view utf8);

}  // namespace toe
