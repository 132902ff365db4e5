#include "console/nfc.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/utf8_character.h"

namespace toe {
namespace {

struct CanonicalDecomposition {
  char32_t character, first, second;  // second 0: the character stands for `first` alone
  bool composes;                      // false: excluded from composition
};
struct CombiningClassRun {
  char32_t first, last;
  std::uint8_t combiningClass;
};

#include "console/nfc_tables.inc"

// Class 0 is a starter: a letter, or a mark outside the covered blocks, which nothing passes.
std::uint8_t combiningClassOf(char32_t code) {
  const auto run =
      std::upper_bound(std::begin(COMBINING_CLASSES), std::end(COMBINING_CLASSES), code,
                       [](char32_t c, const CombiningClassRun& r) { return c < r.first; });
  if (run == std::begin(COMBINING_CLASSES)) return 0;
  const CombiningClassRun& found = *(run - 1);
  return code <= found.last ? found.combiningClass : 0;
}

const CanonicalDecomposition* decompositionOf(char32_t code) {
  const auto found = std::lower_bound(
      std::begin(CANONICAL_DECOMPOSITIONS), std::end(CANONICAL_DECOMPOSITIONS), code,
      [](const CanonicalDecomposition& d, char32_t c) { return d.character < c; });
  return found != std::end(CANONICAL_DECOMPOSITIONS) && found->character == code ? &*found
                                                                                 : nullptr;
}

// The pairs that compose, by their two characters.
const std::vector<const CanonicalDecomposition*>& compositionsByPair() {
  static const std::vector<const CanonicalDecomposition*> pairs = [] {
    std::vector<const CanonicalDecomposition*> sorted;
    for (const CanonicalDecomposition& d : CANONICAL_DECOMPOSITIONS) {
      if (d.composes) sorted.push_back(&d);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
      return a->first != b->first ? a->first < b->first : a->second < b->second;
    });
    return sorted;
  }();
  return pairs;
}

std::optional<char32_t> composed(char32_t first, char32_t second) {
  const auto& pairs = compositionsByPair();
  const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair{first, second},
                                      [](const CanonicalDecomposition* d, const auto& pair) {
                                        return d->first != pair.first ? d->first < pair.first
                                                                      : d->second < pair.second;
                                      });
  if (found == pairs.end() || (*found)->first != first || (*found)->second != second) {
    return std::nullopt;
  }
  return (*found)->character;
}

void appendDecomposed(char32_t code, std::vector<char32_t>& codes) {
  const CanonicalDecomposition* d = decompositionOf(code);
  if (d == nullptr) {
    codes.push_back(code);
    return;
  }
  appendDecomposed(d->first, codes);
  if (d->second != 0) appendDecomposed(d->second, codes);
}

}  // namespace

std::string nfcOf(std::string_view utf8) {
  // Fully decomposed first.
  std::vector<char32_t> codes;
  for (std::string_view rest = utf8; !rest.empty();) {
    const std::optional<Utf8Character> character = firstUtf8Character(rest);
    if (!character) return std::string(utf8);
    appendDecomposed(character->code, codes);
    rest.remove_prefix(character->size);
  }
  // Each run of marks in the canonical order: by class, those of one class as they came.
  for (std::size_t i = 0; i < codes.size();) {
    if (combiningClassOf(codes[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < codes.size() && combiningClassOf(codes[end]) != 0) ++end;
    std::stable_sort(codes.begin() + static_cast<std::ptrdiff_t>(i),
                     codes.begin() + static_cast<std::ptrdiff_t>(end), [](char32_t a, char32_t b) {
                       return combiningClassOf(a) < combiningClassOf(b);
                     });
    i = end;
  }
  // Then each mark joins the last starter unless a mark of its class or a starter stands
  // between them.
  std::vector<char32_t> result;
  std::optional<std::size_t> starter;  // in `result`
  int lastClass = -1;                  // of the last character not composed since the starter
  for (const char32_t code : codes) {
    const int combiningClass = combiningClassOf(code);
    if (starter) {
      const bool blocked = lastClass != -1 && (lastClass == 0 || lastClass >= combiningClass);
      if (!blocked) {
        if (const std::optional<char32_t> joined = composed(result[*starter], code)) {
          result[*starter] = *joined;
          continue;
        }
      }
    }
    result.push_back(code);
    if (combiningClass == 0) {
      starter = result.size() - 1;
      lastClass = -1;
    } else {
      lastClass = combiningClass;
    }
  }
  std::string text;
  for (const char32_t code : result) appendUtf8(code, text);
  return text;
}

}  // namespace toe
