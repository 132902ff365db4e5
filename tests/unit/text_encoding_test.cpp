/*
 * Checks the console's text path in both directions: bytes typed in a one-byte Cyrillic set or
 * UTF-8 are fed singly to a decoder, which hands back whole characters as UTF-8 strings, and
 * output goes from UTF-8 to the chosen set. The line buffer, the UTF-16 conversion and NFC are
 * tested apart, straight on strings. The treatment of malformed input differs by route and is
 * pinned for each: the encoder writes a question mark, the decoder drops the bytes, UTF-16 gets
 * U+FFFD, and NFC returns the text unchanged.
 */
#include "console/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/character_set.h"
#include "console/line_buffer.h"
#include "console/nfc.h"
#include "console/utf16_text.h"
#include "console/utf8_character.h"

namespace toe {
namespace {

// One decoder serves the whole string, since a character's bytes arrive in separate feeds. The bar
// after each finished character shows where it ended; bytes that complete nothing leave no bar.
// The cast keeps bytes from 0x80 up from turning negative where char is signed.
std::string decodeAll(const TextEncoding& encoding, const std::string& bytes) {
  CharacterDecoder decoder(encoding);
  std::string out;
  for (char byte : bytes) {
    if (auto character = decoder.feed(static_cast<unsigned char>(byte))) out += *character + "|";
  }
  return out;
}

TEST(TextEncoding, Cp866RoundTripsTheCyrillicTexts) {
  const auto cp866 = cyrillicEncoding(CyrillicCharset::Cp866);
  // The result is dereferenced below, so a failure has to end the test here.
  ASSERT_TRUE(cp866);
  // "Решение" in code page 866.
  EXPECT_EQ(cp866->encode("Решение"), "\x90\xa5\xe8\xa5\xad\xa8\xa5");
  EXPECT_EQ(cp866->encode("ёЁ"), "\xf1\xf0");
  EXPECT_EQ(cp866->encode("a€b"), "a?b") << "a character the set lacks";
  EXPECT_EQ(cp866->encode("═№"), "\xcd\xfc") << "three bytes of UTF-8";
  // A broken sequence costs one question mark, not one per byte: the overlong pair C0 80 gives a
  // single one.
  EXPECT_EQ(cp866->encode("\x80|\xc0\x80|\xd0"), "?|?|?") << "lone, overlong and cut short";
  // The literal is split before the 5 because a hex escape takes every hex digit that follows it.
  EXPECT_EQ(decodeAll(*cp866,
                      "\x90\xf1"
                      "5"),
            "Р|ё|5|");
}

TEST(TextEncoding, OtherCyrillicSetsAreKnown) {
  for (const char* name : {"KOI8-R", "CP1251", "ISO-8859-5"}) {
    const auto charset = cyrillicCharsetNamed(name);
    ASSERT_TRUE(charset) << name;
    const auto encoding = cyrillicEncoding(*charset);
    ASSERT_TRUE(encoding) << name;
    // "Ом" is four bytes in UTF-8, so a size of two shows one byte per letter.
    EXPECT_EQ(encoding->encode("Ом").size(), 2u) << name;
  }
}

TEST(CharacterDecoder, Utf8KeepsWholeCharactersAndDropsBrokenOnes) {
  const struct {
    const char* reason;
    std::string bytes;
    // The expected characters, each followed by the bar that decodeAll adds.
    std::string characters;
  } cases[] = {
      {"ASCII and Cyrillic", "a\xd1\x91", "a|ё|"},
      {"a lone continuation byte",
       "\x80"
       "a",
       "a|"},
      {"a sequence cut short by ASCII",
       "\xd1"
       "a",
       "a|"},
      {"an overlong form",
       "\xc0\xaf"
       "a",
       "a|"},
      {"a surrogate",
       "\xed\xa0\x80"
       "a",
       "a|"},
      {"beyond U+10FFFF",
       "\xf4\x90\x80\x80"
       "a",
       "a|"},
      {"four bytes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80|"},
      {"NUL is a character; the line drops it", std::string(1, '\0'), std::string(1, '\0') + "|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeAll(TextEncoding::utf8(), c.bytes), c.characters) << c.reason;
  }
}

TEST(LineBuffer, StoresAtMost126CharactersAndNoControls) {
  LineBuffer line;
  EXPECT_FALSE(line.add("\t"));
  EXPECT_FALSE(line.add("\x7f"));
  EXPECT_FALSE(line.add("\xc2\x85")) << "a C1 control";
  // The last four adds are refused. Each ж takes two bytes, so 126 characters make 252 bytes: the
  // limit counts characters, not bytes.
  for (int i = 0; i < 130; ++i) line.add("ж");
  EXPECT_EQ(line.length(), 126);
  EXPECT_EQ(line.text().size(), 252u);
  EXPECT_TRUE(line.eraseLast());
  EXPECT_EQ(line.text().size(), 250u) << "a whole character is erased";
  line.clear();
  EXPECT_FALSE(line.eraseLast());
  // The length is given explicitly because a plain literal would end at the NUL and pass an empty
  // string.
  EXPECT_TRUE(line.add(std::string(1, '\0'))) << "NUL, a stream's data, is kept";
  EXPECT_EQ(line.length(), 1);
}

// File names between UTF-8 inside and Windows' UTF-16: every name Windows gives comes back to
// it unchanged, a lone surrogate included; what is no UTF-8 becomes the replacement character.
TEST(Utf8Character, CountsCharactersByTheBytesThatStartThem) {
  struct Case {
    const char* reason;
    std::string text;
    std::size_t characters;
  };
  const std::vector<Case> cases = {
      {"nothing", "", 0},
      {"ASCII, a byte each", "i2(0)", 5},
      {"Cyrillic, two bytes each", "Решение", 7},
      {"three and four bytes", "\xE2\x80\x94\xF0\x9F\x98\x80", 2},
      {"the last and the first byte of a two-byte form", "\xDF\xBF\xC2\x80", 2},
      {"a stray continuation starts nothing", "\x80\xBF", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8CharacterCount(c.text), c.characters) << c.reason;
  // The continuations are exactly 0x80 to 0xBF.
  for (int byte = 0; byte < 256; ++byte) {
    // The loop counts in int, as an unsigned char would wrap at 255 and never end.
    EXPECT_EQ(isUtf8Continuation(static_cast<char>(byte)), byte >= 0x80 && byte <= 0xBF) << byte;
  }
}

TEST(Utf16Text, NamesRoundTripAndBrokenBytesAreReplaced) {
  const struct {
    const char* reason;
    std::string utf8;
    std::u16string utf16;
    // False where U+FFFD stands in for bad bytes: it encodes as EF BF BD, so the original bytes
    // are lost.
    bool roundTrip;  // from UTF-16 back to the same bytes
  } cases[] = {
      {"ASCII", "t.csv", u"t.csv", true},
      {"Cyrillic in a Cyrillic folder", "папка\\график.svg", u"папка\\график.svg", true},
      {"three bytes", "\u20AC", u"\u20AC", true},
      {"beyond the first plane, a pair", "\U0001D11E", u"\U0001D11E", true},
      {"a lone high surrogate, as Windows' names may hold", "a\xED\xA0\x80", u"a\xD800", true},
      {"a lone low surrogate",
       "\xED\xBF\xBF"
       "b",
       u"\xDFFF"
       "b",
       true},
      {"a stray continuation", "\x80x", u"\xFFFDx", false},
      {"a character cut short", "я\xD1", u"я\xFFFD", false},
      {"an overlong slash", "\xC0\xAF", u"\xFFFD\xFFFD", false},
      {"beyond Unicode", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD", false},
      {"a byte no UTF-8 has", "\xFF", u"\xFFFD", false},
      {"NUL is a character like any", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16) << c.reason;
    if (c.roundTrip) {
      EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8) << c.reason;
    }
  }
  // A high surrogate followed by a low one is a pair, in either direction.
  EXPECT_EQ(utf8FromUtf16(u"\xD834\xDD1E"), "\U0001D11E");
  // In the wrong order the two halves form no pair, so each is written alone in three bytes.
  EXPECT_EQ(utf8FromUtf16(u"\xDD1E\xD834"), "\xED\xB4\x9E\xED\xA0\xB4");
}

// Spellings of one name that read the same, as systems and keyboards type them; the whole
// database is compared in tests/oracles.
TEST(Nfc, GivesEachNameOneSpelling) {
  // Marks are ordered by combining class before composing: U+0323 (220) goes ahead of U+0302
  // (230), so e first becomes U+1EB9 and then U+1EC7, whichever mark was typed first.
  const struct {
    const char* reason;
    const char* text;
    const char* nfc;
  } cases[] = {
      {"ё as е and a combining diaeresis", "Семе\u0308нов", "Семёнов"},
      {"й as и and a combining breve", "И\u0306ван", "Йван"},
      {"already composed", "Щукина Юлия", "Щукина Юлия"},
      {"two marks in either order, composed in steps", "e\u0302\u0323", "\u1EC7"},
      {"the same the other way round", "e\u0323\u0302", "\u1EC7"},
      {"a mark of a class between blocks nothing", "a\u0323\u0301", "\u1EA1\u0301"},
      {"the Angstrom sign is the letter", "\u212B", "\u00C5"},
      {"a mark on nothing stays", "\u0301a", "\u0301a"},
      {"Greek with its tonos", "\u03C9\u0301", "\u03CE"},
      {"not UTF-8: unchanged", "e\xCC", "e\xCC"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nfcOf(c.text), c.nfc) << c.reason;
}

}  // namespace
}  // namespace toe
