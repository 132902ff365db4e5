// The answer key's folder through the built program, as a careless teacher or an attacker would
// try it: files read that the key would write over, the break key and the signals that stop a
// process at points of the key, a re-run after an interruption, two key runs at once, names
// the folder cannot take or that read alike, and the memory of a long table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/address_sanitizer.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/unprivileged_place.h"

namespace fs = std::filesystem;

namespace toe {
namespace {

using testing::namesIn;
using testing::readFile;
using testing::writeFile;

constexpr const char* MARKER = "key.incomplete.txt";

fs::path workFolder(const std::string& name) {
  return testing::freshFolder(fs::path(TOE_BINARY_DIR) / "key-folder", name);
}

testing::ProgramCall keyCall(const fs::path& work, const std::vector<std::string>& arguments,
                             const fs::path& input = "/dev/null") {
  testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.arguments = arguments;
  call.input = testing::Stream::file(input);
  call.folder = work;
  call.timeLimit = std::chrono::seconds(120);
  return call;
}

testing::ProgramResult runKey(const fs::path& work, const std::vector<std::string>& arguments,
                              const fs::path& input = "/dev/null") {
  return testing::runProgram(keyCall(work, arguments, input));
}

// A table of `count` variants named S1, S2, ..., the source's amplitude `amplitude` in each, so
// that two tables of other amplitudes give other reports under the same names.
std::string tableOf(int count, int amplitude = 100) {
  std::string table = "Вариант;L;C;R1;R2;A;B\r\n";
  for (int i = 1; i <= count; ++i) {
    table += "S" + std::to_string(i) + ";0," + std::to_string(10 + i % 90) + ";0,001;10;" +
             std::to_string(5 + i % 50) + ";" + std::to_string(amplitude) + ";30\r\n";
  }
  return table;
}

// Every file of a folder and its text.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : namesIn(folder)) contents[name] = readFile(folder / name);
  return contents;
}

// Whether a name is a temporary file of the whole-file writer, or the key's lock.
bool leftBehind(const std::string& name) {
  return (name.starts_with('.') && name.ends_with(".tmp")) || name == ".key.lock";
}

// The amplitude that a report was typed with: its prompt for A and the value after it.
int amplitudeOf(const std::string& report) {
  const std::string prompt = "Введите значение A для e(t)  ";
  const std::size_t at = report.find(prompt);
  return at == std::string::npos ? -1 : std::stoi(report.substr(at + prompt.size()));
}

// What the folder holds after a key: whether it is whole, and then that key.csv speaks of the
// very reports beside it, whose amplitude is `amplitude`.
struct FolderState {
  bool whole = false, unfinished = false, anyLeft = false;
  std::vector<int> amplitudes;  // of the reports S1..., in the order of the table
};
FolderState stateOf(const fs::path& folder, int count) {
  FolderState state;
  const std::vector<std::string> names = namesIn(folder);
  state.whole = std::count(names.begin(), names.end(), "key.csv") == 1;
  state.unfinished = std::count(names.begin(), names.end(), MARKER) == 1;
  state.anyLeft = std::any_of(names.begin(), names.end(), leftBehind);
  for (int i = 1; i <= count; ++i) {
    const fs::path report = folder / ("S" + std::to_string(i) + ".txt");
    state.amplitudes.push_back(fs::exists(report) ? amplitudeOf(readFile(report)) : 0);
  }
  return state;
}

// The key table's I1pr magnitudes, a row a variant: proportional to the source's amplitude, so
// that a table of another run's reports is found out.
std::vector<double> forcedCurrentsOf(const std::string& keyTable) {
  std::vector<double> currents;
  std::size_t column = std::string::npos;
  std::size_t start = 0;
  while (start < keyTable.size()) {
    const std::size_t end = std::min(keyTable.find("\r\n", start), keyTable.size());
    std::vector<std::string> cells;
    for (std::size_t cell = start; cell <= end;) {
      const std::size_t next = std::min(keyTable.find(';', cell), end);
      cells.push_back(keyTable.substr(cell, next - cell));
      cell = next + 1;
    }
    if (column == std::string::npos) {
      column =
          static_cast<std::size_t>(std::find(cells.begin(), cells.end(), "I1pr") - cells.begin());
    } else if (column < cells.size()) {
      std::string number = cells[column];
      std::replace(number.begin(), number.end(), ',', '.');
      currents.push_back(std::stod(number));
    }
    start = end + 2;
  }
  return currents;
}

// Each row's I1pr against the report of its name in the folder: the report prints it to three
// decimals, the table to six digits, both of one run.
void expectTableOfTheReports(const fs::path& folder, int count) {
  const std::vector<double> currents = forcedCurrentsOf(readFile(folder / "key.csv"));
  ASSERT_EQ(currents.size(), static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const std::string report = readFile(folder / ("S" + std::to_string(i) + ".txt"));
    const std::size_t at = report.find("I1pr=");
    ASSERT_NE(at, std::string::npos) << "S" << i;
    const double printed = std::stod(report.substr(at + 5));
    EXPECT_LE(std::fabs(printed - currents[static_cast<std::size_t>(i - 1)]), 0.0006)
        << "S" << i << ": key.csv speaks of another run's report";
  }
}

TEST(KeyFolder, NoFileReadIsWrittenOver) {
  const struct {
    const char* reason;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> arguments;
    fs::path input;  // relative to the work folder, or empty for /dev/null
    std::vector<std::string> said;
  } cases[] = {
      {"the table named key.csv in the key's folder",
       [](const fs::path& work) { fs::copy_file(work / "group.csv", work / "kd" / "key.csv"); },
       {"--key", "kd/key.csv", "--key-dir", "kd"},
       {},
       {"таблица вариантов «kd/key.csv» и файл ключа «kd/key.csv» — один файл"}},
      {"the table named marks.csv, with the answers",
       [](const fs::path& work) { fs::copy_file(work / "group.csv", work / "kd" / "marks.csv"); },
       {"--key", "kd/marks.csv", "--key-dir", "kd", "--answers", "answers"},
       {},
       {"и файл ключа «kd/marks.csv»"}},
      {"the table on standard input, from key.csv",
       [](const fs::path& work) { fs::copy_file(work / "group.csv", work / "kd" / "key.csv"); },
       {"--key", "-", "--key-dir", "kd"},
       "kd/key.csv",
       {"таблица вариантов (стандартный ввод) и файл ключа «kd/key.csv»"}},
      {"the table under a report's name, by a hard link",
       [](const fs::path& work) {
         fs::create_hard_link(work / "group.csv", work / "kd" / "S2.txt");
       },
       {"--key", "group.csv", "--key-dir", "kd"},
       {},
       {"файл ключа «kd/S2.txt»"}},
      {"the answers' folder is the key's",
       [](const fs::path& work) { writeFile(work / "kd" / "S1.txt", "D = 1\n"); },
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "kd"},
       {},
       {"«--answers» и «--key-dir» называют одну папку «kd»"}},
      {"the answers' folder is a link to the key's",
       [](const fs::path& work) {
         writeFile(work / "kd" / "S1.txt", "D = 1\n");
         fs::create_directory_symlink("kd", work / "kd-link");
       },
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "kd-link"},
       {},
       {"«--answers» и «--key-dir» называют одну папку «kd»"}},
      {"the answers' folder is the key's spelt another way",
       [](const fs::path& work) { writeFile(work / "kd" / "S1.txt", "D = 1\n"); },
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "answers/../kd/."},
       {},
       {"называют одну папку"}},
      {"an answer file that is a link to another variant's report",
       [](const fs::path& work) {
         writeFile(work / "kd" / "S2.txt", "D = 1\n");
         fs::create_symlink("../kd/S2.txt", work / "answers" / "S1.txt");
       },
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "answers"},
       {},
       {"файл ответов «answers/S1.txt» и файл ключа «kd/S2.txt» — один файл"}},
      {"an answer file that is a link to a check the key writes",
       [](const fs::path& work) {
         writeFile(work / "kd" / "S2.check.txt", "D = 1\n");
         fs::create_symlink("../kd/S2.check.txt", work / "answers" / "S3.txt");
       },
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "answers"},
       {},
       {"и файл ключа «kd/S2.check.txt»"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = workFolder("clash");
    writeFile(work / "group.csv", tableOf(3));
    fs::create_directories(work / "kd");
    fs::create_directories(work / "answers");
    writeFile(work / "kd" / "old.txt", "kept");
    c.prepare(work);
    const std::map<std::string, std::string> before = contentsOf(work / "kd");
    const testing::ProgramResult run =
        runKey(work, c.arguments, c.input.empty() ? fs::path("/dev/null") : work / c.input);
    EXPECT_EQ(run.status, 64) << run.error;
    for (const std::string& said : c.said) {
      EXPECT_NE(run.error.find(said), std::string::npos) << run.error;
    }
    // A usage error as the command line's own: the ways to call it on lines after the refusal.
    EXPECT_NE(run.error.find("\nИспользование: toe-transient "), std::string::npos) << run.error;
    EXPECT_EQ(contentsOf(work / "kd"), before) << "nothing is written";
  }
}

// A key of 10,000 variants (a second's work or more), signalled while it reads its table from a
// pipe that gives no end, or once the folder says it is unfinished (after a delay well within
// the key's time), ends with 255 and writes nothing more:
// no key.csv beside the new reports, the folder saying so, no temporary, no lock, and no
// report of a variant cut off.
TEST(KeyFolder, TheBreakKeyAndTheSignalsEndTheWholeKey) {
  constexpr int COUNT = 10000;
  const fs::path work = workFolder("signals");
  const std::string table = tableOf(COUNT);
  writeFile(work / "group.csv", table);
  fs::create_directories(work / "kd");
  constexpr int WHILE_READ = -1;
  const struct {
    const char* reason;
    int signal;
    int afterMilliseconds;  // once the folder says it is unfinished, or WHILE_READ
  } cases[] = {
      {"Ctrl-C while the table is read", SIGINT, WHILE_READ},
      {"SIGHUP while the table is read", SIGHUP, WHILE_READ},
      {"Ctrl-C as the key begins to write", SIGINT, 0},
      {"SIGTERM while the key runs", SIGTERM, 30},
      {"SIGHUP while the key runs", SIGHUP, 60},
      {"Ctrl-C later on", SIGINT, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    writeFile(work / "kd" / "key.csv", "an earlier key");
    fs::remove(work / "kd" / MARKER);
    testing::ProgramCall call = keyCall(work, {"--key", "group.csv", "--key-dir", "kd"});
    if (c.afterMilliseconds == WHILE_READ) {
      call.arguments[1] = "-";
      call.input = {};
      call.typed = table.substr(0, table.size() / 2);
      call.inputStaysOpen = true;
    }
    testing::RunningProgram program(call);
    if (c.afterMilliseconds == WHILE_READ) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    } else {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!fs::exists(work / "kd" / MARKER) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ASSERT_TRUE(fs::exists(work / "kd" / MARKER)) << "the key never began to write";
      std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMilliseconds));
    }
    program.signal(c.signal);
    const testing::ProgramResult run = program.finish();
    ASSERT_TRUE(run.exited) << "ended by the signal itself";
    const FolderState state = stateOf(work / "kd", COUNT);
    EXPECT_FALSE(state.anyLeft) << "a temporary or the lock left";
    EXPECT_EQ(run.status, 255) << "the key went on: " << run.error;
    // What ended the key is named: the key for SIGINT, the signal for the others.
    const std::string ended = c.signal == SIGINT    ? "прервано клавишей Ctrl-C"
                              : c.signal == SIGTERM ? "прервано сигналом SIGTERM"
                                                    : "прервано сигналом SIGHUP";
    EXPECT_NE(run.error.find(ended), std::string::npos) << run.error;
    if (c.signal != SIGINT) {
      EXPECT_EQ(run.error.find("Ctrl-C"), std::string::npos) << run.error;
    }
    if (c.afterMilliseconds == WHILE_READ) {
      EXPECT_NE(run.error.find("таблица вариантов (стандартный ввод)"), std::string::npos)
          << run.error;
    }
    if (state.unfinished) {
      EXPECT_FALSE(state.whole) << "key.csv beside an unfinished folder";
      EXPECT_NE(run.error.find("не закончен"), std::string::npos) << run.error;
    } else {
      EXPECT_EQ(readFile(work / "kd" / "key.csv"), "an earlier key") << "ended before writing";
    }
    for (const std::string& name : namesIn(work / "kd")) {
      if (!name.ends_with(".txt") || name == MARKER) continue;
      EXPECT_FALSE(readFile(work / "kd" / name).ends_with("^C\r\n")) << name << " cut off";
    }
  }
}

// A re-run of a changed table, interrupted, then run again whole: never a key.csv of one run
// beside the reports of another.
TEST(KeyFolder, AReRunNeverLeavesAKeyTableOfAnotherRun) {
  constexpr int COUNT = 3000;
  const fs::path work = workFolder("rerun");
  fs::create_directories(work / "kd");
  writeFile(work / "old.csv", tableOf(COUNT, 100));
  writeFile(work / "new.csv", tableOf(COUNT, 200));
  ASSERT_EQ(runKey(work, {"--key", "old.csv", "--key-dir", "kd"}).status, 0);
  expectTableOfTheReports(work / "kd", COUNT);

  testing::RunningProgram program(keyCall(work, {"--key", "new.csv", "--key-dir", "kd"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Once a tenth of the reports are the new run's.
  while (std::chrono::steady_clock::now() < deadline &&
         !(fs::exists(work / "kd" / "S300.txt") &&
           amplitudeOf(readFile(work / "kd" / "S300.txt")) == 200)) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  program.signal(SIGINT);
  const testing::ProgramResult interrupted = program.finish();
  ASSERT_EQ(interrupted.status, 255) << interrupted.error;
  const FolderState mixed = stateOf(work / "kd", COUNT);
  EXPECT_EQ(mixed.amplitudes.front(), 200);
  EXPECT_EQ(mixed.amplitudes.back(), 100) << "interrupted before the last variant";
  EXPECT_FALSE(mixed.whole) << "the old key.csv beside new reports";
  EXPECT_TRUE(mixed.unfinished);
  EXPECT_FALSE(mixed.anyLeft);
  EXPECT_NE(readFile(work / "kd" / MARKER).find("не закончен"), std::string::npos);

  const testing::ProgramResult again = runKey(work, {"--key", "new.csv", "--key-dir", "kd"});
  ASSERT_EQ(again.status, 0) << again.error;
  const FolderState whole = stateOf(work / "kd", COUNT);
  EXPECT_TRUE(whole.whole && !whole.unfinished && !whole.anyLeft);
  EXPECT_EQ(whole.amplitudes, std::vector<int>(COUNT, 200));
  expectTableOfTheReports(work / "kd", COUNT);
}

// Several key runs into one folder at once, each of its own table: one at a time writes it, the
// others are refused with the holder named, and the folder is one run's whole.
TEST(KeyFolder, KeyRunsAtOnceAreRefusedNotMixed) {
  constexpr int COUNT = 1500, RUNS = 8;
  const fs::path work = workFolder("at-once");
  fs::create_directories(work / "kd");
  std::vector<std::unique_ptr<testing::RunningProgram>> programs;
  for (int i = 0; i < RUNS; ++i) {
    const std::string table = "group" + std::to_string(i) + ".csv";
    writeFile(work / table, tableOf(COUNT, 100 + i));
    programs.push_back(std::make_unique<testing::RunningProgram>(
        keyCall(work, {"--key", table, "--key-dir", "kd"})));
  }
  int whole = 0, refused = 0;
  for (auto& program : programs) {
    const testing::ProgramResult run = program->finish();
    if (run.status == 0) {
      ++whole;
    } else {
      EXPECT_EQ(run.status, 75) << run.error;
      EXPECT_NE(run.error.find("сейчас пишет другой расчёт ключа (процесс "), std::string::npos)
          << run.error;
      ++refused;
    }
  }
  EXPECT_GE(whole, 1);
  EXPECT_GE(refused, 1) << "the runs never met";
  const FolderState state = stateOf(work / "kd", COUNT);
  EXPECT_TRUE(state.whole && !state.unfinished && !state.anyLeft);
  EXPECT_EQ(std::count(state.amplitudes.begin(), state.amplitudes.end(), state.amplitudes[0]),
            COUNT)
      << "the reports of several runs";
  expectTableOfTheReports(work / "kd", COUNT);

  // A lock left by a run that was killed holds nothing: the next run takes it over.
  writeFile(work / "kd" / ".key.lock", "999999\n");
  const testing::ProgramResult after = runKey(work, {"--key", "group0.csv", "--key-dir", "kd"});
  EXPECT_EQ(after.status, 0) << after.error;
  EXPECT_FALSE(fs::exists(work / "kd" / ".key.lock"));
}

// What a folder holds, read without waiting on a FIFO: each name with its file's text, or what
// it is when it is no plain file.
std::map<std::string, std::string> snapshotOf(const fs::path& folder) {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    const std::string name = entry.path().filename().string();
    snapshot[name] = fs::is_regular_file(status) ? readFile(entry.path())
                     : fs::is_directory(status)  ? "<folder>"
                                                 : "<special>";
  }
  return snapshot;
}

// A finished key folder, then a re-run that a name of its own would stop halfway (a folder or
// a FIFO where a report goes, key.csv a folder, a FIFO among the answers, another user's
// file): the run is refused before it touches the folder, naming the file and what to do, and
// within the time limit (a FIFO is never waited for).
TEST(KeyFolder, WhatBlocksANameIsFoundBeforeTheFolderIsTouched) {
  const auto fifo = [](const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
  };
  const struct {
    const char* reason;
    std::function<void(const fs::path&)> prepare;
    bool withAnswers;
    int status;
    std::string said;
  } cases[] = {
      {"a folder where a report goes",
       [](const fs::path& work) {
         fs::remove(work / "kd" / "S2.txt");
         fs::create_directory(work / "kd" / "S2.txt");
       },
       false, 73, "файл «kd/S2.txt» не записать: на его месте папка"},
      {"a FIFO where a report goes", [&](const fs::path& work) { fifo(work / "kd" / "S3.txt"); },
       false, 73, "файл «kd/S3.txt» не записать: на его месте FIFO"},
      {"key.csv a folder",
       [](const fs::path& work) {
         fs::remove(work / "kd" / "key.csv");
         fs::create_directory(work / "kd" / "key.csv");
       },
       false, 73, "файл «kd/key.csv» не записать: на его месте папка"},
      {"a FIFO where a check goes",
       [&](const fs::path& work) { fifo(work / "kd" / "S1.check.txt"); }, true, 73,
       "«kd/S1.check.txt» не записать: на его месте FIFO"},
      {"a FIFO among the answers", [&](const fs::path& work) { fifo(work / "answers" / "S2.txt"); },
       true, 66, "файл ответов «answers/S2.txt» — не обычный файл"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = workFolder("blocked");
    fs::create_directories(work / "kd");
    fs::create_directories(work / "answers");
    writeFile(work / "group.csv", tableOf(3));
    writeFile(work / "answers" / "S1.txt", "D = 1\n");
    ASSERT_EQ(runKey(work, {"--key", "group.csv", "--key-dir", "kd"}).status, 0);
    c.prepare(work);
    const std::map<std::string, std::string> before = snapshotOf(work / "kd");
    std::vector<std::string> arguments = {"--key", "group.csv", "--key-dir", "kd"};
    if (c.withAnswers) arguments.insert(arguments.end(), {"--answers", "answers"});
    testing::ProgramCall call = keyCall(work, arguments);
    call.timeLimit = std::chrono::seconds(10);
    const testing::ProgramResult run = testing::runProgram(call);
    ASSERT_FALSE(run.timedOut) << "the key waited";
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("ничего не записано"), std::string::npos) << run.error;
    EXPECT_EQ(snapshotOf(work / "kd"), before) << "the folder was touched";
  }

  // Another user's file where a report goes, which the writer may not replace.
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (!place) GTEST_SKIP() << whyNot;
  const fs::path work = place->folder("blocked");
  const fs::path kd = place->folder("blocked/kd");
  writeFile(work / "group.csv", tableOf(3));
  testing::ProgramCall call = keyCall(work, {"--key", "group.csv", "--key-dir", "kd"});
  call.program = place->program();
  call.asNobody = true;
  ASSERT_EQ(testing::runProgram(call).status, 0);
  fs::remove(kd / "S2.txt");
  writeFile(kd / "S2.txt", "root's");  // made by the test, as root
  const std::map<std::string, std::string> before = snapshotOf(kd);
  const testing::ProgramResult run = testing::runProgram(call);
  EXPECT_EQ(run.status, 73) << run.error;
  EXPECT_NE(run.error.find("«kd/S2.txt» не записать: нет прав на запись"), std::string::npos)
      << run.error;
  EXPECT_EQ(snapshotOf(kd), before) << "the folder was touched";
}

// A key that ends whole leaves beside its key.csv only the files it wrote: of an earlier key's,
// the reports and checks of variants gone from the table, and its checks when this one makes
// none, go; files not the key's stay. So does a key after one that was interrupted, whose
// reports key.csv never named.
TEST(KeyFolder, AKeyEndedWholeLeavesOnlyItsOwnFiles) {
  const fs::path work = workFolder("own-files");
  fs::create_directories(work / "kd");
  fs::create_directories(work / "answers");
  const std::string header = "Variant;L;C;R1;R2;A;B\r\n";
  writeFile(work / "group.csv", header + "Ivanov;0,01;0,001;10;10;100;30\r\n" +
                                    "Petrova;0,1;0,0001;10;100;100;30\r\n" +
                                    "=7;0,02;0,0005;5;20;50;-45\r\n");
  writeFile(work / "group2.csv",
            header + "Ivanov;0,02;0,001;10;10;100;30\r\n" + "=7;0,02;0,0005;5;20;50;-45\r\n");
  for (const char* student : {"Ivanov", "Petrova", "=7"}) {
    writeFile(work / "answers" / (std::string(student) + ".txt"), "D = 1\n");
  }
  // The teacher's own files, whatever their names look like.
  writeFile(work / "kd" / "notes.txt", "mine");
  writeFile(work / "kd" / "Petrova.txt.bak", "mine");
  fs::create_directory(work / "kd" / "Sidorov.txt");
  const testing::ProgramResult first =
      runKey(work, {"--key", "group.csv", "--key-dir", "kd", "--answers", "answers"});
  ASSERT_EQ(first.status, 0) << first.error;
  ASSERT_TRUE(fs::exists(work / "kd" / "Petrova.check.txt"));

  const testing::ProgramResult second = runKey(work, {"--key", "group2.csv", "--key-dir", "kd"});
  ASSERT_EQ(second.status, 0) << second.error;
  EXPECT_EQ(namesIn(work / "kd"),
            (std::vector<std::string>{"=7.txt", "Ivanov.txt", "Petrova.txt.bak", "Sidorov.txt",
                                      "key.csv", "notes.txt"}));
  // Petrova's report and check, Ivanov's and =7's checks, and marks.csv.
  EXPECT_NE(second.output.find("удалены файлы прежнего ключа, которых этот не пишет: 5"),
            std::string::npos)
      << second.output;

  // Interrupted while it writes a longer table, then run whole with a short one: the reports
  // of the interrupted run go too, though no key.csv named them.
  writeFile(work / "long.csv", tableOf(3000));
  testing::RunningProgram program(keyCall(work, {"--key", "long.csv", "--key-dir", "kd"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(work / "kd" / "S20.txt") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  program.signal(SIGINT);
  ASSERT_EQ(program.finish().status, 255);
  ASSERT_TRUE(fs::exists(work / "kd" / "S20.txt"));
  writeFile(work / "short.csv", tableOf(2));
  const testing::ProgramResult again = runKey(work, {"--key", "short.csv", "--key-dir", "kd"});
  ASSERT_EQ(again.status, 0) << again.error;
  EXPECT_EQ(namesIn(work / "kd"),
            (std::vector<std::string>{"Petrova.txt.bak", "S1.txt", "S2.txt", "Sidorov.txt",
                                      "key.csv", "notes.txt"}));
}

// A file goes only when its content shows it a key's own of the kind its name says: a report
// by the program's title, a check by its header naming the variant, marks.csv by its header
// row. A teacher's file at such a name, or one that a forged key.csv names, stays, and the
// message says so; every file removed is counted.
TEST(KeyFolder, OnlyWhatIsRecognisablyTheKeysOwnIsRemoved) {
  const std::string header = "Variant;L;C;R1;R2;A;B\r\n";
  const std::string ivanov = "Ivanov;0,01;0,001;10;10;100;30\r\n",
                    petrova = "Petrova;0,1;0,0001;10;100;100;30\r\n",
                    seventh = "7;0,02;0,0005;5;20;50;-45\r\n";
  const std::vector<std::string> marking = {"--key", "group.csv", "--key-dir",
                                            "kd",    "--answers", "answers"};
  // The key table's header, as a key writes it, and a row that names the teacher's thesis.
  const std::string forgedKey = "\xEF\xBB\xBFВариант;Код завершения\r\nthesis;0\r\n";
  struct Case {
    const char* what;
    bool earlierKey;                              // a key of group.csv with the answers first
    std::map<std::string, std::string> teachers;  // written into the folder before this run
    std::string table;
    std::vector<std::string> arguments;
    std::vector<std::string> names;  // the folder after
    std::vector<std::string> said, notSaid;
  };
  const Case cases[] = {
      {"a teacher's check of a variant without answers, in a fresh folder",
       false,
       {{"7.check.txt", "teacher"}},
       ivanov + petrova + seventh,
       marking,
       {"7.check.txt", "7.txt", "Ivanov.check.txt", "Ivanov.txt", "Petrova.check.txt",
        "Petrova.txt", "key.csv", "marks.csv"},
       {"оставлен: «7.check.txt» — его писал не ключ"},
       {"удалены"}},
      {"a teacher's marks.csv beside a key without answers",
       false,
       {{"marks.csv", "x\n"}},
       ivanov + petrova + seventh,
       {"--key", "group.csv", "--key-dir", "kd"},
       {"7.txt", "Ivanov.txt", "Petrova.txt", "key.csv", "marks.csv"},
       {"оставлен: «marks.csv» — его писал не ключ"},
       {"удалены"}},
      {"a forged key.csv that names the teacher's files",
       false,
       {{"key.csv", forgedKey}, {"thesis.txt", "mine"}, {"thesis.check.txt", "mine too"}},
       ivanov + petrova + seventh,
       marking,
       {"7.txt", "Ivanov.check.txt", "Ivanov.txt", "Petrova.check.txt", "Petrova.txt", "key.csv",
        "marks.csv", "thesis.check.txt", "thesis.txt"},
       {"оставлен: «thesis.txt» — его писал не ключ",
        "оставлен: «thesis.check.txt» — его писал не ключ"},
       {"удалены"}},
      {"a re-run that drops a variant",
       true,
       {},
       ivanov + seventh,
       marking,
       {"7.txt", "Ivanov.check.txt", "Ivanov.txt", "key.csv", "marks.csv"},
       {"удалены файлы прежнего ключа, которых этот не пишет: 2"},
       {"оставлен"}},
      {"a dropped variant's report that the teacher wrote over",
       true,
       {{"Petrova.txt", "notes"}},
       ivanov + seventh,
       marking,
       {"7.txt", "Ivanov.check.txt", "Ivanov.txt", "Petrova.txt", "key.csv", "marks.csv"},
       {"удалены файлы прежнего ключа, которых этот не пишет: 1",
        "оставлен: «Petrova.txt» — его писал не ключ"},
       {}},
      {"a re-run without answers: the checks and marks.csv go, each counted",
       true,
       {},
       ivanov + petrova + seventh,
       {"--key", "group.csv", "--key-dir", "kd"},
       {"7.txt", "Ivanov.txt", "Petrova.txt", "key.csv"},
       {"удалены файлы прежнего ключа, которых этот не пишет: 3"},
       {"оставлен"}},
      {"a re-run whose student's answers are gone: the earlier check goes",
       true,
       {},
       ivanov + petrova + seventh,
       {"--key", "group.csv", "--key-dir", "kd", "--answers", "ivanov-only"},
       {"7.txt", "Ivanov.check.txt", "Ivanov.txt", "Petrova.txt", "key.csv", "marks.csv"},
       {"удалены файлы прежнего ключа, которых этот не пишет: 1"},
       {"оставлен"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = workFolder("recognised-" + std::to_string(++number));
    fs::create_directories(work / "kd");
    fs::create_directories(work / "answers");
    fs::create_directories(work / "ivanov-only");
    writeFile(work / "answers" / "Ivanov.txt", "D = 1\n");
    writeFile(work / "answers" / "Petrova.txt", "D = 1\n");
    writeFile(work / "ivanov-only" / "Ivanov.txt", "D = 1\n");
    writeFile(work / "group.csv", header + ivanov + petrova + seventh);
    if (c.earlierKey) {
      const testing::ProgramResult earlier = runKey(work, marking);
      ASSERT_EQ(earlier.status, 0) << earlier.error;
    }
    for (const auto& [name, text] : c.teachers) writeFile(work / "kd" / name, text);
    writeFile(work / "group.csv", header + c.table);
    const testing::ProgramResult result = runKey(work, c.arguments);
    ASSERT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(namesIn(work / "kd"), c.names);
    for (const auto& [name, text] : c.teachers) {
      if (name != "key.csv") {
        EXPECT_EQ(readFile(work / "kd" / name), text) << name;
      }
    }
    for (const std::string& words : c.said) {
      EXPECT_NE(result.output.find(words), std::string::npos) << words << "\n" << result.output;
    }
    for (const std::string& words : c.notSaid) {
      EXPECT_EQ(result.output.find(words), std::string::npos) << words << "\n" << result.output;
    }
  }
}

// The temporaries that a key killed by SIGKILL left are its own names' alone: a word
// processor's and a running --csv's in the same folder are another's, alive, and stay; and
// without a lock left by a killed key none is touched.
TEST(KeyFolder, OnlyAKilledKeysOwnTemporariesAreRemoved) {
  const fs::path work = workFolder("temporaries");
  fs::create_directories(work / "kd");
  writeFile(work / "group.csv", tableOf(3));
  const std::vector<std::string> others = {".notes.txt.abcdefghijkl.tmp",
                                           ".thesis.docx.abcdefghijkl.tmp"};
  const std::vector<std::string> keys = {".S1.txt.abcdefghijkl.tmp", ".key.csv.0123456789ab.tmp"};
  for (const std::string& name : others) writeFile(work / "kd" / name, "another's");
  for (const std::string& name : keys) writeFile(work / "kd" / name, "a killed key's");
  // No lock left: the temporaries may be a living key's, and all stay.
  ASSERT_EQ(runKey(work, {"--key", "group.csv", "--key-dir", "kd"}).status, 0);
  for (const auto& name : others) EXPECT_TRUE(fs::exists(work / "kd" / name)) << name;
  for (const auto& name : keys) EXPECT_TRUE(fs::exists(work / "kd" / name)) << name;
  // A lock of a killed key, taken over: its own names' temporaries go, the others' stay.
  writeFile(work / "kd" / ".key.lock", "999999\n");
  ASSERT_EQ(runKey(work, {"--key", "group.csv", "--key-dir", "kd"}).status, 0);
  for (const auto& name : others) EXPECT_TRUE(fs::exists(work / "kd" / name)) << name;
  for (const auto& name : keys) EXPECT_FALSE(fs::exists(work / "kd" / name)) << name;

  // A --csv run into the folder, held still while its temporary is there (SIGSTOP), meets a
  // key that takes over a killed key's lock, then goes on and ends as it would alone.
  testing::ProgramCall csv;
  csv.program = TOE_PROGRAM;
  csv.arguments = {"--csv", "kd/t.csv", "--csv-step", "5e-7"};
  csv.input = testing::Stream::file(fs::path(TOE_TRANSCRIPTS) / "real_roots_example.keys");
  csv.folder = work;
  bool met = false;
  for (int attempt = 0; attempt < 50 && !met; ++attempt) {
    fs::remove(work / "kd" / "t.csv");
    writeFile(work / "kd" / ".key.lock", "999999\n");
    testing::RunningProgram table(csv);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!met && std::chrono::steady_clock::now() < deadline &&
           !fs::exists(work / "kd" / "t.csv")) {
      for (const std::string& name : namesIn(work / "kd")) met = met || name.starts_with(".t.csv.");
    }
    if (met) {
      table.signal(SIGSTOP);
      const testing::ProgramResult key = runKey(work, {"--key", "group.csv", "--key-dir", "kd"});
      EXPECT_EQ(key.status, 0) << key.error;
      table.signal(SIGCONT);
    }
    const testing::ProgramResult written = table.finish();
    EXPECT_EQ(written.status, 0) << written.error;
  }
  ASSERT_TRUE(met) << "the table was never caught while it was written";
  EXPECT_GT(fs::file_size(work / "kd" / "t.csv"), 1000000u);
}

TEST(KeyFolder, NamesAreCheckedWholeBeforeAnythingIsWritten) {
  std::string shch, tooLong;
  for (int i = 0; i < 80; ++i) shch += "Щ";
  for (int i = 0; i < 130; ++i) tooLong += "Щ";  // 264 bytes with ".txt"
  const auto row = [](const std::string& name) { return name + ";0,01;0,001;10;10;100;30\r\n"; };
  const auto utf16 = [](const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  };
  const struct {
    const char* reason;
    std::string table;
    int status;
    std::vector<std::string> files;  // after the run, or the problems said
  } cases[] = {
      {"80 letters Щ: a name the folder takes, and the key whole",
       row("Иванов") + row(shch) + row("Петров"),
       0,
       {"key.csv", shch + ".txt", "Иванов.txt", "Петров.txt"}},
      {"a name longer than the folder takes, in the middle",
       row("Иванов") + row(tooLong) + row("Петров"),
       65,
       {"строка 2: имя варианта «ЩЩЩ", "байтов: 264, а папка принимает не больше 255",
        "ничего не записано"}},
      {"one name typed two ways: composed, and with a combining diaeresis",
       row("Семёнов") + row("Семе\xCC\x88нов"),
       65,
       {"строка 2: вариант «Семёнов» уже есть в строке 1"}},
      {"a terminal's escape in a name",
       row("Иванов") + row("\x1b[2Jpwned\a"),
       65,
       {"строка 2: в имени варианта управляющий символ"}},
      {"C1's control sequence introducer",
       row("a\xC2\x9B"
           "2J"),
       65,
       {"строка 1: в имени варианта управляющий символ"}},
      {"a byte that is no UTF-8",
       row("\x9B"
           "2J"),
       65,
       {"строка 1: имя варианта не в UTF-8"}},
      {"the key's own file", row("key.incomplete"), 65, {"который ключ пишет сам"}},
      {"a table saved by Notepad as Unicode",
       utf16(u"Вариант;L;C;R1;R2;A;B\r\nИванов;0,01;0,001;10;10;100;30\r\n"),
       0,
       {"key.csv", "Иванов.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = workFolder("names");
    fs::create_directories(work / "kd");
    writeFile(work / "group.csv", c.table);
    const testing::ProgramResult run = runKey(work, {"--key", "group.csv", "--key-dir", "kd"});
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_EQ(run.error.find('\x1b'), std::string::npos) << "an escape echoed";
    EXPECT_EQ(run.error.find("\xC2\x9B"), std::string::npos) << "a C1 control echoed";
    if (c.status != 0) {
      EXPECT_TRUE(namesIn(work / "kd").empty()) << "something was written";
      for (const std::string& said : c.files) {
        EXPECT_NE(run.error.find(said), std::string::npos) << run.error;
      }
      continue;
    }
    std::vector<std::string> expected = c.files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(work / "kd"), expected);
  }
}

// What a spreadsheet opens is shown, never run; a file of answers with nothing in it is no
// solution found right.
TEST(KeyFolder, TablesAreSafeToOpenAndAnEmptyAnswerFileIsMarked) {
  const fs::path work = workFolder("tables");
  fs::create_directories(work / "kd");
  fs::create_directories(work / "answers");
  writeFile(work / "group.csv",
            "\"=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";0,01;0,001;10;10;100;30\r\n"
            "@SUM(1);0,01;0,001;10;10;100;30\r\n"
            "-5;0,01;0,001;10;10;100;30\r\n");
  writeFile(work / "answers" / "@SUM(1).txt", "# nothing yet\r\n");
  const testing::ProgramResult run =
      runKey(work, {"--key", "group.csv", "--key-dir", "kd", "--answers", "answers"});
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string key = readFile(work / "kd" / "key.csv");
  EXPECT_NE(key.find("\r\n\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";0;"), std::string::npos)
      << key;
  EXPECT_NE(key.find("\r\n'@SUM(1);0;"), std::string::npos) << key;
  EXPECT_NE(key.find("\r\n-5;0;"), std::string::npos) << "a number stays a number";
  const std::string marks = readFile(work / "kd" / "marks.csv");
  EXPECT_NE(marks.find("\r\n'@SUM(1);'@SUM(1).txt;0;0;0;;0;1;нет ни одного значения;0\r\n"),
            std::string::npos)
      << marks;
  EXPECT_NE(readFile(work / "kd" / "@SUM(1).check.txt").find("нет ни одного значения"),
            std::string::npos);
}

// The key keeps no variant's report: its memory grows with the table's text alone, a few dozen
// bytes a row, where it once kept kilobytes a variant.
TEST(KeyFolder, MemoryDoesNotGrowWithTheVariants) {
  if (testing::UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "the sanitizer keeps freed memory aside";
  const fs::path work = workFolder("memory");
  const auto peakOf = [&](int count) {
    writeFile(work / "group.csv", tableOf(count));
    fs::remove_all(work / "kd");
    fs::create_directories(work / "kd");
    const testing::ProgramResult run = runKey(work, {"--key", "group.csv", "--key-dir", "kd"});
    EXPECT_EQ(run.status, 0) << run.error;
    return run.maxResidentKilobytes;
  };
  const long small = peakOf(500), large = peakOf(20000);
  EXPECT_LT(large, small + 4 * 1024) << "20,000 variants against 500, in kilobytes";
  fs::remove_all(work);
}

}  // namespace
}  // namespace toe
