#include "grading/variant_table.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "console/line_buffer.h"
#include "console/nfc.h"
#include "console/utf8_character.h"
#include "grading/report_file_name.h"
#include "grading/text_of_file.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

constexpr std::array<std::string_view, 6> KEY_NAMES = {"L", "C", "R1", "R2", "A", "B"};
// A typed line holds at most 126 characters; a longer number would be cut, not typed.
constexpr std::size_t LONGEST_NUMBER = 100;
// How much of a name or a cell a message quotes, in characters.
constexpr std::size_t QUOTED_CHARACTERS = 80;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The first `characters` characters of a text, "…" after them if there were more; a byte that
// is not UTF-8 counts as a character.
std::string quoted(std::string_view text, std::size_t characters = QUOTED_CHARACTERS) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
    const std::optional<Utf8Character> character = firstUtf8Character(text.substr(end));
    end += character ? character->size : 1;
  }
  return std::string(text.substr(0, end)) + (end < text.size() ? "…" : "");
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

// Why a name cannot name a variant, or nothing: its report's name is made from it, and it is
// written into key.csv and shown in messages, where a control character would be obeyed.
std::optional<std::string> nameProblem(std::string_view name) {
  if (name.empty()) return "нет имени варианта";
  for (std::string_view rest = name; !rest.empty();) {
    const std::optional<Utf8Character> character = firstUtf8Character(rest);
    if (!character) return "имя варианта не в UTF-8: сохраните таблицу в UTF-8";
    if (isControlCharacter(rest.substr(0, character->size))) {
      return "в имени варианта управляющий символ";
    }
    // Shown as nothing, such a character makes two names look alike or one read backwards.
    if (isInvisibleFormatCharacter(character->code)) {
      return "в имени варианта невидимый символ " + codePointName(character->code) +
             ": наберите имя заново";
    }
    rest.remove_prefix(character->size);
  }
  return std::nullopt;
}

// The table's lines one at a time, each with its row number and where it starts.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  struct Line {
    std::string_view text;
    int row;
    std::size_t offset;
  };
  // The next line that is not empty, or nothing at the end.
  std::optional<Line> next() {
    while (next_ < text_.size()) {
      ++row_;
      const std::size_t start = next_;
      const std::size_t end = std::min(text_.find('\n', start), text_.size());
      next_ = end + 1;
      const std::string_view line = trimmed(text_.substr(start, end - start));
      if (!line.empty()) return Line{line, row_, start};
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t next_ = 0;
  int row_ = 0;
};

// What one line of the table is.
struct Row {
  enum class Kind { Variant, Header, Problem } kind = Kind::Problem;
  Variant variant;
  std::string problem;
};

Row readRow(std::string_view line, int row, char separator, bool first) {
  Row result;
  std::optional<std::vector<std::string>> fields = fieldsOf(line, separator);
  if (!fields) {
    result.problem = "кавычка не закрыта или после неё стоит текст";
    return result;
  }
  // A spreadsheet saves empty cells to the right of the table as separators.
  while (fields->size() > KEY_NAMES.size() + 1 && fields->back().empty()) fields->pop_back();
  if (fields->size() != KEY_NAMES.size() + 1) {
    result.problem =
        "нужно 7 полей (имя, L, C, R1, R2, A, B), а их " + std::to_string(fields->size());
    return result;
  }
  Variant& variant = result.variant;
  variant.row = row;
  std::string wrongCells;
  std::size_t numbers = 0;
  for (std::size_t k = 0; k < KEY_NAMES.size(); ++k) {
    std::string key = (*fields)[k + 1];
    // The decimal comma is the spreadsheet's; the dialogue reads a point.
    if (separator == ';') std::replace(key.begin(), key.end(), ',', '.');
    if (key.size() > LONGEST_NUMBER || !isNumber(key)) {
      wrongCells += (wrongCells.empty() ? "" : ", ") + std::string(KEY_NAMES[k]) + " «" +
                    quoted((*fields)[k + 1], 40) + "»";
    } else {
      ++numbers;
    }
    variant.keys[k] = std::move(key);
  }
  if (!wrongCells.empty()) {
    // The first row may name the columns instead, with no number among them.
    if (first && numbers == 0) {
      result.kind = Row::Kind::Header;
    } else {
      result.problem = "не число: " + wrongCells;
    }
    return result;
  }
  if (const std::optional<std::string> problem = nameProblem((*fields)[0])) {
    result.problem = *problem;
    return result;
  }
  variant.name = nfcOf((*fields)[0]);
  result.kind = Row::Kind::Variant;
  return result;
}

// The table's problems in the order of rows, the first few kept and the rest counted.
class ProblemList {
 public:
  void add(int row, std::string text) {
    ++count_;
    kept_.push_back({row, sequence_++, "строка " + std::to_string(row) + ": " + std::move(text)});
    std::sort(kept_.begin(), kept_.end());
    if (kept_.size() > VariantTable::PROBLEMS_KEPT) kept_.pop_back();
  }
  std::size_t count() const { return count_; }
  std::vector<std::string> texts() const {
    std::vector<std::string> texts;
    for (const Kept& kept : kept_) texts.push_back(kept.text);
    return texts;
  }

 private:
  struct Kept {
    int row;
    std::size_t sequence;
    std::string text;
    bool operator<(const Kept& other) const {
      return row != other.row ? row < other.row : sequence < other.sequence;
    }
  };
  std::vector<Kept> kept_;
  std::size_t count_ = 0, sequence_ = 0;
};

// One file of a variant, as the search for two variants' files in one place holds it: the
// hash of its folded name, whether it is a check, and its row, which is read again when two
// hashes meet.
struct FileEntry {
  std::uint64_t hashAndKind;  // the hash's low bit replaced by the kind: 1 a check
  std::uint32_t offset;
  std::int32_t row;
};
static_assert(sizeof(FileEntry) == 16);

enum class FileKind { Report = 0, Check = 1 };

FileEntry fileEntry(std::string_view foldedName, FileKind kind, std::size_t offset, int row) {
  const std::uint64_t hash = std::hash<std::string_view>{}(foldedName);
  return {(hash & ~std::uint64_t{1}) | static_cast<std::uint64_t>(kind),
          static_cast<std::uint32_t>(offset), row};
}

FileKind kindOf(const FileEntry& entry) { return static_cast<FileKind>(entry.hashAndKind & 1); }

}  // namespace

std::string checkFileName(std::string_view variantName) {
  std::string name = reportFileName(variantName);
  const std::size_t ending = name.rfind('.');
  return name.insert(ending == std::string::npos ? name.size() : ending, ".check");
}

VariantTable::VariantTable(std::string bytes, const VariantFiles& files)
    : text_(textOfFile(std::move(bytes))) {
  ProblemList problems;
  std::vector<FileEntry> entries;
  std::vector<std::string> reserved;
  for (const std::string& name : files.reservedNames) reserved.push_back(foldedFileName(name));
  Lines lines(text_);
  bool first = true;
  while (const std::optional<Lines::Line> line = lines.next()) {
    if (first) separator_ = line->text.find(';') != std::string_view::npos ? ';' : ',';
    const Row row = readRow(line->text, line->row, separator_, first);
    first = false;
    if (row.kind == Row::Kind::Header) continue;
    if (row.kind == Row::Kind::Problem) {
      problems.add(line->row, row.problem);
      continue;
    }
    const Variant& variant = row.variant;
    const std::string report = reportFileName(variant.name);
    const std::string check = files.withChecks ? checkFileName(variant.name) : std::string();
    const std::string& longest = files.withChecks ? check : report;
    if (longest.size() > files.longestName) {
      problems.add(line->row, "имя варианта «" + quoted(variant.name, 40) +
                                  "» слишком длинное: в имени его файла «" + quoted(longest, 40) +
                                  "» байтов: " + std::to_string(longest.size()) +
                                  ", а папка принимает не больше " +
                                  std::to_string(files.longestName));
      continue;
    }
    const std::string foldedReport = foldedFileName(report);
    if (std::find(reserved.begin(), reserved.end(), foldedReport) != reserved.end()) {
      problems.add(line->row, "отчёт варианта «" + quoted(variant.name) + "» лёг бы в файл «" +
                                  report + "», который ключ пишет сам; назовите вариант иначе");
      continue;
    }
    ++size_;
    entries.push_back(fileEntry(foldedReport, FileKind::Report, line->offset, line->row));
    if (files.withChecks) {
      entries.push_back(fileEntry(foldedFileName(check), FileKind::Check, line->offset, line->row));
    }
  }

  // Files whose folded names meet, found by their hashes and told apart by their names again.
  std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
    const std::uint64_t hashA = a.hashAndKind >> 1, hashB = b.hashAndKind >> 1;
    return hashA != hashB ? hashA < hashB : a.row < b.row;
  });
  for (std::size_t start = 0; start < entries.size();) {
    std::size_t end = start + 1;
    while (end < entries.size() &&
           entries[end].hashAndKind >> 1 == entries[start].hashAndKind >> 1) {
      ++end;
    }
    if (end - start > 1) {
      // The row of a file entry read again, as it was read above.
      const auto variantAt = [this](const FileEntry& entry) {
        Lines again(std::string_view(text_).substr(entry.offset));
        return readRow(again.next()->text, entry.row, separator_, false).variant;
      };
      // By the folded name of the file, the first row holding it as a report; by the name, its
      // first row. The reports first, so that a check meets every report of its group.
      std::map<std::string, int> firstReport;
      std::map<std::string, int> firstOfName;
      for (std::size_t i = start; i < end; ++i) {
        const FileEntry& entry = entries[i];
        if (kindOf(entry) != FileKind::Report) continue;
        const Variant variant = variantAt(entry);
        const std::string file = reportFileName(variant.name);
        const std::string folded = foldedFileName(file);
        const auto [named, newName] = firstOfName.emplace(variant.name, entry.row);
        const auto [owner, newFile] = firstReport.emplace(folded, entry.row);
        if (!newName) {
          problems.add(entry.row, "вариант «" + quoted(variant.name) + "» уже есть в строке " +
                                      std::to_string(named->second));
        } else if (!newFile) {
          problems.add(entry.row, "отчёт варианта «" + quoted(variant.name) +
                                      "» лёг бы в тот же файл «" + file + "», что и отчёт строки " +
                                      std::to_string(owner->second) + "; назовите варианты иначе");
        }
      }
      for (std::size_t i = start; i < end; ++i) {
        const FileEntry& entry = entries[i];
        if (kindOf(entry) != FileKind::Check) continue;
        const Variant variant = variantAt(entry);
        const std::string check = checkFileName(variant.name);
        const auto owner = firstReport.find(foldedFileName(check));
        if (owner != firstReport.end()) {
          problems.add(entry.row, "проверка варианта «" + quoted(variant.name) +
                                      "» легла бы в тот же файл «" + check +
                                      "», что и отчёт строки " + std::to_string(owner->second) +
                                      "; назовите варианты иначе");
        }
      }
    }
    start = end;
  }
  if (size_ == 0 && problems.count() == 0) {
    problems_.push_back("в таблице нет ни одного варианта");
    problemCount_ = 1;
    return;
  }
  problems_ = problems.texts();
  problemCount_ = problems.count();
}

bool VariantTable::forEach(const std::function<bool(const Variant&)>& each) const {
  Lines lines(text_);
  bool first = true;
  while (const std::optional<Lines::Line> line = lines.next()) {
    const Row row = readRow(line->text, line->row, separator_, first);
    first = false;
    if (row.kind != Row::Kind::Variant) continue;
    if (!each(row.variant)) return false;
  }
  return true;
}

}  // namespace toe
