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

constexpr std::string_view KEY_TABLE_NAME = "key.csv", MARKS_TABLE_NAME = "marks.csv";

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.ends_with('/') || folder.ends_with('\\')) return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// The check of one variant's answer file, when the folder has one under its report's name;
// its text into `checkText`.
VariantMarks marksOf(const Variant& variant, const VariantRun& run, const CommandLine& line,
                     std::string& checkText) {
  VariantMarks marks;
  marks.answerFile = reportFileName(variant.name);
  std::string answers;
  if (const auto failure = readInputFile(inFolder(line.answersDir, marks.answerFile),
                                         LARGEST_ANSWER_FILE, answers)) {
    marks.standing = *failure == NO_SUCH_FILE ? VariantMarks::Standing::Missing
                                              : VariantMarks::Standing::NotRead;
    marks.whyNotRead = *failure;
    marks.status = statusCode(ExitStatus::InputNotRead);
    return marks;
  }
  const SolutionCheck check =
      checkSolution(readAnswerFile(answers), run.printed, run.inputs,
                    run.status == 0 ? std::string_view() : std::string_view(run.lastWords),
                    checkSettingsOf(line));
  checkText = checkSectionText(check);
  VariantMarks checked = marksOf(check, run.status);
  checked.answerFile = std::move(marks.answerFile);
  return checked;
}

std::vector<std::string> tableProblems(const CommandLine& line, const VariantTable& table) {
  std::vector<std::string> problems = table.problems;
  if (problems.empty() && !line.answersDir.empty()) problems = checkFileClashes(table);
  return problems;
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
  if (const std::vector<std::string> problems = tableProblems(commandLine, table);
      !problems.empty()) {
    for (std::size_t i = 0; i < problems.size() && i < PROBLEMS_LISTED; ++i) {
      // The table's own text (a variant's name, a cell) may hold what a terminal obeys.
      outcome.messages.push_back(prefix + shownName(commandLine.keyPath) + ", " +
                                 shownName(problems[i]));
    }
    if (problems.size() > PROBLEMS_LISTED) {
      outcome.messages.push_back(prefix + "и ещё " +
                                 std::to_string(problems.size() - PROBLEMS_LISTED) +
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
  const bool marking = !commandLine.answersDir.empty();
  if (marking) {
    if (const auto problem = folderProblem(commandLine.answersDir)) {
      outcome.messages.push_back(prefix + "папка ответов " + inGuillemets(commandLine.answersDir) +
                                 ": " + *problem + "; ничего не записано");
      outcome.status = statusCode(ExitStatus::InputNotRead);
      return outcome;
    }
  }

  std::vector<VariantRun> runs;
  std::vector<VariantMarks> marks;
  std::vector<std::string> checks;  // each variant's check, or empty
  runs.reserve(table.variants.size());
  for (const Variant& variant : table.variants) {
    if (breakKeyPending()) {
      outcome.status = statusCode(ExitStatus::BreakKey);
      outcome.messages.push_back(prefix + "прервано Ctrl-C; ничего не записано");
      return outcome;
    }
    runs.push_back(runVariant(variant));
    if (marking) marks.push_back(marksOf(variant, runs.back(), commandLine, checks.emplace_back()));
  }

  std::vector<std::pair<std::string, std::string>> files;  // name, content
  for (std::size_t i = 0; i < runs.size(); ++i) {
    files.emplace_back(reportFileName(table.variants[i].name), std::move(runs[i].report));
    if (marking && marks[i].standing == VariantMarks::Standing::Checked) {
      files.emplace_back(checkFileName(table.variants[i].name), std::move(checks[i]));
    }
  }
  files.emplace_back(std::string(KEY_TABLE_NAME),
                     keyTable(table.variants, runs, commandLine.csvLocale));
  if (marking) {
    files.emplace_back(std::string(MARKS_TABLE_NAME),
                       marksTable(table.variants, marks, commandLine.csvLocale));
  }
  const std::string lastFiles = marking ? std::string(KEY_TABLE_NAME) + " и " +
                                              std::string(MARKS_TABLE_NAME) + " пишутся последними"
                                        : std::string(KEY_TABLE_NAME) + " пишется последним";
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
                               std::to_string(files.size()) + ", каждый целиком; " + lastFiles);
    if (outcome.status == 0) outcome.status = statusCode(ExitStatus::BreakKey);
    return outcome;
  }
  int stopped = 0;
  for (const VariantRun& run : runs) stopped += run.status != 0 ? 1 : 0;
  std::string summary = "toe-transient: в " + inGuillemets(commandLine.keyDir) +
                        " записаны отчёты " + std::to_string(runs.size()) + " вариантов";
  if (marking) {
    int checked = 0;
    for (const VariantMarks& mark : marks) {
      checked += mark.standing == VariantMarks::Standing::Checked ? 1 : 0;
    }
    summary += ", проверки " + std::to_string(checked) + " файлов ответов из " +
               inGuillemets(commandLine.answersDir) + ", " + std::string(KEY_TABLE_NAME) + " и " +
               std::string(MARKS_TABLE_NAME);
    if (checked < static_cast<int>(marks.size())) {
      summary += "; без проверки (нет файла ответов или он не прочитан): " +
                 std::to_string(static_cast<int>(marks.size()) - checked);
    }
  } else {
    summary += " и " + std::string(KEY_TABLE_NAME);
  }
  if (stopped > 0) {
    summary += "; расчёт остановлен в вариантах: " + std::to_string(stopped) + " (их код — в " +
               std::string(KEY_TABLE_NAME) + ")";
  }
  outcome.summary = summary;
  return outcome;
}

}  // namespace toe
