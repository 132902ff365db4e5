#include "grading/answer_key.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "console/plain_stream_console.h"
#include "dialogue/dialogue_flow.h"
#include "grading/printed_values.h"
#include "grading/report_file_name.h"
#include "numbers/number_format.h"

namespace toe {
namespace {

// The typed keys, read as a file given on standard input would be.
class KeysSource final : public ByteSource {
 public:
  explicit KeysSource(std::string keys) : keys_(std::move(keys)) {}
  long read(unsigned char* buffer, std::size_t size, int) override {
    if (next_ >= keys_.size()) return END;
    const std::size_t count = std::min(size, keys_.size() - next_);
    std::memcpy(buffer, keys_.data() + next_, count);
    next_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// The report, kept as a file on standard output would receive it.
class ReportSink final : public ByteSink {
 public:
  explicit ReportSink(std::string& report) : report_(report) {}
  bool write(std::string_view bytes) override {
    report_ += bytes;
    return true;
  }

 private:
  std::string& report_;
};

// The digits of the key: enough for a student's ten calculator digits to be judged by a
// teacher, few enough to read.
constexpr int KEY_DIGITS = 6;

// A column of the key table: one number of a value.
struct KeyColumn {
  std::string_view value;  // the value's name, as the report names it
  std::size_t number;      // which of its numbers
  std::string header;
};

// The printed values of both paths in the order of the report: those of the real path, each
// value of the complex path that it lacks standing after the value it follows there.
std::vector<const SolutionValue*> valuesOfBothPaths() {
  std::vector<const SolutionValue*> values;
  for (const SolutionValue& value : solutionValues(RootKind::Real)) {
    if (value.printed) values.push_back(&value);
  }
  std::size_t after = 0;
  for (const SolutionValue& value : solutionValues(RootKind::Complex)) {
    if (!value.printed) continue;
    const auto same = std::find_if(values.begin(), values.end(), [&](const SolutionValue* v) {
      return findSolutionValue(RootKind::Complex, v->name) == &value;
    });
    if (same != values.end()) {
      // The complex root has two numbers where the real one has one: its form names them.
      if (value.numberCount() > (*same)->numberCount()) *same = &value;
      after = static_cast<std::size_t>(same - values.begin()) + 1;
    } else {
      values.insert(values.begin() + static_cast<std::ptrdiff_t>(after++), &value);
    }
  }
  return values;
}

std::vector<KeyColumn> columnsOfBothPaths() {
  std::vector<KeyColumn> columns;
  for (const SolutionValue* value : valuesOfBothPaths()) {
    const std::string name(value->name);
    for (std::size_t k = 0; k < value->numberCount(); ++k) {
      std::string header = name;
      if (value->form == ValueForm::Phasor && k == 1) header += ", угол";
      if (value->form == ValueForm::ComplexNumber && k == 1) header += ", j";
      if (value->form == ValueForm::Line) header += " №" + std::to_string(k + 1);
      columns.push_back({value->name, k, header});
    }
  }
  return columns;
}

// Made once: every row of a long key reads them.
const std::vector<KeyColumn>& keyColumns() {
  static const std::vector<KeyColumn> columns = columnsOfBothPaths();
  return columns;
}

std::string cellsOf(const std::vector<std::string>& cells, const CsvDialect& dialect) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += dialect.separator;
    row += cells[i];
  }
  return row + std::string(CSV_LINE_END);
}

}  // namespace

std::string variantKeys(const Variant& variant) {
  std::string keys = "\n";
  for (const std::string& key : variant.keys) keys += key + "\n";
  // The pause, and on the real path the closing line: a complex run leaves the second unread.
  return keys + "\n\n";
}

VariantRun runVariant(const Variant& variant) {
  VariantRun run;
  PlainStreamConsole console(std::make_unique<KeysSource>(variantKeys(variant)),
                             std::make_unique<ReportSink>(run.report), TextEncoding::utf8(), false);
  const RunOutcome outcome = runDialogue(console, &run.printed);
  run.status = outcome.status;
  run.interrupted = outcome.end == RunEnd::BreakKey;
  run.inputs = inputsOf(outcome.typed);
  run.lastWords = outcome.lastWords;
  return run;
}

std::string keyTableHeader(CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  std::string table(CSV_BYTE_ORDER_MARK);
  table += csvCell("Вариант", dialect, dialect.quotedHeader) + dialect.separator +
           csvCell("Код завершения", dialect, dialect.quotedHeader);
  for (const KeyColumn& column : keyColumns()) {
    table += dialect.separator + csvCell(column.header, dialect, dialect.quotedHeader);
  }
  return table + std::string(CSV_LINE_END);
}

std::optional<char> keyTableSeparator(std::string_view header) {
  if (!header.starts_with(CSV_BYTE_ORDER_MARK)) return std::nullopt;
  header.remove_prefix(CSV_BYTE_ORDER_MARK.size());
  for (const CsvLocale locale : {CsvLocale::Russian, CsvLocale::English}) {
    const CsvDialect dialect = csvDialectOf(locale);
    if (header.starts_with(csvCell("Вариант", dialect, dialect.quotedHeader) + dialect.separator +
                           csvCell("Код завершения", dialect, dialect.quotedHeader))) {
      return dialect.separator;
    }
  }
  return std::nullopt;
}

std::optional<std::string> keyTableRowName(std::string_view row, char separator) {
  std::string name;
  if (row.starts_with('"')) {
    std::size_t i = 1;
    for (;; ++i) {
      if (i >= row.size()) return std::nullopt;  // a quote never closed
      if (row[i] != '"') {
        name += row[i];
      } else if (i + 1 < row.size() && row[i + 1] == '"') {
        name += '"';
        ++i;
      } else {
        break;
      }
    }
    if (i + 1 >= row.size() || row[i + 1] != separator) return std::nullopt;
  } else {
    const std::size_t end = row.find(separator);
    if (end == std::string_view::npos) return std::nullopt;
    name = row.substr(0, end);
  }
  // The guard csvTextCell puts before a text that a spreadsheet would take for a formula.
  if (name.size() >= 2 && name[0] == '\'' &&
      std::string_view("=+-@\t\r").find(name[1]) != std::string_view::npos) {
    name.erase(0, 1);
  }
  if (name.empty()) return std::nullopt;
  return name;
}

std::string keyTableRow(const Variant& variant, const VariantRun& run, CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  const PrintedValues reached = readPrintedValues(run.printed);
  std::string row =
      csvTextCell(variant.name, dialect) + dialect.separator + std::to_string(run.status);
  const SolutionNumbers exact = reached.anyPrinted && run.inputs
                                    ? solveCircuit(reached.roots, {*run.inputs})
                                    : SolutionNumbers{};
  for (const KeyColumn& column : keyColumns()) {
    row += dialect.separator;
    if (!reached.anyPrinted) continue;
    const SolutionValue* value = findSolutionValue(reached.roots, column.value);
    if (value == nullptr) continue;  // a value of the other path
    const std::size_t index = indexOf(reached.roots, *value);
    if (!reached.reached[index]) continue;
    // The exact value; where its formula cannot be evaluated, the report's own.
    const std::optional<Numbers> numbers =
        index < exact.size() && exact[index] ? exact[index] : std::nullopt;
    if (column.number >= value->numberCount()) continue;  // the real root's "j"
    if (numbers) {
      row += significantDigits((*numbers)[column.number], KEY_DIGITS, dialect.decimalSign);
    } else {
      row += significantDigits(reached.numbers[index][column.number].value, KEY_DIGITS,
                               dialect.decimalSign);
    }
  }
  return row + std::string(CSV_LINE_END);
}

VariantMarks marksOf(const SolutionCheck& check, int runStatus) {
  VariantMarks marks;
  marks.standing = VariantMarks::Standing::Checked;
  marks.counts = countsOf(check);
  if (const ValueVerdict* wrong = firstWrong(check)) marks.firstWrong = wrong->value->name;
  marks.unreadLines = check.unread.size();
  marks.otherKindLines = check.otherKind.size();
  marks.stopped = !check.stop.empty();
  marks.nothingGiven = nothingGiven(check);
  marks.status = checkStatus(check, runStatus);
  marks.answered = check.verdicts.size();
  marks.values = solutionValues(check.roots).size();
  return marks;
}

namespace {

// A name as a person may have mistyped it for another: the case of its letters, ё and е, й and
// и, and an ending typed twice are no difference.
std::string lookalike(std::string_view fileName) {
  std::string name = foldedFileName(fileName);
  for (const auto& [from, to] : {std::pair{"\u0451", "\u0435"}, {"\u0439", "\u0438"}}) {
    const std::string_view f = from, t = to;
    for (std::size_t at = name.find(f); at != std::string::npos; at = name.find(f, at)) {
      name.replace(at, f.size(), t);
      at += t.size();
    }
  }
  while (name.ends_with(".txt.txt")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

std::vector<StrayAnswerFile> strayAnswerFiles(std::span<const std::string> files,
                                              std::span<const Variant> variants,
                                              std::span<const VariantMarks> marks) {
  std::vector<std::string> sorted(files.begin(), files.end());
  std::sort(sorted.begin(), sorted.end());
  const auto listed = [&](const std::string& name) {
    return std::binary_search(sorted.begin(), sorted.end(), name);
  };
  std::vector<StrayAnswerFile> strays;
  for (const std::string& file : sorted) {
    if (file.starts_with('.')) continue;
    bool matched = false;
    for (std::size_t i = 0; i < variants.size() && !matched; ++i) {
      const std::string& own = marks[i].answerFile;
      // A file found under another case of its name is the variant's, where the system
      // ignores case and no file of the exact name stands beside it.
      matched = file == own || (marks[i].standing != VariantMarks::Standing::Missing &&
                                !listed(own) && foldedFileName(file) == foldedFileName(own));
    }
    if (matched) continue;
    StrayAnswerFile stray{file, std::nullopt};
    for (std::size_t i = 0; i < variants.size(); ++i) {
      if (marks[i].standing == VariantMarks::Standing::Missing &&
          lookalike(file) == lookalike(marks[i].answerFile)) {
        stray.like = i;
        break;
      }
    }
    strays.push_back(std::move(stray));
  }
  return strays;
}

std::string strayWords(const StrayAnswerFile& stray, std::span<const Variant> variants) {
  std::string words = "файл не относится ни к одному варианту";
  if (stray.like) {
    words += ", похоже на «" + reportFileName(variants[*stray.like].name) + "» (вариант «" +
             variants[*stray.like].name + "»), но имя должно совпадать";
  }
  return words;
}

std::string checkFileText(const Variant& variant, std::string_view answerFile,
                          std::string_view check) {
  const std::array<std::string_view, 6> names = {"L", "C", "R1", "R2", "A", "B"};
  const std::array<std::string_view, 6> units = {" Гн", " Ф", " Ом", " Ом", " В", "°"};
  std::string circuit;
  for (std::size_t k = 0; k < 6; ++k) {
    circuit += (k == 0 ? "" : ", ") + std::string(names[k]) + " = " + variant.keys[k] +
               std::string(units[k]);
  }
  return "Вариант «" + variant.name + "», файл ответов «" + std::string(answerFile) + "»\r\n" +
         circuit + "\r\n" + std::string(check);
}

std::string marksTableHeader(CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  std::vector<std::string> header;
  for (const char* title :
       {"Вариант", "Файл ответов", "Верно", "Верно по своим данным", "Ошибок", "Первая ошибка",
        "Не прочитано строк", "Код завершения", "Итог", "Проверено значений"}) {
    header.push_back(csvCell(title, dialect, dialect.quotedHeader));
  }
  return std::string(CSV_BYTE_ORDER_MARK) + cellsOf(header, dialect);
}

std::string marksTableRow(const Variant& variant, const VariantMarks& mark, CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  std::vector<std::string> row = {csvTextCell(variant.name, dialect),
                                  csvTextCell(mark.answerFile, dialect)};
  if (mark.standing != VariantMarks::Standing::Checked) {
    row.insert(row.end(), 4, "");
    row.emplace_back();
    row.push_back(mark.standing == VariantMarks::Standing::Missing ? ""
                                                                   : std::to_string(mark.status));
    row.push_back(csvTextCell(mark.standing == VariantMarks::Standing::Missing
                                  ? "нет файла ответов"
                                  : "файл ответов не прочитан: " + mark.whyNotRead,
                              dialect));
    row.emplace_back();
    return cellsOf(row, dialect);
  }
  row.push_back(std::to_string(mark.counts.right));
  row.push_back(std::to_string(mark.counts.rightByOwnData));
  row.push_back(std::to_string(mark.counts.wrong));
  row.push_back(csvTextCell(mark.firstWrong, dialect));
  row.push_back(std::to_string(mark.unreadLines));
  row.push_back(std::to_string(mark.status));
  std::string outcome;
  if (mark.stopped) {
    outcome = "расчёт остановлен (код " + std::to_string(mark.status) + ")";
  } else if (mark.nothingGiven) {
    outcome = "нет ни одного значения";
  } else if (mark.counts.wrong > 0) {
    outcome = "есть ошибки";
  } else if (mark.unreadLines > 0) {
    outcome = "есть непрочитанные строки";
  } else if (mark.otherKindLines > 0) {
    outcome = "есть значения решения другого вида, не проверены";
  } else {
    outcome = "всё верно";
  }
  // "всё верно" of one value written is no mark of a whole solution.
  if (!mark.stopped && !mark.nothingGiven && mark.answered < mark.values) {
    outcome +=
        ", проверено " + std::to_string(mark.answered) + " из " + std::to_string(mark.values);
  }
  row.push_back(csvTextCell(outcome, dialect));
  row.push_back(std::to_string(mark.answered));
  return cellsOf(row, dialect);
}

std::string marksTableStrayRow(const StrayAnswerFile& stray, std::span<const Variant> variants,
                               CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  std::vector<std::string> row = {"", csvTextCell(stray.file, dialect)};
  row.insert(row.end(), 6, "");
  row.push_back(csvTextCell(strayWords(stray, variants), dialect));
  row.emplace_back();
  return cellsOf(row, dialect);
}

}  // namespace toe
