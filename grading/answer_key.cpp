#include "grading/answer_key.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "console/plain_stream_console.h"
#include "dialogue/dialogue_flow.h"
#include "grading/report_values.h"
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

// A column of the key table: one number of a value.
struct KeyColumn {
  std::string_view value;  // the value's name, as the report names it
  std::size_t number;      // which of its numbers
  std::string header;
};

// The values of both paths in the order of the report: those of the real path, each value of
// the complex path that it lacks standing after the value it follows there.
std::vector<const ReportValue*> valuesOfBothPaths() {
  const std::span<const ReportValue> real = reportValues(RootKind::Real);
  std::vector<const ReportValue*> values;
  for (const ReportValue& value : real) values.push_back(&value);
  std::size_t after = 0;
  for (const ReportValue& value : reportValues(RootKind::Complex)) {
    const auto same = std::find_if(values.begin(), values.end(), [&](const ReportValue* v) {
      return findReportValue(RootKind::Complex, v->name) == &value;
    });
    if (same != values.end()) {
      // The complex root has two numbers where the real one has one: its form names them.
      if (value.numbers.size() > (*same)->numbers.size()) *same = &value;
      after = static_cast<std::size_t>(same - values.begin()) + 1;
    } else {
      values.insert(values.begin() + static_cast<std::ptrdiff_t>(after++), &value);
    }
  }
  return values;
}

std::vector<KeyColumn> keyColumns() {
  std::vector<KeyColumn> columns;
  for (const ReportValue* value : valuesOfBothPaths()) {
    const std::string name(value->name);
    for (std::size_t k = 0; k < value->numbers.size(); ++k) {
      std::string header = name;
      if (value->form == ValueForm::Phasor && k == 1) header += ", угол";
      if (value->form == ValueForm::ComplexNumber && k == 1) header += ", j";
      if (value->form == ValueForm::Line) header += " №" + std::to_string(k + 1);
      columns.push_back({value->name, k, header});
    }
  }
  return columns;
}

// A printed number with the report's decimals, without the field's spaces.
std::string reportDigits(const PrintedNumber& number, const CsvDialect& dialect) {
  std::string text = formatReal(number.value, 0, number.decimals);
  std::replace(text.begin(), text.end(), '.', dialect.decimalSign);
  return text;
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
  recordPrintedNumbers(&run.printed);
  run.status = runDialogue(console).status;
  recordPrintedNumbers(nullptr);
  return run;
}

std::string keyTable(std::span<const Variant> variants, std::span<const VariantRun> runs,
                     CsvLocale locale) {
  const CsvDialect dialect = csvDialectOf(locale);
  const std::vector<KeyColumn> columns = keyColumns();
  std::string table(CSV_BYTE_ORDER_MARK);
  table += csvCell("Вариант", dialect, dialect.quotedHeader) + dialect.separator +
           csvCell("Код завершения", dialect, dialect.quotedHeader);
  for (const KeyColumn& column : columns) {
    table += dialect.separator + csvCell(column.header, dialect, dialect.quotedHeader);
  }
  table += CSV_LINE_END;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const ReachedValues reached = readReachedValues(runs[i].printed);
    table +=
        csvCell(variants[i].name, dialect) + dialect.separator + std::to_string(runs[i].status);
    const std::span<const ReportValue> values = reportValues(reached.roots);
    for (const KeyColumn& column : columns) {
      table += dialect.separator;
      if (!reached.anyPrinted) continue;
      const ReportValue* value = findReportValue(reached.roots, column.value);
      if (value == nullptr) continue;  // a value of the other path
      const std::vector<PrintedNumber>& numbers =
          reached.numbers[static_cast<std::size_t>(value - values.data())];
      if (column.number < numbers.size()) table += reportDigits(numbers[column.number], dialect);
    }
    table += CSV_LINE_END;
  }
  return table;
}

}  // namespace toe
