#include "grading/variant_table.h"

#include <algorithm>
#include <map>
#include <optional>

#include "numbers/number_parser.h"

namespace toe {
namespace {

constexpr std::array<std::string_view, 6> KEY_NAMES = {"L", "C", "R1", "R2", "A", "B"};
// A typed line holds at most 126 characters; a longer number would be cut, not typed.
constexpr std::size_t LONGEST_NUMBER = 100;
constexpr std::size_t LONGEST_FILE_NAME = 80;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The fields of one row; a quoted field may hold the separator and "" for a quote.
std::optional<std::vector<std::string>> fieldsOf(std::string_view row, char separator) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) ++i;
    if (i < row.size() && row[i] == '"') {
      ++i;
      while (true) {
        if (i >= row.size()) return std::nullopt;  // the quote never closes
        if (row[i] == '"') {
          if (i + 1 < row.size() && row[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += row[i++];
      }
      while (i < row.size() && row[i] != separator) {
        if (row[i] != ' ' && row[i] != '\t') return std::nullopt;  // text after the quote
        ++i;
      }
    } else {
      const std::size_t end = std::min(row.find(separator, i), row.size());
      field = std::string(trimmed(row.substr(i, end - i)));
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= row.size()) return fields;
    ++i;  // the separator
  }
}

bool isNumber(std::string_view text) { return !parseNumber(text).error; }

// One byte of UTF-8 after the first, 10xxxxxx.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A Cyrillic letter in Latin letters, as a Russian passport writes names, so that a file's name
// is the same ASCII on every file system, archive and code page (Windows takes its files'
// names in one); "_" for a character that is no letter of Russian or Ukrainian.
std::string latinOf(unsigned codePoint) {
  static constexpr std::string_view LOWER[] = {
      "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "i",    "k",  "l", "m", "n", "o",  "p",
      "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "ie", "y", "",  "e", "iu", "ia"};
  std::string_view latin;
  bool upper = false;
  if (codePoint >= 0x410 && codePoint <= 0x42F) {
    latin = LOWER[codePoint - 0x410];
    upper = true;
  } else if (codePoint >= 0x430 && codePoint <= 0x44F) {
    latin = LOWER[codePoint - 0x430];
  } else if (codePoint == 0x401 || codePoint == 0x451) {  // Ё ё
    latin = "e";
    upper = codePoint == 0x401;
  } else if (codePoint == 0x406 || codePoint == 0x456 || codePoint == 0x407 ||
             codePoint == 0x457) {  // І і Ї ї
    latin = "i";
    upper = codePoint < 0x450;
  } else if (codePoint == 0x404 || codePoint == 0x454) {  // Є є
    latin = "ie";
    upper = codePoint == 0x404;
  } else {
    return "_";
  }
  std::string text(latin);
  if (upper && !text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

VariantTable readVariantTable(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  VariantTable table;
  std::optional<char> separator;
  bool firstRow = true;
  std::map<std::string, int> rowOfName, rowOfFile;
  int row = 0;
  while (!text.empty()) {
    ++row;
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (!separator) separator = line.find(';') != std::string_view::npos ? ';' : ',';
    const auto problem = [&](const std::string& what) {
      table.problems.push_back("строка " + std::to_string(row) + ": " + what);
    };
    std::optional<std::vector<std::string>> fields = fieldsOf(line, *separator);
    if (!fields) {
      problem("кавычка не закрыта или после неё стоит текст");
      continue;
    }
    // A spreadsheet saves empty cells to the right of the table as separators.
    while (fields->size() > KEY_NAMES.size() + 1 && fields->back().empty()) fields->pop_back();
    if (fields->size() != KEY_NAMES.size() + 1) {
      problem("нужно 7 полей (имя, L, C, R1, R2, A, B), а их " + std::to_string(fields->size()));
      continue;
    }
    Variant variant{row, (*fields)[0], {}};
    std::string wrongCells;
    std::size_t numbers = 0;
    for (std::size_t k = 0; k < KEY_NAMES.size(); ++k) {
      std::string key = (*fields)[k + 1];
      // The decimal comma is the spreadsheet's; the dialogue reads a point.
      if (*separator == ';') std::replace(key.begin(), key.end(), ',', '.');
      if (key.size() > LONGEST_NUMBER || !isNumber(key)) {
        wrongCells += (wrongCells.empty() ? "" : ", ") + std::string(KEY_NAMES[k]) + " «" +
                      (*fields)[k + 1].substr(0, 40) + "»";
      } else {
        ++numbers;
      }
      variant.keys[k] = std::move(key);
    }
    const bool header = firstRow;
    firstRow = false;
    if (!wrongCells.empty()) {
      // The first row may name the columns instead, with no number among them.
      if (!header || numbers > 0) problem("не число: " + wrongCells);
      continue;
    }
    if (variant.name.empty()) {
      problem("нет имени варианта");
      continue;
    }
    if (const auto [at, added] = rowOfName.emplace(variant.name, row); !added) {
      problem("вариант «" + variant.name.substr(0, 80) + "» уже есть в строке " +
              std::to_string(at->second));
      continue;
    }
    const std::string file = reportFileName(variant.name);
    if (const auto [at, added] = rowOfFile.emplace(foldedFileName(file), row); !added) {
      problem("отчёт варианта «" + variant.name.substr(0, 80) + "» лёг бы в тот же файл «" + file +
              "», что и отчёт строки " + std::to_string(at->second) + "; назовите варианты иначе");
      continue;
    }
    table.variants.push_back(std::move(variant));
  }
  if (table.variants.empty() && table.problems.empty()) {
    table.problems.push_back("в таблице нет ни одного варианта");
  }
  return table;
}

std::string reportFileName(std::string_view variantName) {
  std::string name;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < variantName.size() && characters < LONGEST_FILE_NAME; ++characters) {
    const unsigned char byte = static_cast<unsigned char>(variantName[i]);
    // Cyrillic letters, U+0400 to U+045F: two bytes, D0 or D1 and a continuation.
    if ((byte == 0xD0 || byte == 0xD1) && i + 1 < variantName.size() &&
        isContinuation(static_cast<unsigned char>(variantName[i + 1]))) {
      const unsigned codePoint =
          ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(variantName[i + 1]) & 0x3Fu);
      name += latinOf(codePoint);
      i += 2;
      continue;
    }
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.';
    name += kept ? static_cast<char>(byte) : '_';
    ++i;
    // The rest of a character of another script becomes this one "_".
    while (!kept && byte >= 0x80 && i < variantName.size() &&
           isContinuation(static_cast<unsigned char>(variantName[i]))) {
      ++i;
    }
  }
  // Never hidden, never read as an option; Windows drops a final point.
  while (!name.empty() && (name.front() == '.' || name.front() == '-')) name.front() = '_';
  while (!name.empty() && name.back() == '.') name.back() = '_';
  if (name.empty()) name = "_";
  // Windows' devices keep their names in every folder and with any extension.
  std::string upper;
  for (const char c : name.substr(0, name.find('.'))) {
    upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  static constexpr std::string_view DEVICES[] = {"CON", "PRN", "AUX", "NUL"};
  bool device = std::find(std::begin(DEVICES), std::end(DEVICES), upper) != std::end(DEVICES);
  if ((upper.starts_with("COM") || upper.starts_with("LPT")) && upper.size() == 4 &&
      upper[3] >= '0' && upper[3] <= '9') {
    device = true;
  }
  if (device) name = "_" + name;
  return name + ".txt";
}

std::string foldedFileName(std::string_view fileName) {
  std::string folded(fileName);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string checkFileName(std::string_view variantName) {
  std::string name = reportFileName(variantName);
  const std::size_t ending = name.rfind('.');
  return name.insert(ending == std::string::npos ? name.size() : ending, ".check");
}

std::vector<std::string> checkFileClashes(const VariantTable& table) {
  std::map<std::string, int> rowOfReport;
  for (const Variant& variant : table.variants) {
    rowOfReport.emplace(foldedFileName(reportFileName(variant.name)), variant.row);
  }
  std::vector<std::string> problems;
  for (const Variant& variant : table.variants) {
    const std::string check = checkFileName(variant.name);
    if (const auto at = rowOfReport.find(foldedFileName(check)); at != rowOfReport.end()) {
      problems.push_back("строка " + std::to_string(variant.row) + ": проверка варианта «" +
                         variant.name.substr(0, 80) + "» легла бы в тот же файл «" + check +
                         "», что и отчёт строки " + std::to_string(at->second) +
                         "; назовите варианты иначе");
    }
  }
  return problems;
}

}  // namespace toe
