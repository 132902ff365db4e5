#include "app/answer_key_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/input_file.h"
#include "app/key_folder.h"
#include "app/native_files.h"
#include "app/shown_name.h"
#include "app/whole_file.h"
#include "app/write_failure.h"
#include "console/break_key.h"
#include "dialogue/dialogue_flow.h"
#include "grading/answer_key.h"
#include "grading/check_text.h"
#include "grading/counted_noun.h"
#include "grading/report_file_name.h"
#include "grading/text_encoding_guess.h"

namespace toe {
namespace {

// A million variants with names of a student's length fit, and the key keeps no more than the
// text and a few bytes a row.
constexpr std::size_t LARGEST_VARIANT_TABLE = std::size_t{64} << 20;

constexpr std::string_view KEY_TABLE_NAME = "key.csv", MARKS_TABLE_NAME = "marks.csv";
// "отчёты 1 варианта", "проверки 3 файлов ответов", "и ещё 2 строки".
constexpr RussianNoun OF_VARIANTS{"варианта", "вариантов", "вариантов"};
constexpr RussianNoun OF_ANSWER_FILES{"файла ответов", "файлов ответов", "файлов ответов"};
constexpr RussianNoun ROWS_WRONG{"строка с ошибками", "строки с ошибками", "строк с ошибками"};
// How many of the answers' stray files the run's message names; marks.csv has them all.
constexpr std::size_t STRAYS_LISTED = 20;
const std::string PREFIX = "toe-transient: ";

// In Russian, then in English, with Notepad's line ends.
constexpr std::string_view UNFINISHED_KEY_TEXT =
    "Ключ в этой папке не закончен.\r\n"
    "\r\n"
    "Расчёт ключа (toe-transient --key) начался здесь, но был прерван или не смог записать\r\n"
    "файл. Файлов key.csv и marks.csv здесь нет; отчёты вариантов в папке — частью этого\r\n"
    "расчёта, частью прежнего. Запустите ключ ещё раз: когда он закончится, этого файла не\r\n"
    "станет.\r\n"
    "\r\n"
    "The answer key in this folder is not finished.\r\n"
    "\r\n"
    "An answer key run (toe-transient --key) began here but was interrupted or could not\r\n"
    "write a file. There is no key.csv or marks.csv here; the variants' reports in the folder\r\n"
    "are partly this run's, partly an earlier one's. Run the key again: once it ends, this\r\n"
    "file is gone.\r\n";

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.ends_with('/') || folder.ends_with('\\')) return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// A file read and a file written, when writing the one would change the other: the usage
// error that names both. `read` says what the file read is, with its name.
struct Clash {
  std::string read, written;
};

class AnswerKeyRun {
 public:
  explicit AnswerKeyRun(const CommandLine& line)
      : line_(line), marking_(!line.answersDir.empty()) {}

  AnswerKeyOutcome run();

 private:
  bool refused(ExitStatus status, std::string message) {
    outcome_.status = statusCode(status);
    outcome_.messages.push_back(PREFIX + message);
    return true;
  }
  // A command line whose files would clash is wrong, as two options naming one file are.
  AnswerKeyOutcome usageRefused(const std::string& what) {
    outcome_.status = statusCode(ExitStatus::Usage);
    outcome_.messages.push_back(usageErrorLine(what));
    return outcome_;
  }
  std::string keyFile(std::string_view name) const { return inFolder(line_.keyDir, name); }
  std::string tableName() const {
    return line_.keyPath == STANDARD_OUTPUT_NAME
               ? "таблица вариантов (стандартный ввод)"
               : "таблица вариантов " + inGuillemets(line_.keyPath);
  }

  bool tableNotRead(std::string& bytes);
  bool tableRefused(const VariantTable& table);
  bool foldersRefused();
  std::optional<Clash> inputReplaced(const VariantTable& table) const;
  bool folderTaken(std::unique_ptr<KeyFolderLock>& lock);
  bool variantWritten(const Variant& variant);
  bool straysWritten();
  bool tablesWritten();
  void unfinished(const std::string& why);
  std::string summary() const;

  const CommandLine& line_;
  const bool marking_;
  AnswerKeyOutcome outcome_;
  std::optional<WholeFile> keyTable_, marksTable_;
  // The variants marked so far and their marks, for the answers' files that are no one's.
  std::vector<Variant> marked_;
  std::vector<VariantMarks> marks_;
  std::vector<StrayAnswerFile> strays_;
  bool interrupted_ = false;
  std::size_t variants_ = 0, runsDone_ = 0, stopped_ = 0, checked_ = 0;
};

bool AnswerKeyRun::tableNotRead(std::string& bytes) {
  const std::optional<std::string> failure =
      readInputFile(line_.keyPath, LARGEST_VARIANT_TABLE, bytes);
  if (!failure) return false;
  return refused(breakKeyPending() ? ExitStatus::BreakKey : ExitStatus::InputNotRead,
                 tableName() + " не прочитана: " + *failure);
}

bool AnswerKeyRun::tableRefused(const VariantTable& table) {
  if (table.problemCount() == 0) return false;
  for (const std::string& problem : table.problems()) {
    // The table's own text (a variant's name, a cell) may hold what a terminal obeys.
    outcome_.messages.push_back(PREFIX + shownName(line_.keyPath) + ", " + shownName(problem));
  }
  if (table.problemCount() > table.problems().size()) {
    outcome_.messages.push_back(
        PREFIX + "и ещё " + counted(table.problemCount() - table.problems().size(), ROWS_WRONG));
  }
  return refused(ExitStatus::VariantsBad, "ничего не записано: исправьте таблицу");
}

bool AnswerKeyRun::foldersRefused() {
  if (const auto problem = folderProblem(line_.keyDir)) {
    return refused(ExitStatus::FileNotWritten, "папка " + inGuillemets(line_.keyDir) + ": " +
                                                   *problem +
                                                   " (программа не создаёт папок: mkdir); ничего "
                                                   "не записано");
  }
  if (!marking_) return false;
  if (const auto problem = folderProblem(line_.answersDir)) {
    return refused(ExitStatus::InputNotRead, "папка ответов " + inGuillemets(line_.answersDir) +
                                                 ": " + *problem + "; ничего не записано");
  }
  return false;
}

std::optional<Clash> AnswerKeyRun::inputReplaced(const VariantTable& table) const {
  const std::string tableName = this->tableName();
  const std::optional<FileIdentity> tableFile = readFileIdentity(line_.keyPath);
  const auto replaces = [&](const std::string& written) {
    return tableFile && writtenFileIdentity(written) == tableFile;
  };
  for (const std::string_view name : {KEY_TABLE_NAME, MARKS_TABLE_NAME, UNFINISHED_KEY_NAME}) {
    if (replaces(keyFile(name))) return Clash{tableName, keyFile(name)};
  }
  // Each answer file and each file the key writes that are there now, by their identities:
  // what is written over is lost before it is read, or after.
  struct Found {
    FileIdentity identity;
    std::string name;
  };
  std::vector<Found> answers, written;
  std::optional<Clash> clash;
  table.forEach([&](const Variant& variant) {
    const std::string report = keyFile(reportFileName(variant.name));
    std::vector<std::string> files = {report};
    if (marking_) files.push_back(keyFile(checkFileName(variant.name)));
    for (const std::string& file : files) {
      if (replaces(file)) {
        clash = Clash{tableName, file};
        return false;
      }
      if (!marking_) continue;
      if (const std::optional<FileIdentity> identity = writtenFileIdentity(file)) {
        written.push_back({*identity, file});
      }
    }
    if (marking_) {
      const std::string answer = inFolder(line_.answersDir, reportFileName(variant.name));
      if (const std::optional<FileIdentity> identity = readFileIdentity(answer)) {
        answers.push_back({*identity, "файл ответов " + inGuillemets(answer)});
      }
    }
    return true;
  });
  if (clash || answers.empty() || written.empty()) return clash;
  const auto byIdentity = [](const Found& a, const Found& b) { return a.identity < b.identity; };
  std::sort(answers.begin(), answers.end(), byIdentity);
  std::sort(written.begin(), written.end(), byIdentity);
  for (std::size_t a = 0, w = 0; a < answers.size() && w < written.size();) {
    if (answers[a].identity == written[w].identity) {
      return Clash{answers[a].name, written[w].name};
    }
    if (answers[a].identity < written[w].identity) {
      ++a;
    } else {
      ++w;
    }
  }
  return std::nullopt;
}

bool AnswerKeyRun::folderTaken(std::unique_ptr<KeyFolderLock>& lock) {
  KeyFolderLockOutcome taken = lockKeyFolder(line_.keyDir);
  if (taken.busy) {
    return !refused(
        ExitStatus::KeyFolderBusy,
        "папку " + inGuillemets(line_.keyDir) + " сейчас пишет другой расчёт ключа" +
            (taken.holder > 0 ? " (процесс " + std::to_string(taken.holder) + ")" : std::string()) +
            "; ничего не записано: запустите ключ, когда тот закончится");
  }
  if (!taken.lock) {
    return !refused(ExitStatus::FileNotWritten,
                    "папка " + inGuillemets(line_.keyDir) + ": файл блокировки " +
                        inGuillemets(KEY_LOCK_NAME) + " не создан: " + taken.failure +
                        "; ничего не записано");
  }
  lock = std::move(taken.lock);
  return true;
}

// The report of one variant, then its check and its rows of the tables. Reports are left to
// the system's writing (Durability::Later) and put on the disk all at once before key.csv.
bool AnswerKeyRun::variantWritten(const Variant& variant) {
  if (breakKeyPending()) {
    interrupted_ = true;
    return false;
  }
  const VariantRun run = runVariant(variant);
  // The break key pressed while the variant ran ends the whole key, not that variant's run.
  if (run.interrupted) {
    interrupted_ = true;
    return false;
  }
  const std::string report = keyFile(reportFileName(variant.name));
  if (const auto failure = writeWholeFile(report, run.report, Durability::Later)) {
    unfinished("файл " + inGuillemets(report) + " не записан: " + *failure);
    return false;
  }
  ++runsDone_;
  stopped_ += run.status != 0 ? 1 : 0;
  if (!keyTable_->write(keyTableRow(variant, run, line_.csvLocale))) {
    unfinished("файл " + inGuillemets(keyFile(KEY_TABLE_NAME)) +
               " не записан: " + keyTable_->failure().value_or(""));
    return false;
  }
  if (!marking_) {
    // A check of an earlier run, left beside this run's report, would read as this run's. Its
    // name may be another variant's report when no checks are made ("Иванов.check"), so only
    // a file that says it is this variant's check goes.
    const std::string checkFile = keyFile(checkFileName(variant.name));
    const std::string heading = checkFileText(variant, "", "");
    // "Вариант «Иванов», файл ответов «", whatever the file of answers was.
    const std::string whose =
        heading.substr(0, heading.find("\r\n") - std::string_view("»").size());
    std::string earlier;
    if (readInputFile(checkFile, LARGEST_ANSWER_FILE, earlier) || !earlier.starts_with(whose)) {
      return true;
    }
    if (const auto failure = removeFile(checkFile)) {
      unfinished("файл " + inGuillemets(checkFile) + " не удалён: " + *failure);
      return false;
    }
    return true;
  }

  VariantMarks marks;
  marks.answerFile = reportFileName(variant.name);
  std::string answers, checkText;
  std::optional<std::string> failure =
      readInputFile(inFolder(line_.answersDir, marks.answerFile), LARGEST_ANSWER_FILE, answers);
  if (failure && breakKeyPending()) {
    interrupted_ = true;
    return false;
  }
  if (!failure) failure = notUtf8Problem(answers);
  if (failure) {
    marks.standing = *failure == NO_SUCH_FILE ? VariantMarks::Standing::Missing
                                              : VariantMarks::Standing::NotRead;
    marks.whyNotRead = *failure;
    marks.status = statusCode(ExitStatus::InputNotRead);
  } else {
    const SolutionCheck check =
        checkSolution(readAnswerFile(answers), run.printed, run.inputs,
                      run.status == 0 ? std::string_view() : std::string_view(run.lastWords),
                      checkSettingsOf(line_));
    checkText = checkFileText(variant, marks.answerFile, checkSectionText(check));
    std::string answerFile = std::move(marks.answerFile);
    marks = marksOf(check, run.status);
    marks.answerFile = std::move(answerFile);
  }
  const std::string checkFile = keyFile(checkFileName(variant.name));
  // A check of an earlier run, left beside this run's report, would judge another solution.
  const std::optional<std::string> written =
      marks.standing == VariantMarks::Standing::Checked
          ? writeWholeFile(checkFile, checkText, Durability::Later)
          : removeFile(checkFile);
  if (written) {
    unfinished("файл " + inGuillemets(checkFile) + " не записан: " + *written);
    return false;
  }
  checked_ += marks.standing == VariantMarks::Standing::Checked ? 1 : 0;
  if (!marksTable_->write(marksTableRow(variant, marks, line_.csvLocale))) {
    unfinished("файл " + inGuillemets(keyFile(MARKS_TABLE_NAME)) +
               " не записан: " + marksTable_->failure().value_or(""));
    return false;
  }
  marked_.push_back(variant);
  marks_.push_back(std::move(marks));
  return true;
}

// The answers' files that are no variant's, each a row of marks.csv after the variants'.
bool AnswerKeyRun::straysWritten() {
  // A folder that lists nothing has no stray file to name.
  const std::vector<std::string> listed =
      filesInFolder(line_.answersDir).value_or(std::vector<std::string>{});
  strays_ = strayAnswerFiles(listed, marked_, marks_);
  for (const StrayAnswerFile& stray : strays_) {
    if (!marksTable_->write(marksTableStrayRow(stray, marked_, line_.csvLocale))) {
      unfinished("файл " + inGuillemets(keyFile(MARKS_TABLE_NAME)) +
                 " не записан: " + marksTable_->failure().value_or(""));
      return false;
    }
  }
  return true;
}

// Every report on the disk first, then marks.csv and key.csv, each whole in one step, and
// only then is the folder no longer said to be unfinished.
bool AnswerKeyRun::tablesWritten() {
  if (const auto failure = syncFilesOf(line_.keyDir)) {
    unfinished("отчёты в " + inGuillemets(line_.keyDir) + " не записаны на диск: " + *failure);
    return false;
  }
  for (auto [file, name] :
       {std::pair{&marksTable_, MARKS_TABLE_NAME}, {&keyTable_, KEY_TABLE_NAME}}) {
    if (!*file) continue;
    if (breakKeyPending()) {
      interrupted_ = true;
      return false;
    }
    if (const auto failure = (*file)->commit()) {
      if (breakKeyPending()) {
        interrupted_ = true;
        return false;
      }
      unfinished("файл " + inGuillemets(keyFile(name)) + " не записан: " + *failure);
      return false;
    }
  }
  if (const auto failure = removeFile(keyFile(UNFINISHED_KEY_NAME))) {
    unfinished("файл " + inGuillemets(keyFile(UNFINISHED_KEY_NAME)) + " не удалён: " + *failure);
    return false;
  }
  return true;
}

void AnswerKeyRun::unfinished(const std::string& why) {
  // A write refused because the break key was pressed during it is the break key's end.
  if (breakKeyPending()) {
    interrupted_ = true;
    return;
  }
  refused(ExitStatus::FileNotWritten, why);
}

std::string AnswerKeyRun::summary() const {
  std::string text = PREFIX + "в " + inGuillemets(line_.keyDir) + " записаны отчёты " +
                     counted(runsDone_, OF_VARIANTS);
  if (marking_) {
    text += ", проверки " + counted(checked_, OF_ANSWER_FILES) + " из " +
            inGuillemets(line_.answersDir) + ", " + std::string(KEY_TABLE_NAME) + " и " +
            std::string(MARKS_TABLE_NAME);
    if (checked_ < runsDone_) {
      text += "; без проверки (нет файла ответов или он не прочитан): " +
              std::to_string(runsDone_ - checked_);
    }
  } else {
    text += " и " + std::string(KEY_TABLE_NAME);
  }
  if (stopped_ > 0) {
    text += "; расчёт остановлен в вариантах: " + std::to_string(stopped_) + " (их код — в " +
            std::string(KEY_TABLE_NAME) + ")";
  }
  if (!strays_.empty()) {
    text += "; не относятся ни к одному варианту (они и в " + std::string(MARKS_TABLE_NAME) + "):";
    for (std::size_t i = 0; i < strays_.size() && i < STRAYS_LISTED; ++i) {
      text += (i == 0 ? " " : ", ") + inGuillemets(strays_[i].file);
      if (strays_[i].like) {
        text += " (похоже на " + inGuillemets(reportFileName(marked_[*strays_[i].like].name)) + ")";
      }
    }
    if (strays_.size() > STRAYS_LISTED) {
      text += " и ещё " + std::to_string(strays_.size() - STRAYS_LISTED);
    }
  }
  return text;
}

AnswerKeyOutcome AnswerKeyRun::run() {
  std::string bytes;
  if (tableNotRead(bytes)) return outcome_;
  VariantFiles files;
  files.longestName = longestFileName(line_.keyDir);
  files.withChecks = marking_;
  files.reservedNames = {std::string(UNFINISHED_KEY_NAME)};
  const VariantTable table(std::move(bytes), files);
  if (tableRefused(table) || foldersRefused()) return outcome_;
  if (marking_ && sameFolder(line_.keyDir, line_.answersDir)) {
    return usageRefused("«--answers» и «--key-dir» называют одну папку " +
                        inGuillemets(line_.keyDir) +
                        ": отчёты легли бы на файлы ответов с теми же именами");
  }
  if (const std::optional<Clash> clash = inputReplaced(table)) {
    return usageRefused(clash->read + " и файл ключа " + inGuillemets(clash->written) +
                        " — один файл: ключ записал бы на его место свой");
  }

  std::unique_ptr<KeyFolderLock> lock;
  if (!folderTaken(lock)) return outcome_;
  removeLeftTemporaries(line_.keyDir);
  // From here on the folder says that it is unfinished, until the key ends whole.
  const std::string marker = keyFile(UNFINISHED_KEY_NAME);
  if (const auto failure = writeWholeFile(marker, UNFINISHED_KEY_TEXT)) {
    refused(breakKeyPending() ? ExitStatus::BreakKey : ExitStatus::FileNotWritten,
            "файл " + inGuillemets(marker) + " не записан: " + *failure + "; ничего не записано");
    return outcome_;
  }
  bool written = true;
  for (const std::string_view name : {KEY_TABLE_NAME, MARKS_TABLE_NAME}) {
    if (const auto failure = removeFile(keyFile(name))) {
      unfinished("файл " + inGuillemets(keyFile(name)) + " не удалён: " + *failure);
      written = false;
      break;
    }
  }
  variants_ = table.size();
  if (written) {
    keyTable_.emplace(keyFile(KEY_TABLE_NAME));
    written = keyTable_->write(keyTableHeader(line_.csvLocale));
    if (written && marking_) {
      marksTable_.emplace(keyFile(MARKS_TABLE_NAME));
      written = marksTable_->write(marksTableHeader(line_.csvLocale));
    }
    if (!written) {
      const WholeFile& failed = marksTable_ ? *marksTable_ : *keyTable_;
      unfinished("файл " + inGuillemets(keyFile(marksTable_ ? MARKS_TABLE_NAME : KEY_TABLE_NAME)) +
                 " не записан: " + failed.failure().value_or(""));
    }
  }
  written = written && table.forEach([this](const Variant& v) { return variantWritten(v); }) &&
            (!marking_ || straysWritten()) && tablesWritten();
  keyTable_.reset();  // a table not committed is abandoned: its temporary goes
  marksTable_.reset();
  if (interrupted_) {
    outcome_.status = statusCode(ExitStatus::BreakKey);
    outcome_.messages.push_back(PREFIX + interruptedReason());
  }
  if (!written) {
    outcome_.messages.push_back(
        PREFIX + "ключ в " + inGuillemets(line_.keyDir) + " не закончен: записаны отчёты " +
        counted(runsDone_, OF_VARIANTS) + " из " + std::to_string(variants_) + ", " +
        std::string(KEY_TABLE_NAME) + (marking_ ? " и " + std::string(MARKS_TABLE_NAME) : "") +
        " нет, об этом говорит файл " + inGuillemets(UNFINISHED_KEY_NAME) +
        "; запустите ключ ещё раз");
    return outcome_;
  }
  outcome_.summary = summary();
  return outcome_;
}

}  // namespace

AnswerKeyOutcome writeAnswerKey(const CommandLine& commandLine) {
  return AnswerKeyRun(commandLine).run();
}

}  // namespace toe
