/*
 * Chooses a Russian noun's form by the count's last digits and joins the two into text.
 */
#include "grading/counted_noun.h"

namespace toe {

std::string_view formAfter(std::size_t count, const RussianNoun& noun) {
  const std::size_t lastTwo = count % 100, last = count % 10;
  // Must come before the last-digit tests: 12 would otherwise take `few`.
  if (lastTwo >= 11 && lastTwo <= 14) return noun.many;
  if (last == 1) return noun.one;
  if (last >= 2 && last <= 4) return noun.few;
  return noun.many;
}

std::string counted(std::size_t count, const RussianNoun& noun) {
  return std::to_string(count) + " " + std::string(formAfter(count, noun));
}

}  // namespace toe
