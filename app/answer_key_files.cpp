#include "app/answer_key_files.h"

#include "app/input_file.h"
#include "app/shown_name.h"
#include "app/transient_output.h"
#include "app/whole_file.h"
#include "console/break_key.h"
#include "dialogue/dialogue_flow.h"
#include "grading/answer_key.h"
#include "grading/report_file_name.h"

namespace toe {
namespace {

// Tens of thousands of variants fit in far less.
constexpr std::size_t LARGEST_VARIANT_TABLE = std::size_t{16} << 20;
// Beyond these, the table's other faults are counted rather than listed.
constexpr std::size_t PROBLEMS_LISTED = 20;

constexpr std::string_view KEY_TABLE_NAME = "key.csv";

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.ends_with('/') || folder.ends_with('\\')) return folder + std::string(name);
  return folder + "/" + std::string(name);
}

}  // namespace

AnswerKeyOutcome writeAnswerKey(const CommandLine& commandLine) {
  AnswerKeyOutcome outcome;
  const std::string prefix = "toe-transient: ";
  std::string text;
  if (const auto failure = readInputFile(commandLine.keyPath, LARGEST_VARIANT_TABLE, text)) {
    outcome.messages.push_back(prefix + "таблица вариантов " + inGuillemets(commandLine.keyPath) +
                               " не прочитана: " + *failure);
    outcome.status = statusCode(ExitStatus::InputNotRead);
    return outcome;
  }
  const VariantTable table = readVariantTable(text);
  if (!table.problems.empty()) {
    for (std::size_t i = 0; i < table.problems.size() && i < PROBLEMS_LISTED; ++i) {
      // The table's own text (a variant's name, a cell) may hold what a terminal obeys.
      outcome.messages.push_back(prefix + shownName(commandLine.keyPath) + ", " +
                                 shownName(table.problems[i]));
    }
    if (table.problems.size() > PROBLEMS_LISTED) {
      outcome.messages.push_back(prefix + "и ещё " +
                                 std::to_string(table.problems.size() - PROBLEMS_LISTED) +
                                 " строк с ошибками");
    }
    outcome.messages.push_back(prefix + "ничего не записано: исправьте таблицу");
    outcome.status = statusCode(ExitStatus::VariantsBad);
    return outcome;
  }
  if (const auto problem = folderProblem(commandLine.keyDir)) {
    outcome.messages.push_back(prefix + "папка " + inGuillemets(commandLine.keyDir) + ": " +
                               *problem + " (программа не создаёт папок: mkdir); ничего не " +
                               "записано");
    outcome.status = statusCode(ExitStatus::FileNotWritten);
    return outcome;
  }

  std::vector<VariantRun> runs;
  runs.reserve(table.variants.size());
  for (const Variant& variant : table.variants) {
    if (breakKeyPending()) {
      outcome.status = statusCode(ExitStatus::BreakKey);
      outcome.messages.push_back(prefix + "прервано Ctrl-C; ничего не записано");
      return outcome;
    }
    runs.push_back(runVariant(variant));
  }

  std::vector<std::pair<std::string, std::string>> files;  // name, content
  for (std::size_t i = 0; i < runs.size(); ++i) {
    files.emplace_back(reportFileName(table.variants[i].name), std::move(runs[i].report));
  }
  files.emplace_back(std::string(KEY_TABLE_NAME),
                     keyTable(table.variants, runs, commandLine.csvLocale));
  std::size_t written = 0;
  for (const auto& [name, content] : files) {
    if (breakKeyPending()) {
      outcome.status = statusCode(ExitStatus::BreakKey);
      break;
    }
    const std::string path = inFolder(commandLine.keyDir, name);
    if (const std::optional<std::string> failure = writeWholeFile(path, content)) {
      outcome.messages.push_back(prefix + "файл " + inGuillemets(path) +
                                 " не записан: " + *failure);
      outcome.status = statusCode(ExitStatus::FileNotWritten);
      break;
    }
    ++written;
  }
  if (written < files.size()) {
    outcome.messages.push_back(prefix + "записано файлов: " + std::to_string(written) + " из " +
                               std::to_string(files.size()) + ", каждый целиком; " +
                               std::string(KEY_TABLE_NAME) + " пишется последним");
    if (outcome.status == 0) outcome.status = statusCode(ExitStatus::BreakKey);
    return outcome;
  }
  int stopped = 0;
  for (const VariantRun& run : runs) stopped += run.status != 0 ? 1 : 0;
  outcome.summary = "toe-transient: в " + inGuillemets(commandLine.keyDir) + " записаны отчёты " +
                    std::to_string(runs.size()) + " вариантов и " + std::string(KEY_TABLE_NAME) +
                    (stopped == 0 ? std::string()
                                  : "; расчёт остановлен в вариантах: " + std::to_string(stopped) +
                                        " (их код — в " + std::string(KEY_TABLE_NAME) + ")");
  return outcome;
}

}  // namespace toe
