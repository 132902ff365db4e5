// A count with its noun in Russian, which takes one of three forms by the number's last
// digits: 1, 21, 101 take the first ("1 вариант"), 2–4, 22–24 the second ("3 варианта"), and
// 0, 5–20, 25–30 the third ("11 вариантов"), 11–14 being the third whatever their last digit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toe {

// The noun's forms, in the case the sentence needs: nominative {"строка", "строки", "строк"},
// genitive {"варианта", "вариантов", "вариантов"}.
struct RussianNoun {
  std::string_view one, few, many;
};

// The form of `noun` that follows `count`.
std::string_view formAfter(std::size_t count, const RussianNoun& noun);

// The count in digits, a space and the noun's form: "2 файла ответов".
std::string counted(std::size_t count, const RussianNoun& noun);

}  // namespace toe
