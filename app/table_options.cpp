/*
 * Reads the options that shape the CSV table and words what is wrong with them. An argument is
 * matched by tableOptionNamed, its value goes into the TableRequest through takeTableOption, and
 * tableOptionsConflict then judges the options together. Once a grid has been worked out for the
 * run, tableMessages says why the table is refused or that its step is too coarse. The first three
 * steps report trouble by their text, and an empty string means there is none.
 */
#include "app/table_options.h"

#include <algorithm>
#include <array>

#include "app/shown_name.h"
#include "waveforms/axis_scale.h"
#include "waveforms/text_pieces.h"

namespace toe {
namespace {

constexpr std::string_view STEP = "--csv-step", SPAN = "--csv-span", COLUMNS = "--csv-columns";

constexpr std::string_view PROGRAM = "toe-transient: ";

// "50 000 001": a count with its thousands apart, as the README writes them.
std::string countText(std::int64_t n) {
  // A space goes in wherever the digits still to come make whole groups of three: 1234567 has 7
  // digits, so spaces fall before indexes 1 and 4, giving "1 234 567".
  std::string digits = std::to_string(n), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

// "строка", "строки" or "строк" after n.
std::string_view rowsWord(std::int64_t n) {
  // The last digit chooses the form, except that 11 to 14 take the last one: 1 and 21 give
  // "строка", 22 gives "строки", 11, 12 and 25 give "строк".
  const std::int64_t last = n % 10, lastTwo = n % 100;
  if (last == 1 && lastTwo != 11) return "строка";
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "строки";
  return "строк";
}

std::string seconds(DecimalTime time) { return joined({typedTimeText(time), " с"}); }

// The part, and what its rows need; its period or time constant with a decimal point, as the
// step beside it is written and typed.
std::string partText(const UnresolvedPart& part) {
  const std::string scale = timeText(part.scale, 4, '.');
  switch (part.kind) {
    case UnresolvedPart::Kind::SourceOscillation:
      return joined({"колебаний источника (период ", scale, ": не меньше 20 строк на период)"});
    case UnresolvedPart::Kind::FreeOscillation:
      return joined({"свободных колебаний (период ", scale, ": не меньше 20 строк на период)"});
    case UnresolvedPart::Kind::Exponential:
      return joined({"экспоненты с постоянной времени ", scale,
                     " (не меньше 20 строк на 5 постоянных времени)"});
  }
  return {};
}

}  // namespace

// The time is count times ten to the exponent. 1500 with exponent -6 becomes 15 with -4; its first
// digit stands at 10^-3, so it is written plainly, padded to "00015" and pointed as "0.0015". 15
// with exponent -10 starts at 10^-9 and becomes "1.5e-9".
std::string typedTimeText(DecimalTime time) {
  // Zero must not enter this loop, since it divides by ten for ever.
  while (time.count > 0 && time.count % 10 == 0) {
    time.count /= 10;
    ++time.exponent;
  }
  std::string digits = std::to_string(time.count);
  // The power of ten of the first digit.
  const int first = time.exponent + static_cast<int>(digits.size()) - 1;
  // Plain notation runs from 0.0001 up to nine digits before the point; 1 with exponent 9 is
  // written "1e9".
  if (first >= -4 && first < 9) {
    if (time.exponent >= 0)
      return digits + std::string(static_cast<std::size_t>(time.exponent), '0');
    const int decimals = -time.exponent;
    // Zeros are added until one digit is left before the point.
    if (static_cast<int>(digits.size()) <= decimals) {
      digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    return digits;
  }
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  return text + "e" + std::to_string(first);
}

std::string_view tableOptionNamed(std::string_view argument) {
  for (const std::string_view option : {STEP, SPAN, COLUMNS}) {
    // The option matches alone or with "=" right after it, so "--csv-step=1e-4" is recognised and
    // "--csv-stepper" is not. The view returned is of the constant, not of the argument.
    if (argument == option || (argument.starts_with(option) && argument.size() > option.size() &&
                               argument[option.size()] == '=')) {
      return option;
    }
  }
  return {};
}

// Returns the complaint, or an empty string when the value was taken. On a complaint the request
// stays as it was; an option given again replaces its earlier value.
std::string takeTableOption(TableRequest& request, std::string_view option,
                            std::string_view value) {
  if (option == STEP || option == SPAN) {
    const std::optional<DecimalTime> time = parseTypedTime(value);
    if (!time) {
      return joined({"после «", option,
                     "» нужно время в секундах от 1e-15 до 1e6, не больше 9 значащих цифр "
                     "(например 1e-4 или 0,05), а не ",
                     inGuillemets(value)});
    }
    (option == STEP ? request.step : request.span) = time;
    return {};
  }
  // Gathered apart and moved into the request at the end, so a bad name late in the list leaves no
  // half of it behind.
  std::vector<CsvColumn> columns;
  std::size_t at = 0;
  while (true) {
    // Without another comma the piece runs to the end of the value. For "t, uc" the pieces are "t"
    // and " uc", whose space is trimmed; "t," leaves an empty last piece, which is refused below.
    const std::size_t end = std::min(value.find(',', at), value.size());
    std::string_view name = value.substr(at, end - at);
    while (name.starts_with(' ')) name.remove_prefix(1);
    while (name.ends_with(' ')) name.remove_suffix(1);
    const std::optional<CsvColumn> column = csvColumnNamed(name);
    if (!column) {
      // An empty piece would show as nothing in the message, so the whole value is quoted instead.
      return joined({"после «", COLUMNS,
                     "» нужны имена столбцов через запятую из t, e, i1, i2, i3, uc, ul, а не ",
                     inGuillemets(name.empty() ? value : name)});
    }
    if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
      return joined({"столбец «", nameOf(*column), "» в «", COLUMNS, "» назван дважды"});
    }
    columns.push_back(*column);
    if (end == value.size()) break;
    at = end + 1;
  }
  request.columns = std::move(columns);
  return {};
}

std::string tableOptionsConflict(const TableRequest& request, bool tableAsked) {
  if (!tableAsked && (request.step || request.span || !request.columns.empty())) {
    return "«--csv-step», «--csv-span» и «--csv-columns» задают таблицу: нужен «--csv ФАЙЛ.csv»";
  }
  // With one of the two missing there is nothing to compare yet; the grid's own check in
  // tableMessages covers that case.
  if (!request.step || !request.span) return {};
  // Rows stand at both ends of the span, so n steps make n + 1 rows and the limit in steps is one
  // lower.
  const std::int64_t most = static_cast<std::int64_t>(MOST_ROWS - 1);
  const std::optional<std::int64_t> steps = wholeTimes(*request.span, *request.step, most);
  if (!steps) {
    return joined({"шаг ", seconds(*request.step), " на промежутке ", seconds(*request.span),
                   " даёт больше ", countText(static_cast<std::int64_t>(MOST_ROWS)),
                   " строк; наименьший шаг для него — ", seconds(leastStepWithin(*request.span))});
  }
  if (*steps == 0) {
    return joined({"шаг ", seconds(*request.step), " длиннее промежутка ", seconds(*request.span)});
  }
  return {};
}

std::vector<std::string> tableMessages(const RequestedGrid& grid, std::string_view path,
                                       bool& refused) {
  std::vector<std::string> messages;
  refused = false;
  const std::string table = joined({PROGRAM, "таблица ", inGuillemets(path)});
  const std::string most = countText(static_cast<std::int64_t>(MOST_ROWS));
  // A table needs at least two rows. The three reasons below are told apart by what the grid
  // holds: a step and a grid mean too few rows, a step alone too many, and no step that the
  // automatic choice gave too many.
  if (!grid.grid || grid.grid->rows() < 2) {
    refused = true;
    std::string why;
    if (grid.step && grid.grid) {
      why = joined({"шаг ", seconds(*grid.step), " длиннее всего промежутка ", seconds(grid.span)});
    } else if (grid.step) {
      why = joined({"шаг ", seconds(*grid.step), " на промежутке ", seconds(grid.span), " — это ",
                    countText(grid.rows), " ", rowsWord(grid.rows), ", больше ", most,
                    "; наименьший шаг для него — ", seconds(leastStepWithin(grid.span))});
    } else {
      why = joined({"по правилам её шага промежуток ", seconds(grid.span), " занял бы ",
                    countText(grid.rows), " ", rowsWord(grid.rows), ", больше ", most,
                    "; задайте шаг «--csv-step» не меньше ", seconds(leastStepWithin(grid.span)),
                    " или промежуток короче"});
    }
    messages.push_back(joined({table, " не записана: ", why}));
    return messages;
  }
  // The table is written here, and this is only a warning. It relies on the grid holding a step
  // whenever it lists unresolved parts.
  if (!grid.unresolved.empty()) {
    std::string parts;
    for (std::size_t i = 0; i < grid.unresolved.size(); ++i) {
      // Commas between the parts and "и" before the last: "A, B и C".
      if (i > 0) parts += i + 1 == grid.unresolved.size() ? " и " : ", ";
      parts += partText(grid.unresolved[i]);
    }
    const DecimalTime largest = largestStepFor(grid.unresolved);
    // The step that would resolve every part may itself need more rows than the limit over this
    // span; the message then also advises a shorter span.
    const bool fits =
        wholeTimes(grid.span, largest, static_cast<std::int64_t>(MOST_ROWS - 1)).has_value();
    messages.push_back(joined(
        {table, " записана с шагом ", seconds(*grid.step), ", но он крупнее, чем нужно для ", parts,
         "; наибольший подходящий шаг — ", seconds(largest), fits ? "" : " (на промежутке ",
         fits ? "" : seconds(grid.span), fits ? "" : " с ним больше ", fits ? "" : most,
         fits ? "" : " строк: сократите его «--csv-span»)"}));
  }
  return messages;
}

}  // namespace toe
