/*
 * Tells the encoding from the leading bytes alone: marked UTF-16 is converted to UTF-8, and
 * anything else keeps its bytes, less a UTF-8 mark.
 */
#include "grading/text_of_file.h"

#include "console/utf16_text.h"

namespace toe {
namespace {

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF", LITTLE_ENDIAN_MARK = "\xFF\xFE",
                           BIG_ENDIAN_MARK = "\xFE\xFF";

bool isUtf16(std::string_view bytes) {
  return bytes.starts_with(LITTLE_ENDIAN_MARK) || bytes.starts_with(BIG_ENDIAN_MARK);
}

}  // namespace

std::string textOfFile(std::string&& bytes) {
  if (isUtf16(bytes)) return textOfFile(std::string_view(bytes));
  if (bytes.starts_with(UTF8_MARK)) bytes.erase(0, UTF8_MARK.size());
  return std::move(bytes);
}

std::string textOfFile(std::string_view bytes) {
  if (bytes.starts_with(UTF8_MARK)) return std::string(bytes.substr(UTF8_MARK.size()));
  // Taken before the mark is cut off below, since nothing after it tells the byte order.
  const bool little = bytes.starts_with(LITTLE_ENDIAN_MARK);
  if (!isUtf16(bytes)) return std::string(bytes);
  bytes.remove_prefix(2);
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Unsigned, or a byte from 0x80 up could sign-extend over the other half; big-endian 04 14
    // gives 0x0414.
    const auto low = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    const auto high = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    units += static_cast<char16_t>(high << 8 | low);
  }
  std::string text = utf8FromUtf16(units);
  // The loop above skips an unpaired last byte, so it is accounted for here.
  if (bytes.size() % 2 != 0) text += '\xFF';
  return text;
}

}  // namespace toe
