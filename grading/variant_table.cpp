#include "grading/variant_table.h"

#include <algorithm>
#include <map>
#include <optional>

#include "grading/report_file_name.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

constexpr std::array<std::string_view, 6> KEY_NAMES = {"L", "C", "R1", "R2", "A", "B"};
// A typed line holds at most 126 characters; a longer number would be cut, not typed.
constexpr std::size_t LONGEST_NUMBER = 100;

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
