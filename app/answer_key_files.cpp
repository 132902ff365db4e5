#include "app/answer_key_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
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
// How many of the answers' stray files the run's message names; marks.csv has them all. As
// many of the files kept at names the key would remove.
constexpr std::size_t STRAYS_LISTED = 20;
// A report opens with the cleared screen, three empty lines and the program's two title lines,
// the same in every report of every version: the maker's line after them names the version.
constexpr std::size_t REPORT_OPENING_LINES = 5;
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

// The marker's list of the files that keys wrote here: an earlier key's, and this run's. A key
// that ends whole removes those it did not write itself, so that a folder holds the reports
// that its key.csv speaks of and no others.
constexpr std::string_view KEY_FILES_HEADING =
    "Файлы ключей в этой папке (законченный ключ удалит те, что не запишет сам) / "
    "the key files of this folder (a key that ends whole removes those it does not write):\r\n";

// Either slash counts as an ending, so "key" and "key/" both give "key/key.csv". An empty folder
// would give "/key.csv", in the root; parseCommandLine refuses an empty value and a --key without
// its --key-dir.
std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.ends_with('/') || folder.ends_with('\\')) return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// Calls `line` with each line of the plain file `path`, its line end dropped, while it says
// true; nothing when there is no such plain file.
void forEachLineOf(const std::string& path, const std::function<bool(std::string_view)>& line) {
  bool notPlain = false;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      openPlainFileForReading(path, notPlain), std::fclose);
  if (!file) return;
  std::string text;
  char buffer[1 << 12];
  while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
    text += buffer;
    if (!text.ends_with('\n') && !std::feof(file.get())) continue;
    while (text.ends_with('\n') || text.ends_with('\r')) text.pop_back();
    if (!line(text)) return;
    text.clear();
  }
}

// The first `count` lines of `text`, each without its line end, as forEachLineOf reads them.
std::vector<std::string> firstLinesOf(std::string_view text, std::size_t count) {
  std::vector<std::string> lines;
  while (lines.size() < count && !text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string line(text.substr(0, end));
    while (line.ends_with('\r')) line.pop_back();
    lines.push_back(std::move(line));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// Whether the plain file `path` opens with the lines `opening`, line ends aside.
bool opensWith(const std::string& path, const std::vector<std::string>& opening) {
  std::size_t matched = 0;
  forEachLineOf(path, [&](std::string_view line) {
    if (matched == opening.size() || line != opening[matched]) return false;
    return ++matched < opening.size();
  });
  return !opening.empty() && matched == opening.size();
}

// The first line of the plain file `path`, or nothing.
std::optional<std::string> firstLineOf(const std::string& path) {
  std::optional<std::string> first;
  forEachLineOf(path, [&](std::string_view line) {
    first = std::string(line);
    return false;
  });
  return first;
}

// Whether `line` heads a check that a key wrote under the name `fileName`: "Вариант «NAME»,
// файл ответов «...»" for a NAME whose check has that name. The student's name may itself hold
// the words between, so each place of them is tried.
bool headsCheckNamed(std::string_view line, std::string_view fileName) {
  constexpr std::string_view OPENING = "Вариант «", BETWEEN = "», файл ответов «", CLOSING = "»";
  if (!line.starts_with(OPENING) || !line.ends_with(CLOSING)) return false;
  const std::string wanted = foldedFileName(fileName);
  for (std::size_t at = line.find(BETWEEN, OPENING.size()); at != std::string_view::npos;
       at = line.find(BETWEEN, at + 1)) {
    const std::string_view name = line.substr(OPENING.size(), at - OPENING.size());
    if (foldedFileName(checkFileName(name)) == wanted) return true;
  }
  return false;
}

// Whether the plain file `path` opens with the header row of a marks table, of either dialect.
bool isMarksTable(const std::string& path) {
  const std::optional<std::string> first = firstLineOf(path);
  if (!first) return false;
  for (const CsvLocale locale : {CsvLocale::Russian, CsvLocale::English}) {
    if (firstLinesOf(marksTableHeader(locale), 1) == std::vector<std::string>{*first}) return true;
  }
  return false;
}

// Whether a name read back from a file of the folder may be one of the key's own reports or
// checks: a bare name, never a path, a hidden file or the marker; anything else is left alone.
bool isKeysOwnName(std::string_view name) {
  return name.ends_with(".txt") && !name.starts_with('.') && name != UNFINISHED_KEY_NAME &&
         std::none_of(name.begin(), name.end(), [](char c) {
           return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}

// A file's name as the folder's lookup finds it, whatever the case of its letters on the file
// systems that ignore case: a name the key writes matches its earlier spelling there too.
std::uint64_t nameHash(std::string_view name) {
  return std::hash<std::string>{}(foldedFileName(name));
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
    std::string usage = usageText();
    usage.pop_back();  // its last line end, which the message stream adds
    outcome_.messages.push_back(usageErrorLine(what) + "\n" + usage);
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
  bool namesBlocked(const VariantTable& table);
  void noteWrittenNames(const VariantTable& table);
  bool writesItself(std::string_view name) const;
  void forEachEarlierFile(const std::function<void(const std::string&)>& file) const;
  bool markerWritten(const VariantTable& table);
  bool earlierFilesRemoved();
  std::optional<Clash> inputReplaced(const VariantTable& table) const;
  bool folderTaken(std::unique_ptr<KeyFolderLock>& lock);
  bool variantWritten(const Variant& variant);
  bool straysWritten();
  std::optional<std::string> earlierCheckRemoved(const Variant& variant);
  bool isReport(const std::string& path) const { return opensWith(path, reportOpening_); }
  std::optional<std::string> removedIfOwn(std::string_view name, bool own);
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
  bool interrupted_ = false, takenOver_ = false;
  std::size_t variants_ = 0, runsDone_ = 0, stopped_ = 0, checked_ = 0, removed_ = 0;
  // The names this run writes, as sorted hashes: 8 bytes a variant, not its names.
  std::vector<std::uint64_t> writtenNames_;
  // How this run's reports open, for a file to be known as a key's report by its content.
  std::vector<std::string> reportOpening_;
  // The files at names the key would remove that are not its own, and stay: the first few by
  // name, for a forged key.csv may name a million.
  std::vector<std::string> kept_;
  std::size_t keptCount_ = 0;
};

// The file `name` of the key's folder, removed when it is there and `own` (its content shows it
// a key's file of the kind its name says), else kept and named in the run's message: a name is
// no proof, for anyone may write a file under it, or a key.csv that names it. Nothing when
// removed or kept, else why it was not removed.
std::optional<std::string> AnswerKeyRun::removedIfOwn(std::string_view name, bool own) {
  const std::string file = keyFile(name);
  // Nothing there, or a folder made since: no file of the key's.
  if (namesFolder(file).value_or(true)) return std::nullopt;
  if (!own) {
    if (++keptCount_ <= STRAYS_LISTED) kept_.emplace_back(name);
    return std::nullopt;
  }
  if (auto failure = removeFile(file)) return failure;
  ++removed_;
  return std::nullopt;
}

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

// What stands at a name the run will write, or at an answer file it will read, found before
// the folder is touched: a key that found it only when writing would have given up the old key
// already, and its advice to run again would fail again.
bool AnswerKeyRun::namesBlocked(const VariantTable& table) {
  const auto blocked = [&](const std::string& file) {
    const std::optional<std::string> problem = fileNameBlocked(file);
    if (problem) {
      refused(ExitStatus::FileNotWritten,
              "файл " + inGuillemets(file) + " не записать: " + *problem +
                  "; ничего не записано: уберите или переименуйте его и запустите ключ ещё раз");
    }
    return problem.has_value();
  };
  for (const std::string_view name : {KEY_TABLE_NAME, MARKS_TABLE_NAME, UNFINISHED_KEY_NAME}) {
    if (blocked(keyFile(name))) return true;
  }
  bool found = false;
  table.forEach([&](const Variant& variant) {
    found = blocked(keyFile(reportFileName(variant.name))) ||
            (marking_ && blocked(keyFile(checkFileName(variant.name))));
    if (!found && marking_) {
      const std::string answer = inFolder(line_.answersDir, reportFileName(variant.name));
      // A folder there is marked as an answer file not read; these would hold the key.
      if (namesSpecialFile(answer)) {
        found = refused(ExitStatus::InputNotRead,
                        "файл ответов " + inGuillemets(answer) +
                            " — не обычный файл (FIFO или устройство); ничего не записано: "
                            "уберите его из папки ответов и запустите ключ ещё раз");
      }
    }
    return !found;
  });
  return found;
}

void AnswerKeyRun::noteWrittenNames(const VariantTable& table) {
  writtenNames_.reserve(table.size() * (marking_ ? 2 : 1));
  table.forEach([&](const Variant& variant) {
    writtenNames_.push_back(nameHash(reportFileName(variant.name)));
    if (marking_) writtenNames_.push_back(nameHash(checkFileName(variant.name)));
    return true;
  });
  std::sort(writtenNames_.begin(), writtenNames_.end());
}

bool AnswerKeyRun::writesItself(std::string_view name) const {
  return std::binary_search(writtenNames_.begin(), writtenNames_.end(), nameHash(name));
}

// The reports and checks that earlier keys wrote here: the marker's list, left by a key that
// did not end, and the rows of the last whole key's key.csv.
void AnswerKeyRun::forEachEarlierFile(const std::function<void(const std::string&)>& file) const {
  bool listed = false;
  const std::string_view heading = KEY_FILES_HEADING.substr(0, KEY_FILES_HEADING.size() - 2);
  forEachLineOf(keyFile(UNFINISHED_KEY_NAME), [&](std::string_view line) {
    if (listed && isKeysOwnName(line)) file(std::string(line));
    listed = listed || line == heading;
    return true;
  });
  std::optional<char> separator;
  bool header = true;
  forEachLineOf(keyFile(KEY_TABLE_NAME), [&](std::string_view line) {
    if (header) {
      header = false;
      separator = keyTableSeparator(line);
      return separator.has_value();  // not a key's table: nothing known of it
    }
    if (const std::optional<std::string> name = keyTableRowName(line, *separator)) {
      for (const std::string& own : {reportFileName(*name), checkFileName(*name)}) {
        if (isKeysOwnName(own)) file(own);
      }
    }
    return true;
  });
}

// The marker, with the list of every file that keys wrote here and this run will: whatever
// ends this run, the next one knows them all.
bool AnswerKeyRun::markerWritten(const VariantTable& table) {
  const std::string marker = keyFile(UNFINISHED_KEY_NAME);
  WholeFile file(marker);
  bool written =
      file.write(UNFINISHED_KEY_TEXT) && file.write("\r\n") && file.write(KEY_FILES_HEADING);
  forEachEarlierFile([&](const std::string& name) {
    // Each once: what this run writes is listed below.
    written = written && (writesItself(name) || file.write(name + "\r\n"));
  });
  table.forEach([&](const Variant& variant) {
    written = written && file.write(reportFileName(variant.name) + "\r\n") &&
              (!marking_ || file.write(checkFileName(variant.name) + "\r\n"));
    return written;
  });
  std::optional<std::string> failure = written ? file.commit() : file.failure();
  if (!failure) return true;
  refused(breakKeyPending() ? ExitStatus::BreakKey : ExitStatus::FileNotWritten,
          "файл " + inGuillemets(marker) + " не записан: " + *failure + "; ничего не записано");
  return false;
}

// The files of earlier keys that this run did not write again: gone once this run's reports
// are all written, so that only the reports of its key.csv stay beside it.
bool AnswerKeyRun::earlierFilesRemoved() {
  std::optional<std::string> failed;
  bool listed = false;
  const std::string_view heading = KEY_FILES_HEADING.substr(0, KEY_FILES_HEADING.size() - 2);
  forEachLineOf(keyFile(UNFINISHED_KEY_NAME), [&](std::string_view line) {
    if (!listed) {
      listed = line == heading;
      return true;
    }
    if (!isKeysOwnName(line) || writesItself(line)) return true;
    const std::string file = keyFile(line);
    // "Иванов.check.txt" is the check of "Иванов" or the report of "Иванов.check".
    const bool own = isReport(file) || (line.ends_with(".check.txt") &&
                                        headsCheckNamed(firstLineOf(file).value_or(""), line));
    if (const auto failure = removedIfOwn(line, own)) {
      failed = "файл " + inGuillemets(file) + " прежнего ключа не удалён: " + *failure;
      return false;
    }
    return true;
  });
  if (failed) unfinished(*failed);
  return !failed;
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
  takenOver_ = taken.takenOver;
  return true;
}

// The check of `variant` that an earlier key left, which this run does not write: removed when
// its header names that variant. Nothing when it is gone or kept, else why not.
std::optional<std::string> AnswerKeyRun::earlierCheckRemoved(const Variant& variant) {
  const std::string name = checkFileName(variant.name);
  // Without checks, the name may be the report of another variant of this run ("Иванов.check"),
  // which is written, not removed.
  if (!marking_ && writesItself(name)) return std::nullopt;
  const std::string heading = checkFileText(variant, "", "");
  // "Вариант «Иванов», файл ответов «", whatever the file of answers was.
  const std::string whose = heading.substr(0, heading.find("\r\n") - std::string_view("»").size());
  const bool own = firstLineOf(keyFile(name)).value_or("").starts_with(whose);
  if (const auto failure = removedIfOwn(name, own)) {
    return "файл " + inGuillemets(keyFile(name)) + " не удалён: " + *failure;
  }
  return std::nullopt;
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
  if (reportOpening_.empty()) reportOpening_ = firstLinesOf(run.report, REPORT_OPENING_LINES);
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
    if (const auto failure = earlierCheckRemoved(variant)) {
      unfinished(*failure);
      return false;
    }
    return true;
  }

  VariantMarks marks;
  marks.answerFile = reportFileName(variant.name);
  std::string answers, checkText;
  std::optional<std::string> failure = readPlainInputFile(
      inFolder(line_.answersDir, marks.answerFile), LARGEST_ANSWER_FILE, answers);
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
  if (marks.standing == VariantMarks::Standing::Checked) {
    if (const auto notWritten = writeWholeFile(checkFile, checkText, Durability::Later)) {
      unfinished("файл " + inGuillemets(checkFile) + " не записан: " + *notWritten);
      return false;
    }
  } else if (const auto notRemoved = earlierCheckRemoved(variant)) {
    unfinished(*notRemoved);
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
    // A student's file name reaches the table as a message shows it: a terminal that prints
    // marks.csv, or a spreadsheet, obeys no control or invisible character in it.
    StrayAnswerFile shown = stray;
    shown.file = shownName(stray.file);
    if (!marksTable_->write(marksTableStrayRow(shown, marked_, line_.csvLocale))) {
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
  if (!earlierFilesRemoved()) return false;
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
  if (removed_ > 0) {
    text += "; удалены файлы прежнего ключа, которых этот не пишет: " + std::to_string(removed_);
  }
  for (const std::string& name : kept_) {
    text += "; оставлен: " + inGuillemets(name) + " — его писал не ключ";
  }
  if (keptCount_ > kept_.size()) {
    text += "; оставлены ещё файлы, которых не писал ключ: " +
            std::to_string(keptCount_ - kept_.size());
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

  if (namesBlocked(table)) return outcome_;
  noteWrittenNames(table);

  std::unique_ptr<KeyFolderLock> lock;
  if (!folderTaken(lock)) return outcome_;
  if (takenOver_) {
    // Only the key's own names: a temporary of another name is another program's, alive.
    removeLeftTemporaries(line_.keyDir, [this](std::string_view name) {
      return name == KEY_TABLE_NAME || name == MARKS_TABLE_NAME || name == UNFINISHED_KEY_NAME ||
             (isKeysOwnName(name) && writesItself(name));
    });
  }
  // From here on the folder says that it is unfinished, until the key ends whole.
  if (!markerWritten(table)) return outcome_;
  bool written = true;
  // What this run writes again goes at once, so that no table of another run stays beside
  // its reports; a marks table that it does not write goes only when it is one.
  for (const std::string_view name : {KEY_TABLE_NAME, MARKS_TABLE_NAME}) {
    const std::optional<std::string> failure =
        name == KEY_TABLE_NAME || marking_ ? removeFile(keyFile(name))
                                           : removedIfOwn(name, isMarksTable(keyFile(name)));
    if (failure) {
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
