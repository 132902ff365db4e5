// The check of a solution and the answer key through the built program, as a student and a
// teacher run it: exit statuses, the report's bytes unchanged before the check, 200 generated
// variants each byte for byte the report of a single run with their keys, the key table
// against the numbers of those reports, and tables and folders the key refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "grading/answer_file.h"
#include "tests/support/check_lines.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace toe {
namespace {

using testing::readFile;
using testing::utf16Bytes;
using testing::writeFile;

// Each .keys file here is typed input for the program; a .screen file of the same name is the
// output expected from it.
const fs::path TRANSCRIPTS = TOE_TRANSCRIPTS;

// A status of -1 means the program did not exit by itself. No case expects -1, so such a run
// cannot pass for a refusal or a stop.
struct ProgramRun {
  int status = -1;
  std::string output, error;
};

// The program with `arguments`, `keys` on its input, in the folder `work`.
ProgramRun runProgram(const fs::path& work, const std::vector<std::string>& arguments,
                      const fs::path& keys = "/dev/null") {
  testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.arguments = arguments;
  // With the default /dev/null the program meets the end of its input at once, which suits the
  // calls that hold no dialogue.
  call.input = testing::Stream::file(keys);
  // Relative names in the arguments, such as answers.txt or group.csv, resolve against this
  // folder, so tests pass short names.
  call.folder = work;
  const testing::ProgramResult result = testing::runProgram(call);
  return {result.exited ? result.status : -1, result.output, result.error};
}

// The folder is emptied first, so files left by an earlier run cannot satisfy or spoil a check.
// Each test needs a name of its own, because a second call with the same name deletes what the
// first one holds.
fs::path workFolder(const std::string& name) {
  const fs::path folder = fs::path(TOE_BINARY_DIR) / "grading-program" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting makes the result comparable with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CheckOption, LeavesTheReportAsItIsAndEndsWithTheStatusOfTheVerdict) {
  const fs::path work = workFolder("check");
  const fs::path real = TRANSCRIPTS / "real_roots_example.keys";
  const std::string report = readFile(TRANSCRIPTS / "real_roots_example.screen");
  const struct {
    const char* reason;
    fs::path keys;
    const char* answers;
    int status;
    const char* said;                    // a part of the check's section
    std::vector<std::string> more = {};  // more arguments
  } cases[] = {
      {"all right", real, "P1 = -114.922\nI1pr = 9.17*ej31.7\n", 0, "Итог: верно 2, ошибок 0."},
      {"a value wrong", real, "P1 = -114.922\nA1L = 3.443\n", 1, "A1L     ваше: 3.443"},
      {"a wrong value carried on is one error", real,
       "A1L = -5\nA2L = 1.284\ni3(t) = -5 1.284 8.751 14.284\n", 1,
       "Итог: верно 1, верно по вашим данным 1, ошибок 1."},
      {"a line unread, the rest right", real, "P1 = -114.922\nP3 = 5\n", 1,
       "Строка 2 не прочитана"},
      {"3 % off a well-conditioned value", real, "I1pr = 9.45*ej31.716\n", 1, "ошибок 1."},
      {"3 % off within a tolerance of 5 %",
       real,
       "I1pr = 9.45*ej31.716\n",
       0,
       "Допуск 5 %:",
       {"--tolerance", "5"}},
      {"the tolerance with a decimal comma",
       real,
       "I1pr = 9.45*ej31.716\n",
       0,
       "Допуск 3,5 %:",
       {"--tolerance=3,5"}},
      {"the run stops: the stop's status, and what was not judged",
       TRANSCRIPTS / "real_roots_zero_source.keys", "D = 0.004\nA1L = 0\nI2(t) = 0 0 0 0\n", 207,
       "не проверены — расчёт до них не дошёл: I2(t)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    writeFile(work / "answers.txt", c.answers);
    std::vector<std::string> arguments = {"--check", "answers.txt"};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    const ProgramRun run = runProgram(work, arguments, c.keys);
    EXPECT_EQ(run.status, c.status) << run.error;
    const std::size_t section = run.output.find("--------Проверка решения--------\r\n");
    ASSERT_NE(section, std::string::npos) << run.output;
    if (c.keys == real) {
      EXPECT_EQ(run.output.substr(0, section), report);
    }
    EXPECT_NE(testing::joinedCheck(run.output.substr(section)).find(c.said), std::string::npos)
        << run.output.substr(section);
  }
  // Answers that cannot be read stop the run before its dialogue.
  const ProgramRun missing = runProgram(work, {"--check", "nowhere.txt"}, real);
  EXPECT_EQ(missing.status, 66);
  EXPECT_EQ(missing.output, "");
  EXPECT_NE(missing.error.find("«nowhere.txt» не прочитаны: нет такого файла"), std::string::npos);
  const ProgramRun folder = runProgram(work, {"--check=."}, real);
  EXPECT_EQ(folder.status, 66);
  // Saved by an old editor in Windows-1251: named so, and its bytes never echoed.
  writeFile(work / "cp1251.txt", "ul\xF1\xE2(0) = -1.6 # \xF0\xE5\xF8\xE5\xED\xE8\xE5\n");
  const ProgramRun codePage = runProgram(work, {"--check", "cp1251.txt"}, real);
  EXPECT_EQ(codePage.status, 66);
  EXPECT_EQ(codePage.output, "");
  EXPECT_NE(codePage.error.find("«cp1251.txt» не прочитаны: файл не в UTF-8: похоже, в кодировке "
                                "Windows-1251; сохраните его в UTF-8"),
            std::string::npos)
      << codePage.error;
  // Answers up to the largest file are checked, a line unread for each of its lines at the
  // most; one byte more is refused, as the page refuses it.
  std::string largest;
  while (largest.size() < LARGEST_ANSWER_FILE) largest += "=\n";
  largest.resize(LARGEST_ANSWER_FILE);
  writeFile(work / "largest.txt", largest);
  const ProgramRun checked = runProgram(work, {"--check", "largest.txt"}, real);
  EXPECT_EQ(checked.status, 1) << checked.error;
  EXPECT_NE(checked.output.find("Строка 8192 не прочитана"), std::string::npos);
  writeFile(work / "larger.txt", largest + "=");
  const ProgramRun refused = runProgram(work, {"--check", "larger.txt"}, real);
  EXPECT_EQ(refused.status, 66);
  EXPECT_EQ(refused.output, "");
  EXPECT_NE(refused.error.find("«larger.txt» не прочитаны: файл больше 16 КБ"), std::string::npos)
      << refused.error;
}

// A file of answers as students save them: nothing in it, UTF-16 from Notepad, control
// characters that a terminal would obey, a FIFO that nobody writes.
TEST(CheckOption, ReadsWhatStudentsSaveAndEchoesNothingATerminalObeys) {
  const fs::path work = workFolder("check-inputs");
  const fs::path real = TRANSCRIPTS / "real_roots_example.keys";
  const struct {
    const char* reason;
    std::string answers;  // the file's bytes
    int status;
    std::string said;
  } cases[] = {
      {"an empty file is no solution found right", "", 1,
       "Итог: в файле ответов нет ни одного значения."},
      {"comments alone", "# the solution will come here\r\n", 1, "нет ни одного значения"},
      {"Notepad's Unicode", utf16Bytes(u"P1 = -114.922\r\nI1pr = 9.17*ej31.7\r\n"), 0,
       "Итог: верно 2, ошибок 0."},
      {"big-endian UTF-16", utf16Bytes(u"P1 = \u2212115\n", false), 0, "Итог: верно 1, ошибок 0."},
      {"C1's control sequence introducer in a name",
       "P1\xC2\x9B"
       "2J = 1\n",
       1, "Строка 1 не прочитана: в строке управляющий символ"},
      {"the operating system command and the string terminator",
       "X\xC2\x9D"
       "0;title\xC2\x9C = 1\n",
       1, "управляющий символ"},
      {"a raw CSI byte, as in a single-byte code page",
       "P1\x9B"
       "2J = 1\n",
       66, "файл не в UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    writeFile(work / "answers.txt", c.answers);
    const ProgramRun run = runProgram(work, {"--check", "answers.txt"}, real);
    EXPECT_EQ(run.status, c.status) << run.error;
    // A file refused whole is named on standard error, a line on the check's.
    EXPECT_NE((run.output + run.error).find(c.said), std::string::npos) << run.output;
    for (const std::string_view raw : {"\xC2\x9B", "\xC2\x9D", "\xC2\x9C",
                                       "\x9B"
                                       "2J"}) {
      EXPECT_EQ((run.output + run.error).find(raw), std::string::npos) << "a control echoed";
    }
  }
  // Standard input by another of its names gives the dialogue's keys, as "-" does.
  fs::copy_file(real, work / "keys.txt", fs::copy_options::overwrite_existing);
  for (const char* name : {"/dev/stdin", "/proc/self/fd/0", "keys.txt"}) {
    const ProgramRun run = runProgram(work, {"--check", name}, work / "keys.txt");
    EXPECT_EQ(run.status, 64) << name << ": " << run.error;
    EXPECT_NE(run.error.find("это стандартный ввод, а он даёт клавиши диалога"), std::string::npos)
        << run.error;
    EXPECT_EQ(run.output, "") << name << ": no dialogue";
  }
  const ProgramRun nothing = runProgram(work, {"--check", "/dev/null"}, real);
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.output.find("нет ни одного значения"), std::string::npos);

  // A FIFO with no writer: the run waits for one, as `cat` would, and Ctrl-C ends the wait.
  ASSERT_EQ(mkfifo((work / "answers.fifo").c_str(), 0644), 0);
  testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.arguments = {"--check", "answers.fifo"};
  call.input = testing::Stream::file(real);
  call.folder = work;
  call.timeLimit = std::chrono::seconds(20);
  testing::RunningProgram waiting(call);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  waiting.signal(SIGINT);
  const testing::ProgramResult interrupted = waiting.finish();
  EXPECT_TRUE(interrupted.exited) << "ended by the signal itself";
  EXPECT_EQ(interrupted.status, 255);
  EXPECT_LT(interrupted.duration, std::chrono::seconds(5));
  EXPECT_NE(interrupted.error.find("«answers.fifo» не прочитаны: прервано клавишей Ctrl-C"),
            std::string::npos)
      << interrupted.error;
  EXPECT_EQ(interrupted.output, "") << "no dialogue for answers not read";
}

// Generated variants: both kinds of roots, over several decades, with 1 to 9 significant
// digits, decimal commas and points; one in ten has a value that stops its run.
struct GeneratedVariant {
  std::string name;
  std::vector<std::string> cells;  // as the table holds them
  std::vector<std::string> keys;   // as a person types them
};

std::vector<GeneratedVariant> generatedVariants(int count) {
  // The fixed seed gives the same variants on each run, so a failing one can be found again by its
  // number.
  std::uint64_t state = 20261224;
  const auto random = [&state] {
    // Unsigned overflow wraps, which the generator relies on. Dropping 11 bits leaves 53, and the
    // divisor is 2^53, so the result is an exact double from 0 up to but not including 1.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  // The exponent is what is uniform, so each decade is equally likely: between 1e-6 and 1e-3 a
  // draw of 0.5 gives about 3.16e-5. The format may print this with an exponent, so the program is
  // given that notation as well.
  const auto value = [&](double low, double high) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() * 9),
                  low * std::pow(high / low, random()));
    return std::string(text);
  };
  // Angles run over two full turns either way. The range crosses zero, so it is drawn linearly;
  // the ratio used for the other values needs a positive low bound.
  const auto phase = [&] {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() * 6),
                  -720 + 1440 * random());
    return std::string(text);
  };
  std::vector<GeneratedVariant> variants;
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> keys = {value(1e-3, 1),  value(1e-6, 1e-3), value(0.1, 1e3),
                                     value(0.1, 1e3), value(1, 1e3),     phase()};
    // Variants 7, 17, 27 and so on are spoiled, moving one column on each time: 7 gets "0" as L,
    // 17 gets "1e39" as C, 27 gets "0" as R1. That is 20 of 200, with the zeros in L, R1 and A and
    // the large values in C, R2 and B.
    if (i % 10 == 7) keys[static_cast<std::size_t>(i / 10 % 6)] = i % 20 == 7 ? "0" : "1e39";
    GeneratedVariant variant{"Студент " + std::to_string(i + 1), {}, keys};
    // The cell is a copy, so the variant's keys keep the decimal point while its table row may use
    // commas.
    for (std::string cell : keys) {
      if (i % 2 == 0) std::replace(cell.begin(), cell.end(), '.', ',');
      variant.cells.push_back(cell);
    }
    variants.push_back(variant);
  }
  return variants;
}

// The numbers the report printed after its header, in order: each has a decimal point, which
// none of the labels (P1, i2(0), ep1t) has.
std::vector<std::string> reportNumbers(const std::string& report) {
  // The header must be present: substr throws on npos, so callers look for it first.
  const std::size_t solution = report.find("-----Решение-----");
  const std::string text = report.substr(solution);
  const std::regex numberPattern(R"(-?\d+\.\d+)");
  std::vector<std::string> numbers;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), numberPattern);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back(it->str());
  }
  return numbers;
}

// A key's cell, six significant digits of the exact value, and the report's number are one
// value: apart by no more than their two roundings and the report's own arithmetic, or an
// angle a whole turn from it (the report's forced angle of I2 is its own polar conversion's).
bool sameNumber(const std::string& key, const std::string& report) {
  const double k = std::stod(key), r = std::stod(report);
  const std::size_t point = report.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(report.size() - point - 1);
  const double room = 0.5 * std::pow(10.0, -decimals) + 1e-5 * std::fabs(k);
  const double apart = k - r;
  return std::fabs(apart) <= room || std::fabs(apart - 360 * std::round(apart / 360)) <= room;
}

// Empty fields are kept: "a;;b" gives three cells, and a separator at the end gives a last empty
// one. In the final piece end is npos, and substr cuts the oversized length to what is left.
std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    cells.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return cells;
    start = end + 1;
  }
}

TEST(KeyOption, EachReportIsTheSingleRunsAndTheKeyTableHoldsItsNumbers) {
  const fs::path work = workFolder("key");
  const std::vector<GeneratedVariant> variants = generatedVariants(200);
  std::string table = "\xEF\xBB\xBFВариант;L;C;R1;R2;A;B\r\n";
  for (const GeneratedVariant& variant : variants) {
    table += variant.name;
    for (const std::string& cell : variant.cells) table += ";" + cell;
    table += "\r\n";
  }
  writeFile(work / "group.csv", table);
  fs::create_directory(work / "key");
  const ProgramRun key = runProgram(work, {"--key", "group.csv", "--key-dir", "key"});
  ASSERT_EQ(key.status, 0) << key.error;
  EXPECT_NE(key.output.find("записаны отчёты 200 вариантов и key.csv"), std::string::npos);
  ASSERT_EQ(filesIn(work / "key").size(), variants.size() + 1);

  const std::string keyTable = readFile(work / "key" / "key.csv");
  ASSERT_TRUE(keyTable.starts_with("\xEF\xBB\xBF"));
  std::vector<std::string> rows = split(keyTable.substr(3), '\n');
  ASSERT_EQ(rows.size(), variants.size() + 2);  // the header, the rows, and after the last CR LF
  int stopped = 0;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const GeneratedVariant& variant = variants[i];
    SCOPED_TRACE(variant.name);
    std::string keys = "\n";
    for (const std::string& value : variant.keys) keys += value + "\n";
    writeFile(work / "keys.txt", keys + "\n\n");
    const ProgramRun single = runProgram(work, {}, work / "keys.txt");
    const std::string report =
        readFile(work / "key" / ("Студент " + std::to_string(i + 1) + ".txt"));
    ASSERT_EQ(report, single.output);

    std::string row = rows[i + 1];
    ASSERT_TRUE(row.ends_with("\r"));
    row.pop_back();
    const std::vector<std::string> cells = split(row, ';');
    EXPECT_EQ(cells[0], variant.name);
    EXPECT_EQ(cells[1], std::to_string(single.status));
    stopped += single.status != 0 ? 1 : 0;
    std::vector<std::string> filled;
    for (std::size_t k = 2; k < cells.size(); ++k) {
      if (cells[k].empty()) continue;
      std::string number = cells[k];
      std::replace(number.begin(), number.end(), ',', '.');
      filled.push_back(number);
    }
    // A stopped run's report may end inside a line: its numbers so far that the table lacks
    // are those of a line cut short.
    const std::vector<std::string> printed =
        single.output.find("-----Решение-----") == std::string::npos ? std::vector<std::string>{}
                                                                     : reportNumbers(single.output);
    if (single.status == 0) {
      ASSERT_EQ(filled.size(), printed.size());
    } else {
      ASSERT_LE(filled.size(), printed.size());
      EXPECT_LE(printed.size() - filled.size(), 3u);
    }
    for (std::size_t k = 0; k < filled.size(); ++k) {
      EXPECT_TRUE(sameNumber(filled[k], printed[k]))
          << "number " << k + 1 << ": the key's " << filled[k] << ", the report's " << printed[k];
    }
  }
  EXPECT_GT(stopped, 5);  // the generator's stops did stop runs
  fs::remove(work / "keys.txt");
}

TEST(AnswersOption, ChecksEachStudentsFileBesideTheirReportAndMarksTheGroup) {
  const fs::path work = workFolder("answers");
  fs::create_directories(work / "key");
  fs::create_directories(work / "answers" / "Кузнецов.txt");  // a folder: no answers in it
  const char* realKeys[] = {"0,01", "0,001", "10", "10", "100", "30"};
  const char* complexKeys[] = {"0,1", "0,0001", "10", "100", "100", "30"};
  const char* stoppingKeys[] = {"0", "0,001", "10", "10", "100", "30"};
  const struct {
    const char* name;
    const char* const* cells;
    const char* answers;  // nullptr: no file
    const char* file;     // the answer file's name, as its report's
    const char* mark;     // the row of marks.csv after the name and the file
  } students[] = {
      {"Иванов", realKeys, "D = 0,004\nP1 = -114.92\nI1pr = 9.17*ej31.7\nA1 = \u22123.443\n",
       "Иванов.txt", "4;0;0;;0;0;всё верно, проверено 4 из 30;4"},
      // "A" is the report's label of Afree; X names nothing.
      {"Петрова", complexKeys,
       "Zab = 29.958*ej75.6\nZvx = 17.68*ej-9.2\nfiL = 25.09\nA = 5\nX = 5\n", "Петрова.txt",
       "1;1;2;Zab;1;1;есть ошибки, проверено 4 из 32;4"},
      {"Сидоров", realKeys, nullptr, "Сидоров.txt", ";;;;;;нет файла ответов;"},
      {"Кузнецов", realKeys, nullptr, "Кузнецов.txt",
       ";;;;;66;файл ответов не прочитан: это папка;"},
      {"7", stoppingKeys, "D = 0.01\nP1 = -3\n", "7.txt",
       "1;0;0;;0;200;расчёт остановлен (код 200);1"},
      {"Ёлкин Пётр", realKeys, nullptr, "Ёлкин Пётр.txt", ";;;;;;нет файла ответов;"},
  };
  // Files that are no variant's: one like Ёлкин's with е for ё, one like Сидоров's with its
  // ending twice, one like nobody's; none of them is taken for a student's.
  writeFile(work / "answers" / "Елкин Петр.txt", "D = 0.004\n");
  writeFile(work / "answers" / "Сидоров.txt.txt", "D = 0.004\n");
  writeFile(work / "answers" / "notes.md", "the group's notes\n");
  // A check left by an earlier run, whose student now has no answer file: its header names him.
  writeFile(work / "key" / "Сидоров.check.txt",
            "Вариант «Сидоров», файл ответов «Сидоров.txt»\r\nИтог: верно 30, ошибок 0.\r\n");
  std::string table = "Вариант;L;C;R1;R2;A;B\r\n";
  for (const auto& student : students) {
    table += student.name;
    for (int k = 0; k < 6; ++k) table += std::string(";") + student.cells[k];
    table += "\r\n";
    if (student.answers != nullptr) {
      writeFile(work / "answers" / student.file, student.answers);
    }
  }
  writeFile(work / "group.csv", table);
  const ProgramRun key =
      runProgram(work, {"--key", "group.csv", "--key-dir", "key", "--answers", "answers"});
  ASSERT_EQ(key.status, 0) << key.error;
  EXPECT_NE(
      key.output.find("записаны отчёты 6 вариантов, проверки 3 файлов ответов из "
                      "«answers», key.csv и marks.csv; без проверки (нет файла ответов или "
                      "он не прочитан): 3; расчёт остановлен в вариантах: 1 (их код — в "
                      "key.csv); удалены файлы прежнего ключа, которых этот не пишет: 1; "
                      "не относятся ни к одному варианту (они и в "
                      "marks.csv): «notes.md», «Елкин Петр.txt» (похоже на «Ёлкин Пётр.txt»), "
                      "«Сидоров.txt.txt» (похоже на «Сидоров.txt»)"),
      std::string::npos)
      << key.output;
  EXPECT_EQ(
      filesIn(work / "key"),
      (std::vector<std::string>{"7.check.txt", "7.txt", "key.csv", "marks.csv", "Ёлкин Пётр.txt",
                                "Иванов.check.txt", "Иванов.txt", "Кузнецов.txt",
                                "Петрова.check.txt", "Петрова.txt", "Сидоров.txt"}));

  // Each check is the section that --check gives the same answers after a single run.
  for (const auto& student : students) {
    if (student.answers == nullptr) continue;
    const std::string file = student.file;
    SCOPED_TRACE(file);
    std::string keys = "\n";
    for (int k = 0; k < 6; ++k) {
      std::string cell = student.cells[k];
      std::replace(cell.begin(), cell.end(), ',', '.');
      keys += cell + "\n";
    }
    writeFile(work / "keys.txt", keys + "\n\n");
    const ProgramRun single =
        runProgram(work, {"--check", (fs::path("answers") / file).string()}, work / "keys.txt");
    const std::size_t section = single.output.find("--------Проверка решения--------");
    ASSERT_NE(section, std::string::npos);
    const std::string check = file.substr(0, file.size() - 4) + ".check.txt";
    // Whose answers and which circuit, then the very section.
    std::string circuit;
    const char* const NAMES[] = {"L", "C", "R1", "R2", "A", "B"};
    const char* const UNITS[] = {" Гн", " Ф", " Ом", " Ом", " В", "°"};
    for (int k = 0; k < 6; ++k) {
      std::string cell = student.cells[k];
      std::replace(cell.begin(), cell.end(), ',', '.');
      circuit += (k == 0 ? "" : ", ") + std::string(NAMES[k]) + " = " + cell + UNITS[k];
    }
    EXPECT_EQ(readFile(work / "key" / check), "Вариант «" + std::string(student.name) +
                                                  "», файл ответов «" + file + "»\r\n" + circuit +
                                                  "\r\n" + single.output.substr(section));
  }

  std::string marks =
      "\xEF\xBB\xBFВариант;Файл ответов;Верно;Верно по своим данным;Ошибок;"
      "Первая ошибка;Не прочитано строк;Код завершения;Итог;Проверено значений\r\n";
  for (const auto& student : students) {
    marks += std::string(student.name) + ";" + student.file + ";" + student.mark + "\r\n";
  }
  marks +=
      ";notes.md;;;;;;;файл не относится ни к одному варианту;\r\n"
      ";Елкин Петр.txt;;;;;;;файл не относится ни к одному варианту, похоже на «Ёлкин Пётр.txt» "
      "(вариант «Ёлкин Пётр»), но имя должно совпадать;\r\n"
      ";Сидоров.txt.txt;;;;;;;файл не относится ни к одному варианту, похоже на «Сидоров.txt» "
      "(вариант «Сидоров»), но имя должно совпадать;\r\n";
  EXPECT_EQ(readFile(work / "key" / "marks.csv"), marks);

  // The spreadsheet set up for English, and a tolerance that lets Petrova's Zab pass.
  fs::remove_all(work / "key");
  fs::create_directory(work / "key");
  const ProgramRun english =
      runProgram(work, {"--key", "group.csv", "--key-dir", "key", "--answers", "answers",
                        "--csv-locale", "en", "--tolerance", "5"});
  ASSERT_EQ(english.status, 0) << english.error;
  const std::string englishMarks = readFile(work / "key" / "marks.csv");
  EXPECT_NE(englishMarks.find(
                "\r\nПетрова,Петрова.txt,3,0,1,Afree,1,1,\"есть ошибки, проверено 4 из 32\",4\r\n"),
            std::string::npos)
      << englishMarks;

  // The key again without the answers: no check or marks of the run before stays beside it.
  const ProgramRun plain = runProgram(work, {"--key", "group.csv", "--key-dir", "key"});
  ASSERT_EQ(plain.status, 0) << plain.error;
  for (const std::string& name : filesIn(work / "key")) {
    EXPECT_FALSE(name.ends_with(".check.txt") || name == "marks.csv") << name;
  }
}

// Without answers, a check of an earlier run goes from beside its student's report, but a file
// of the check's name that is another variant's report ("Иванов.check") stays.
// A stray answer file's name stands in marks.csv as messages show it: a terminal printing the
// table obeys no escape sequence in it, a spreadsheet turns no letters around.
TEST(AnswersOption, NamesStrayFilesInTheMarksAsMessagesShowThem) {
  const fs::path work = workFolder("answers-stray-names");
  fs::create_directories(work / "key");
  fs::create_directories(work / "answers");
  writeFile(work / "group.csv", "Вариант;L;C;R1;R2;A;B\nИванов;0,01;0,001;10;10;100;30\n");
  writeFile(work / "answers" / "x\x1b[31mRED.txt", "D = 0.004\n");
  writeFile(work / "answers" / "Ива\u202Eнов.txt", "D = 0.004\n");
  const ProgramRun key =
      runProgram(work, {"--key", "group.csv", "--key-dir", "key", "--answers", "answers"});
  ASSERT_EQ(key.status, 0) << key.error;
  const std::string marks = readFile(work / "key" / "marks.csv");
  EXPECT_NE(marks.find(";x\\e[31mRED.txt;"), std::string::npos) << marks;
  EXPECT_NE(marks.find(";Ива\\u202Eнов.txt;"), std::string::npos) << marks;
  EXPECT_EQ(marks.find('\x1b'), std::string::npos);
  EXPECT_EQ(marks.find("\u202E"), std::string::npos);
}

TEST(KeyOption, RemovesAnEarlierCheckButNeverAReportOfItsName) {
  const fs::path work = workFolder("key-earlier-check");
  writeFile(work / "group.csv",
            "Вариант;L;C;R1;R2;A;B\nИванов;0,01;0,001;10;10;100;30\n"
            "Петров;0,01;0,001;10;10;100;30\n");
  fs::create_directory(work / "key");
  writeFile(work / "key" / "Петров.check.txt",
            "Вариант «Петров», файл ответов «Петров.txt»\r\nL = 0.01 Гн\r\n");
  ASSERT_EQ(runProgram(work, {"--key", "group.csv", "--key-dir", "key"}).status, 0);
  EXPECT_FALSE(fs::exists(work / "key" / "Петров.check.txt"));

  writeFile(work / "group.csv",
            "Вариант;L;C;R1;R2;A;B\nИванов.check;0,01;0,001;10;10;100;30\n"
            "Иванов;0,01;0,001;10;10;100;30\n");
  const ProgramRun key = runProgram(work, {"--key", "group.csv", "--key-dir", "key"});
  ASSERT_EQ(key.status, 0) << key.error;
  EXPECT_NE(readFile(work / "key" / "Иванов.check.txt").find("Программа расчёта"),
            std::string::npos);
}

TEST(KeyOption, RefusesBadTablesAndFoldersAndWritesNothing) {
  const fs::path work = workFolder("refusals");
  fs::create_directory(work / "key");
  fs::create_directory(work / "answers");
  writeFile(work / "key" / "old.txt", "kept");
  const struct {
    const char* reason;
    const char* table;  // nullptr: no table file
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> said;
  } cases[] = {
      {"bad rows, by their rows",
       "Имя;L;C;R1;R2;A;B\n1;0,01;0,001;10;10;100;30\n2;0,01;0,001;10\n3;0,01;ноль;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "key"},
       65,
       {"group.csv, строка 3: нужно 7 полей", "group.csv, строка 4: не число: C «ноль»",
        "ничего не записано"}},
      {"a repeated variant",
       "1;0,01;0,001;10;10;100;30\n2;0,1;0,001;10;10;100;30\n1;0,01;0,001;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "key"},
       65,
       {"строка 3: вариант «1» уже есть в строке 1"}},
      {"a missing folder",
       "1;0,01;0,001;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "nowhere"},
       73,
       {"папка «nowhere»: нет такой папки", "ничего не записано"}},
      {"a missing table",
       nullptr,
       {"--key", "group.csv", "--key-dir", "key"},
       66,
       {"таблица вариантов «group.csv» не прочитана: нет такого файла"}},
      {"an empty table",
       "\n\n",
       {"--key", "group.csv", "--key-dir", "key"},
       65,
       {"в таблице нет ни одного варианта"}},
      {"the key without its folder", "", {"--key", "group.csv"}, 64, {"нужна «--key-dir ПАПКА»"}},
      {"the folder without the key", "", {"--key-dir", "key"}, 64, {"нужны оба"}},
      {"the key with a check",
       "",
       {"--key", "group.csv", "--key-dir", "key", "--check", "a.txt"},
       64,
       {"«--key» и «--check» вместе не задаются"}},
      {"the key with a graph",
       "",
       {"--key", "group.csv", "--key-dir", "key", "--plot", "g.svg"},
       64,
       {"без «--plot», «--csv» и «--schematic»"}},
      {"the key with a schematic",
       "",
       {"--key", "group.csv", "--key-dir", "key", "--schematic", "s.svg"},
       64,
       {"без «--plot», «--csv» и «--schematic»"}},
      {"a table not named as a table",
       "",
       {"--key", "group.txt", "--key-dir", "key"},
       64,
       {"должно оканчиваться на .csv"}},
      {"an option taken for the folder",
       "",
       {"--key", "group.csv", "--key-dir", "--help"},
       64,
       {"нужно имя папки"}},
      {"answers to mark without the key",
       "",
       {"--answers", "answers"},
       64,
       {"«--answers» задаёт папку ответов группы для «--key»: нужна «--key»"}},
      {"a missing folder of answers",
       "1;0,01;0,001;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "key", "--answers", "nowhere"},
       66,
       {"папка ответов «nowhere»: нет такой папки; ничего не записано"}},
      {"a check that would take the file of another variant's report",
       "Ivanov;0,01;0,001;10;10;100;30\nIvanov.check;0,1;0,001;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "key", "--answers", "answers"},
       65,
       {"строка 1: проверка варианта «Ivanov» легла бы в тот же файл «Ivanov.check.txt», что и "
        "отчёт строки 2"}},
      {"a tolerance with nothing to check",
       "1;0,01;0,001;10;10;100;30\n",
       {"--key", "group.csv", "--key-dir", "key", "--tolerance", "2"},
       64,
       {"«--tolerance» задаёт допуск проверки: нужна «--check» или «--answers»"}},
      {"a tolerance beyond 100 %",
       "",
       {"--check", "a.txt", "--tolerance", "120"},
       64,
       {"после «--tolerance» нужен допуск в процентах от 0 до 100, например 0.2, а не «120»"}},
      {"a tolerance that is no number",
       "",
       {"--check", "a.txt", "--tolerance=half"},
       64,
       {"а не «half»"}},
      {"the key twice",
       "",
       {"--key", "group.csv", "--key=group.csv", "--key-dir", "key"},
       64,
       {"параметр «--key» задан дважды"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    fs::remove(work / "group.csv");
    if (c.table != nullptr) writeFile(work / "group.csv", c.table);
    const ProgramRun run = runProgram(work, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_EQ(run.output, "");
    for (const std::string& said : c.said) {
      EXPECT_NE(run.error.find(said), std::string::npos) << run.error;
    }
    EXPECT_EQ(filesIn(work / "key"), std::vector<std::string>{"old.txt"});
  }
}

}  // namespace
}  // namespace toe
