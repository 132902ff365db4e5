#include "grading/text_encoding_guess.h"

#include <algorithm>
#include <array>

#include "console/utf8_character.h"

namespace toe {
namespace {

// The most frequent letters of Russian text, о е а и н т с р в л к м д п у, by their place in
// the alphabet (а = 0, я = 31).
constexpr std::array<int, 15> FREQUENT = {14, 5, 0, 8, 13, 18, 17, 16, 2, 11, 10, 12, 4, 15, 19};

bool isFrequent(int letter) {
  return std::find(FREQUENT.begin(), FREQUENT.end(), letter) != FREQUENT.end();
}

// KOI8-R's small letters from 0xC0 on, by their place in the alphabet: ю а б ц д е ф г х и й
// к л м н о п я р с т у ж в ь ы з ш э щ ч ъ.
constexpr std::array<int, 32> KOI8_SMALL = {30, 0,  1,  22, 4,  5,  20, 3,  21, 8,  9,
                                            10, 11, 12, 13, 14, 15, 31, 16, 17, 18, 19,
                                            6,  2,  28, 27, 7,  24, 29, 25, 23, 26};

// The small letter a byte is in each code page, or -1.
int windows1251Letter(unsigned char byte) { return byte >= 0xE0 ? byte - 0xE0 : -1; }
int koi8Letter(unsigned char byte) {
  return byte >= 0xC0 && byte <= 0xDF ? KOI8_SMALL[byte - 0xC0] : -1;
}
int dos866Letter(unsigned char byte) {
  if (byte >= 0xA0 && byte <= 0xAF) return byte - 0xA0;
  if (byte >= 0xE0 && byte <= 0xEF) return byte - 0xE0 + 16;
  return -1;
}

bool isUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::optional<Utf8Character> character = firstUtf8Character(text);
    if (!character) return false;
    text.remove_prefix(character->size);
  }
  return true;
}

}  // namespace

std::optional<std::string> notUtf8Problem(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return std::nullopt;
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (isUtf8(text)) return std::nullopt;
  int windows = 0, koi8 = 0, dos = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    windows += isFrequent(windows1251Letter(byte)) ? 1 : 0;
    koi8 += isFrequent(koi8Letter(byte)) ? 1 : 0;
    dos += isFrequent(dos866Letter(byte)) ? 1 : 0;
  }
  std::string guess;
  if (windows > 0 && windows >= koi8 && windows >= dos) {
    guess = ": похоже, в кодировке Windows-1251";
  } else if (koi8 > 0 && koi8 >= dos) {
    guess = ": похоже, в кодировке KOI8-R";
  } else if (dos > 0) {
    guess = ": похоже, в кодировке DOS (866)";
  }
  return "файл не в UTF-8" + guess + "; сохраните его в UTF-8";
}

}  // namespace toe
