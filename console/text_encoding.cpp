#include "console/text_encoding.h"

#include <algorithm>
#include <cctype>

#include "console/utf8_character.h"

namespace toe {
namespace {

// The code of a packed character of one or two bytes, below U+0800.
std::optional<char32_t> shortCode(std::uint64_t key) {
  if (key >> 8 == 1) return static_cast<char32_t>(key & 0x7F);
  if (key >> 16 == 2) return static_cast<char32_t>((key >> 8 & 0x1F) << 6 | (key & 0x3F));
  return std::nullopt;
}

}  // namespace

std::optional<CyrillicCharset> cyrillicCharsetNamed(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != '-' && c != '_') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (key == "IBM866" || key == "CP866" || key == "866") return CyrillicCharset::Cp866;
  if (key == "KOI8R") return CyrillicCharset::Koi8R;
  if (key == "CP1251" || key == "WINDOWS1251") return CyrillicCharset::Cp1251;
  if (key == "ISO88595") return CyrillicCharset::Iso8859_5;
  return std::nullopt;
}

std::string_view ianaName(CyrillicCharset charset) {
  switch (charset) {
    case CyrillicCharset::Cp866:
      return "IBM866";
    case CyrillicCharset::Koi8R:
      return "KOI8-R";
    case CyrillicCharset::Cp1251:
      return "windows-1251";
    case CyrillicCharset::Iso8859_5:
      return "ISO-8859-5";
  }
  return "";
}

std::optional<TextEncoding::PackedCharacter> TextEncoding::packed(std::string_view character) {
  // Seven bytes and their count fit; no character of a set is longer than four.
  if (character.size() > 7) return std::nullopt;
  PackedCharacter key = character.size();
  for (const char byte : character) key = key << 8 | static_cast<unsigned char>(byte);
  return key;
}

TextEncoding TextEncoding::singleByte(const ByteTable& toUtf8) {
  auto tables = std::make_shared<Tables>();
  tables->fromShort.fill('?');
  // Backwards, so that where a set gives one character two bytes, the first of them is kept.
  for (std::size_t code = toUtf8.size(); code-- > 0;) {
    const std::optional<PackedCharacter> key = packed(toUtf8[code]);
    if (toUtf8[code].empty() || !key) continue;
    const char byte = static_cast<char>(code);
    tables->toUtf8[code] = toUtf8[code];
    if (const std::optional<char32_t> shortOne = shortCode(*key)) {
      tables->fromShort[*shortOne] = byte;
    } else {
      tables->fromLong.emplace_back(*key, byte);
    }
  }
  // Stable, so that of equal keys the first byte stays first.
  std::reverse(tables->fromLong.begin(), tables->fromLong.end());
  std::stable_sort(tables->fromLong.begin(), tables->fromLong.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TextEncoding encoding;
  encoding.tables_ = std::move(tables);
  return encoding;
}

std::string TextEncoding::encode(std::string_view utf8) const {
  if (isUtf8()) return std::string(utf8);
  // One byte for each character, so never longer than the UTF-8 text.
  std::string out(utf8.size(), '\0');
  char* end = out.data();
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    while (i + length < utf8.size() && isUtf8Continuation(utf8[i + length])) ++length;
    *end++ = encodeCharacter(utf8.substr(i, length));
    i += length;
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

char TextEncoding::encodeCharacter(std::string_view character) const {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1 && lead < 0x80) return tables_->fromShort[lead];
  // Two bytes in shortest form: C2 to DF, then one continuation.
  if (character.size() == 2 && lead >= 0xC2 && lead <= 0xDF) {
    return tables_
        ->fromShort[(lead & 0x1Fu) << 6 | (static_cast<unsigned char>(character[1]) & 0x3Fu)];
  }
  const std::optional<PackedCharacter> key = packed(character);
  if (!key) return '?';
  const auto& known = tables_->fromLong;
  const auto found = std::lower_bound(
      known.begin(), known.end(), *key,
      [](const auto& entry, PackedCharacter wanted) { return entry.first < wanted; });
  return found != known.end() && found->first == *key ? found->second : '?';
}

std::optional<std::string> CharacterDecoder::feed(unsigned char byte) {
  if (!encoding_.isUtf8()) {
    const std::string& character = encoding_.decodeByte(byte);
    if (character.empty()) return std::nullopt;
    return character;
  }
  if (!pending_.empty()) {
    const unsigned char low = pending_.size() == 1 ? secondLow_ : 0x80;
    const unsigned char high = pending_.size() == 1 ? secondHigh_ : 0xBF;
    if (byte >= low && byte <= high) {
      pending_ += static_cast<char>(byte);
      if (static_cast<int>(pending_.size()) < expected_) return std::nullopt;
      std::string character = std::move(pending_);
      pending_.clear();
      return character;
    }
    pending_.clear();  // a broken sequence is dropped; this byte starts afresh
  }
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  // Lead bytes and the range of the second byte that keeps the sequence shortest-form,
  // outside the surrogates and below U+110000.
  secondLow_ = 0x80;
  secondHigh_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    expected_ = 2;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    expected_ = 3;
    if (byte == 0xE0) secondLow_ = 0xA0;
    if (byte == 0xED) secondHigh_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    expected_ = 4;
    if (byte == 0xF0) secondLow_ = 0x90;
    if (byte == 0xF4) secondHigh_ = 0x8F;
  } else {
    return std::nullopt;
  }
  pending_ = std::string(1, static_cast<char>(byte));
  return std::nullopt;
}

std::size_t lastCharacterLength(std::string_view utf8) {
  std::size_t length = 1;
  while (length < utf8.size() && isUtf8Continuation(utf8[utf8.size() - length])) ++length;
  return length;
}

}  // namespace toe
