#include "console/text_encoding.h"

#include <cctype>

namespace toe {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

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

TextEncoding TextEncoding::singleByte(const ByteTable& toUtf8) {
  auto tables = std::make_shared<Tables>();
  for (std::size_t code = 0; code < toUtf8.size(); ++code) {
    if (toUtf8[code].empty()) continue;
    tables->fromUtf8.emplace(toUtf8[code], static_cast<char>(code));
    tables->toUtf8[code] = toUtf8[code];
  }
  TextEncoding encoding;
  encoding.tables_ = std::move(tables);
  return encoding;
}

std::string TextEncoding::encode(std::string_view utf8) const {
  if (isUtf8()) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 1;
    while (i + length < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[i + length])))
      ++length;
    const auto found = tables_->fromUtf8.find(std::string(utf8.substr(i, length)));
    out += found != tables_->fromUtf8.end() ? found->second : '?';
    i += length;
  }
  return out;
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
  while (length < utf8.size() &&
         isContinuation(static_cast<unsigned char>(utf8[utf8.size() - length])))
    ++length;
  return length;
}

}  // namespace toe
