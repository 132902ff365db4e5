// The files of --plot and --csv against every kind of name they may be given, through the
// built program: a plain file is replaced whole (keeping its permissions), a link is replaced
// and what it pointed to is left alone, a FIFO or a device is written as `>` would write it,
// "-" is standard output, and permissions are what `>` finds, for root and for a user. No
// temporary file is ever left behind, not even when the run is killed halfway through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/unprivileged_place.h"

namespace fs = std::filesystem;

namespace toe {
namespace {

using testing::NOBODY;

const fs::path TRANSCRIPTS = TOE_TRANSCRIPTS;
const fs::path EXAMPLE_KEYS = TRANSCRIPTS / "real_roots_example.keys";

using testing::readFile;
using testing::writeFile;

using testing::namesIn;

// A fresh empty folder in this build's folder; another build's tests may run at the same time.
fs::path scratchFolder(const std::string& name) {
  return testing::freshFolder(fs::path(TOE_BINARY_DIR) / "file-targets", name);
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

struct RunOptions {
  fs::path program = TOE_PROGRAM;
  fs::path keys = EXAMPLE_KEYS;
  bool asNobody = false;
  fs::path outputFile;  // standard output into this file rather than captured
};

// The program in `work` with `arguments`, as `options` say.
testing::ProgramCall programCall(const fs::path& work, const std::vector<std::string>& arguments,
                                 const RunOptions& options) {
  testing::ProgramCall call;
  call.program = options.program;
  call.arguments = arguments;
  call.input = testing::Stream::file(options.keys);
  if (!options.outputFile.empty()) call.output = testing::Stream::file(options.outputFile);
  call.folder = work;
  call.asNobody = options.asNobody;
  return call;
}

testing::ProgramResult runProgram(const fs::path& work, const std::vector<std::string>& arguments,
                                  const RunOptions& options = {}) {
  return testing::runProgram(programCall(work, arguments, options));
}

const std::string& exampleReport() {
  static const std::string report = readFile(TRANSCRIPTS / "real_roots_example.screen");
  return report;
}

// The table of the example, as the program writes it into a new file.
const std::string& exampleTable() {
  static const std::string table = [] {
    // Each test runs in a process of its own, and they run side by side.
    const fs::path work = scratchFolder("reference-" + std::to_string(getpid()));
    const testing::ProgramResult run = runProgram(work, {"--csv", "t.csv"});
    EXPECT_EQ(run.status, 0) << run.error;
    std::string text = readFile(work / "t.csv");
    fs::remove_all(work);
    return text;
  }();
  return table;
}

struct Kind {
  enum Type { Missing, Regular, Link, Fifo, CharacterDevice, Folder } type;
  std::string content;  // Regular: what it holds; Link: where it points
  mode_t mode = 0;      // Regular: the permission bits
};

Kind kindOf(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return {Kind::Missing, {}};
  if (S_ISLNK(status.st_mode)) return {Kind::Link, fs::read_symlink(path).string()};
  if (S_ISFIFO(status.st_mode)) return {Kind::Fifo, {}};
  if (S_ISCHR(status.st_mode)) return {Kind::CharacterDevice, {}};
  if (S_ISDIR(status.st_mode)) return {Kind::Folder, {}};
  return {Kind::Regular, readFile(path), status.st_mode & 0777};
}

std::string describe(const Kind& kind) {
  switch (kind.type) {
    case Kind::Missing:
      return "nothing";
    case Kind::Regular: {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", kind.mode);
      const std::string what = kind.content == exampleTable() ? "the table"
                               : kind.content.size() < 40     ? "\"" + kind.content + "\""
                                                              : "other text";
      return "a plain file " + std::string(mode) + " holding " + what;
    }
    case Kind::Link:
      return "a link to " + kind.content;
    case Kind::Fifo:
      return "a FIFO";
    case Kind::CharacterDevice:
      return "a device";
    case Kind::Folder:
      return "a folder";
  }
  return "?";
}

// A name and what it must be after the run.
struct Expected {
  std::string name;
  std::string what;  // as describe() says it
};

struct TargetCase {
  const char* reason;
  std::function<void(const fs::path& work)> prepare;
  std::vector<std::string> arguments;
  int status;
  std::string message;          // a part of the error stream's line; empty: nothing on it
  std::vector<Expected> after;  // every name in the folder afterwards
  bool reportOnError = false;   // a file on standard output: the report goes to standard error
  bool tableOnOutput = false;
};

const std::string TABLE_0644 = "a plain file 0644 holding the table";

void runCases(const std::vector<TargetCase>& cases, const std::function<fs::path()>& freshFolder,
              const RunOptions& options = {}) {
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = freshFolder();
    ASSERT_FALSE(work.empty());
    c.prepare(work);
    const testing::ProgramResult run = runProgram(work, c.arguments, options);
    EXPECT_EQ(run.status, c.status) << run.error;
    if (c.status == 64) {
      EXPECT_EQ(run.output, "") << "a usage error comes before the run";
    } else if (c.tableOnOutput) {
      EXPECT_TRUE(run.output == exampleTable()) << "standard output carries the table alone";
    } else {
      EXPECT_EQ(run.output, exampleReport()) << "the report, whole";
    }
    if (c.reportOnError) {
      EXPECT_EQ(run.error, exampleReport()) << "the report on standard error";
    } else if (c.message.empty()) {
      EXPECT_EQ(run.error, "");
    } else {
      EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
      EXPECT_EQ(run.error.find('\x1b'), std::string::npos) << "no raw escape: " << run.error;
    }
    std::vector<std::string> expectedNames;
    for (const Expected& expected : c.after) {
      expectedNames.push_back(expected.name);
      EXPECT_EQ(describe(kindOf(work / expected.name)), expected.what) << expected.name;
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(joined(namesIn(work)), joined(expectedNames)) << "nothing else is left";
  }
}

void nothing(const fs::path&) {}

TEST(FileTargets, EachKindOfNameAsAnyUser) {
  const fs::path base = scratchFolder("any-user");
  int number = 0;
  const auto freshFolder = [&] {
    const fs::path work = base / std::to_string(number++);
    fs::create_directories(work);
    return work;
  };
  const std::string longName = std::string(247, 'x') + ".csv";  // 251 characters
  const bool root = testing::runningAsRoot();
  const std::vector<TargetCase> cases = {
      {"a new file, made as `>` makes it",
       nothing,
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}}},
      {"a plain file is replaced and keeps its permissions",
       [](const fs::path& work) {
         writeFile(work / "t.csv", "old");
         fs::permissions(work / "t.csv", fs::perms::owner_read | fs::perms::owner_write);
       },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", "a plain file 0600 holding the table"}}},
      {"a read-only file: refused as `>` refuses it, but root may write it",
       [](const fs::path& work) {
         writeFile(work / "t.csv", "old");
         fs::permissions(work / "t.csv", fs::perms::owner_read | fs::perms::group_read);
       },
       {"--csv", "t.csv"},
       root ? 0 : 73,
       root ? "" : "нет прав на запись",
       {{"t.csv",
         root ? "a plain file 0440 holding the table" : "a plain file 0440 holding \"old\""}}},
      {"a link is replaced; the file it pointed to is left alone",
       [](const fs::path& work) {
         writeFile(work / "target.csv", "old");
         fs::create_symlink("target.csv", work / "t.csv");
       },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}, {"target.csv", "a plain file 0644 holding \"old\""}}},
      {"a dangling link is replaced",
       [](const fs::path& work) { fs::create_symlink("nowhere/t.csv", work / "t.csv"); },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}}},
      {"a link and the file it points to are two files",
       [](const fs::path& work) {
         writeFile(work / "g.svg", "old");
         fs::create_symlink("g.svg", work / "t.csv");
       },
       {"--plot", "g.svg", "--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}, {"g.svg", "a plain file 0644 holding other text"}}},
      {"\"-\": the table on standard output, the report on standard error",
       nothing,
       {"--csv", "-"},
       0,
       "",
       {},
       true,
       true},
      {"a link to standard output, as /dev/stdout is, is written through it",
       [](const fs::path& work) { fs::create_symlink("/proc/self/fd/1", work / "stdout"); },
       {"--csv", "stdout"},
       0,
       "",
       {{"stdout", "a link to /proc/self/fd/1"}},
       true,
       true},
      {"a link to standard input, the file of the keys, is refused before the run",
       [](const fs::path& work) { fs::create_symlink("/proc/self/fd/0", work / "stdin"); },
       {"--csv", "stdin"},
       64,
       "«--csv» называет файл «stdin», из которого идёт стандартный ввод",
       {{"stdin", "a link to /proc/self/fd/0"}}},
      {"a name of 251 characters: the temporary's name is the one shortened",
       nothing,
       {"--csv", longName},
       0,
       "",
       {{longName, TABLE_0644}}},
      {"files of the old temporary names cannot stop a write",
       [](const fs::path& work) {
         for (int i = 0; i < 100; ++i) writeFile(work / ("t.csv.tmp" + std::to_string(i)), "x");
       },
       {"--csv", "t.csv"},
       0,
       "",
       [] {
         std::vector<Expected> after{{"t.csv", TABLE_0644}};
         for (int i = 0; i < 100; ++i)
           after.push_back({"t.csv.tmp" + std::to_string(i), "a plain file 0644 holding \"x\""});
         return after;
       }()},
      {"a folder in the file's place",
       [](const fs::path& work) { fs::create_directory(work / "t.csv"); },
       {"--csv", "t.csv"},
       73,
       "«t.csv» не записан: это папка",
       {{"t.csv", "a folder"}}},
      {"a terminal's control sequence in a name is shown, not sent",
       nothing,
       {"--csv", "no-such-folder/\x1b]0;pwned\a.csv"},
       73,
       "«no-such-folder/\\e]0;pwned\\a.csv» не записан: нет такой папки",
       {}},
      // One file, one option: refused before the run, and nothing is made.
      {"the same name twice", nothing, {"--plot", "-", "--csv", "-"}, 64, "называют один файл", {}},
      {"one FIFO named two ways",
       [](const fs::path& work) { ASSERT_EQ(mkfifo((work / "pipe").c_str(), 0644), 0); },
       {"--plot", "pipe", "--csv", "./pipe"},
       64,
       "называют один файл",
       {{"pipe", "a FIFO"}}},
      {"two hard links of one file",
       [](const fs::path& work) {
         writeFile(work / "h.svg", "old");
         fs::create_hard_link(work / "h.svg", work / "h.csv");
       },
       {"--plot", "h.svg", "--csv", "h.csv"},
       64,
       "называют один файл",
       {{"h.svg", "a plain file 0644 holding \"old\""},
        {"h.csv", "a plain file 0644 holding \"old\""}}},
      {"standard output twice",
       [](const fs::path& work) { fs::create_symlink("/proc/self/fd/1", work / "stdout"); },
       {"--plot", "-", "--csv", "stdout"},
       64,
       "называют один файл",
       {{"stdout", "a link to /proc/self/fd/1"}}},
  };
  runCases(cases, freshFolder);
  if (!HasFailure()) fs::remove_all(base);
}

// Files the run reads, the answers and the keys of standard input, are never written over, and
// no file is given a name that Windows keeps for a device, on any system: each refused before
// the run, both names said, nothing made and nothing changed.
TEST(FileTargets, NoFileReadIsWrittenOverAndNoNameIsAWindowsDevice) {
  const struct {
    const char* reason;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> arguments;
    const char* keys;  // the file of standard input, in the work folder
    std::string said;
  } cases[] = {
      {"the table over the answers",
       nothing,
       {"--check", "ans.csv", "--csv", "ans.csv"},
       "keys",
       "«--csv» и «--check» называют один файл: «ans.csv»"},
      {"the graph over the answers",
       nothing,
       {"--check", "ans.svg", "--plot", "ans.svg"},
       "keys",
       "«--plot» и «--check» называют один файл"},
      {"the answers read through a link to the file written",
       [](const fs::path& work) { fs::create_symlink("ans.csv", work / "link.csv"); },
       {"--check", "link.csv", "--csv", "ans.csv"},
       "keys",
       "«--csv» и «--check» называют один файл: «ans.csv» и «link.csv»"},
      {"the table under a hard link of the answers",
       [](const fs::path& work) { fs::create_hard_link(work / "ans.csv", work / "hard.csv"); },
       {"--check", "ans.csv", "--csv", "hard.csv"},
       "keys",
       "называют один файл"},
      {"answers not there yet, under the table's name",
       nothing,
       {"--check", "new.csv", "--csv", "./new.csv"},
       "keys",
       "называют один файл"},
      {"the table over the keys",
       nothing,
       {"--csv", "keys.csv"},
       "keys.csv",
       "«--csv» называет файл «keys.csv», из которого идёт стандартный ввод"},
      {"the schematic over the keys",
       nothing,
       {"--schematic", "keys.svg"},
       "keys.svg",
       "«--schematic» называет файл «keys.svg», из которого идёт стандартный ввод"},
      {"a device of Windows", nothing, {"--csv", "aux.csv"}, "keys", "имя устройства Windows"},
      {"in any case, any extension's case",
       nothing,
       {"--plot", "COM1.SVG"},
       "keys",
       "«COM1.SVG» после «--plot» — имя устройства Windows"},
      {"with a space before the extension, in a folder",
       nothing,
       {"--csv", "sub/nul .csv"},
       "keys",
       "имя устройства Windows"},
      {"the console's input",
       nothing,
       {"--schematic", "CONIN$.svg"},
       "keys",
       "имя устройства Windows"},
      {"a superscript digit",
       nothing,
       {"--csv", "lpt\u00B9.csv"},
       "keys",
       "имя устройства Windows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = scratchFolder("read-files");
    for (const char* name : {"keys", "keys.csv", "keys.svg"}) {
      writeFile(work / name, readFile(EXAMPLE_KEYS));
    }
    for (const char* name : {"ans.csv", "ans.svg"}) writeFile(work / name, "D = 0.004\n");
    c.prepare(work);
    const std::vector<std::string> before = namesIn(work);
    RunOptions options;
    options.keys = work / c.keys;
    const testing::ProgramResult run = runProgram(work, c.arguments, options);
    EXPECT_EQ(run.status, 64) << run.error;
    EXPECT_EQ(run.output, "") << "refused before the run";
    EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
    EXPECT_EQ(namesIn(work), before);
    for (const char* name : {"ans.csv", "ans.svg"}) EXPECT_EQ(readFile(work / name), "D = 0.004\n");
    EXPECT_EQ(readFile(work / "keys.csv"), readFile(EXAMPLE_KEYS));
  }
  // Names that only look like a device's are files as any other.
  for (const char* name : {"console.csv", "com10.csv", "auxiliary.csv", "con_1.csv"}) {
    const fs::path work = scratchFolder("not-devices");
    const testing::ProgramResult run = runProgram(work, {"--csv", name});
    EXPECT_EQ(run.status, 0) << name << ": " << run.error;
    EXPECT_TRUE(readFile(work / name) == exampleTable()) << name;
  }
}

// The table into a FIFO that another program reads, as `cat fifo` would.
TEST(FileTargets, AFifoIsWrittenForItsReader) {
  const fs::path work = scratchFolder("fifo");
  ASSERT_EQ(mkfifo((work / "t.csv").c_str(), 0644), 0);
  // Open at once, without waiting for a writer; then read until the writer has come and gone,
  // or give up, so that a program that never opens the FIFO fails the test.
  const int fifo = open((work / "t.csv").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  std::string got;
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd watched{fifo, POLLIN, 0};
      if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t count = read(fifo, buffer, sizeof buffer);
      if (count > 0) {
        got.append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EAGAIN) {
        break;  // the writer has closed it
      }
    }
    close(fifo);
  });
  const testing::ProgramResult run = runProgram(work, {"--csv", "t.csv"});
  reader.join();
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, exampleReport());
  EXPECT_TRUE(got == exampleTable()) << "the reader got " << got.size() << " bytes";
  EXPECT_EQ(describe(kindOf(work / "t.csv")), "a FIFO");
  EXPECT_EQ(joined(namesIn(work)), "t.csv");
  fs::remove_all(work);
}

// The plain file that standard output already writes would lose the report.
TEST(FileTargets, TheFileOfStandardOutputIsRefused) {
  const fs::path work = scratchFolder("standard-output");
  RunOptions options;
  options.outputFile = work / "out.csv";
  const testing::ProgramResult run = runProgram(work, {"--csv", "out.csv"}, options);
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.error.find("«out.csv» уже идёт отчёт"), std::string::npos) << run.error;
  EXPECT_EQ(readFile(work / "out.csv"), "");
  fs::remove_all(work);
}

// As nobody: the permissions that `>` would meet, in files and folders that root sets up.
TEST(FileTargets, PermissionsAsAnUnprivilegedUser) {
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (!place) GTEST_SKIP() << whyNot;
  int number = 0;
  const auto freshFolder = [&] { return place->folder(std::to_string(number++)); };
  const auto nobodys = [](const fs::path& path) {
    EXPECT_EQ(lchown(path.c_str(), NOBODY, NOBODY), 0) << path;
  };
  const std::vector<TargetCase> cases = {
      {"a read-only file of one's own",
       [&](const fs::path& work) {
         writeFile(work / "t.csv", "old");
         fs::permissions(work / "t.csv",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         nobodys(work / "t.csv");
       },
       {"--csv", "t.csv"},
       73,
       "нет прав на запись",
       {{"t.csv", "a plain file 0444 holding \"old\""}}},
      {"a link to a read-only file: only the folder matters",
       [&](const fs::path& work) {
         writeFile(work / "target.csv", "old");
         fs::permissions(work / "target.csv", fs::perms::owner_read | fs::perms::others_read);
         nobodys(work / "target.csv");
         fs::create_symlink("target.csv", work / "t.csv");
         nobodys(work / "t.csv");
       },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}, {"target.csv", "a plain file 0404 holding \"old\""}}},
      {"root's file in one's own folder, which `>` may not write",
       [](const fs::path& work) { writeFile(work / "t.csv", "root's"); },
       {"--csv", "t.csv"},
       73,
       "нет прав на запись",
       {{"t.csv", "a plain file 0644 holding \"root's\""}}},
      {"one's own file in a folder that takes no new file: written in place",
       [&](const fs::path& work) {
         writeFile(work / "t.csv", "old");
         nobodys(work / "t.csv");
         EXPECT_EQ(lchown(work.c_str(), 0, 0), 0);
       },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", TABLE_0644}}},
      {"a new file in a folder that takes none",
       [](const fs::path& work) { EXPECT_EQ(lchown(work.c_str(), 0, 0), 0); },
       {"--csv", "t.csv"},
       73,
       "«t.csv» не записан: нет прав на запись",
       {}},
      {"one's own private file keeps its permissions",
       [&](const fs::path& work) {
         writeFile(work / "t.csv", "old");
         fs::permissions(work / "t.csv", fs::perms::owner_read | fs::perms::owner_write);
         nobodys(work / "t.csv");
       },
       {"--csv", "t.csv"},
       0,
       "",
       {{"t.csv", "a plain file 0600 holding the table"}}},
  };
  RunOptions options;
  options.program = place->program();
  options.asNobody = true;
  runCases(cases, freshFolder, options);
}

// Root replaces another user's file for that user: the owner stays, as the permissions do.
TEST(FileTargets, RootKeepsTheOwnerOfTheFileItReplaces) {
  if (!testing::runningAsRoot()) GTEST_SKIP() << "not root: no other user's file to replace";
  const fs::path work = scratchFolder("owner");
  writeFile(work / "t.csv", "nobody's");
  fs::permissions(work / "t.csv",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(chown((work / "t.csv").c_str(), NOBODY, NOBODY), 0);
  const testing::ProgramResult run = runProgram(work, {"--csv", "t.csv"});
  EXPECT_EQ(run.status, 0) << run.error;
  struct stat status;
  ASSERT_EQ(stat((work / "t.csv").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, NOBODY);
  EXPECT_EQ(status.st_gid, NOBODY);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_TRUE(readFile(work / "t.csv") == exampleTable());
  fs::remove_all(work);
}

// Devices, made in a mount namespace of this test's own on a file system of its own, so that
// the machine's /dev is never touched: /dev/null takes the table, /dev/full refuses it, and
// both stay the devices they were.
TEST(FileTargets, DevicesAreWrittenAsTheyAre) {
  if (!testing::runningAsRoot()) GTEST_SKIP() << "not root: no device can be made";
  struct stat devNull, devFull, devStdout;
  ASSERT_EQ(lstat("/dev/null", &devNull), 0);
  ASSERT_EQ(lstat("/dev/full", &devFull), 0);
  ASSERT_EQ(lstat("/dev/stdout", &devStdout), 0);
  const fs::path base = scratchFolder("devices");
  // The namespace is this process's alone, and each test of the suite runs in a process of its
  // own; the mounts go when the test ends.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "no private mount namespace here";
  ASSERT_EQ(mount("tmpfs", base.c_str(), "tmpfs", 0, "mode=0755"), 0);
  int number = 0;
  const auto freshFolder = [&] {
    const fs::path work = base / std::to_string(number++);
    fs::create_directories(work);
    EXPECT_EQ(mknod((work / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(mknod((work / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    return work;
  };
  const std::vector<Expected> devices = {{"null", "a device"}, {"full", "a device"}};
  const std::vector<TargetCase> cases = {
      {"/dev/null takes the table", nothing, {"--csv", "null"}, 0, "", devices},
      {"/dev/full refuses it",
       nothing,
       {"--plot", "full"},
       73,
       "«full» не записан: на диске нет места",
       devices},
  };
  runCases(cases, freshFolder);
  umount2(base.c_str(), MNT_DETACH);
  fs::remove_all(base);
  struct stat now;
  for (const auto& [path, before] :
       {std::pair{"/dev/null", devNull}, {"/dev/full", devFull}, {"/dev/stdout", devStdout}}) {
    ASSERT_EQ(lstat(path, &now), 0) << path;
    EXPECT_EQ(now.st_ino, before.st_ino) << path << " is the same as before";
    EXPECT_EQ(now.st_mode, before.st_mode) << path;
  }
}

// The names created in a folder and moved out of it, as they happen.
class FolderWatch {
 public:
  explicit FolderWatch(const fs::path& folder) : fd_(inotify_init1(IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_FROM);
  }
  ~FolderWatch() {
    if (fd_ >= 0) close(fd_);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool works() const { return fd_ >= 0; }
  // Waits up to `milliseconds` for a temporary file (".tmp") to meet `event`.
  bool waitForTemporary(std::uint32_t event, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      while (!pending_.empty()) {
        const Event next = pending_.front();
        pending_.erase(pending_.begin());
        if ((next.mask & event) && next.name.ends_with(".tmp")) return true;
      }
      // Polled even when the time is up, so that a wait of 0 takes what has come.
      const long long left =
          std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - std::chrono::steady_clock::now())
                                     .count());
      pollfd watched{fd_, POLLIN, 0};
      if (poll(&watched, 1, static_cast<int>(left)) <= 0) return false;
      alignas(inotify_event) char buffer[4096];
      const ssize_t count = read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < count;) {
        const auto* seen = reinterpret_cast<const inotify_event*>(buffer + at);
        pending_.push_back({seen->mask, seen->len > 0 ? std::string(seen->name) : ""});
        at += static_cast<ssize_t>(sizeof(inotify_event) + seen->len);
      }
    }
  }

 private:
  struct Event {
    std::uint32_t mask;
    std::string name;
  };
  int fd_;
  std::vector<Event> pending_;
};

// The slow circuit: 100,001 samples, a table of 13 MB, long enough to be killed halfway.
const std::string SLOW_KEYS = "\n0.1\n1e-6\n0.1\n1e6\n100\n30\n\n\n";

// What the killers found, from several threads.
struct KillTally {
  std::atomic<int> runs{0}, killedWriting{0};
  std::mutex lock;
  std::vector<std::string> failures;

  void fail(const std::string& what) {
    const std::lock_guard<std::mutex> held(lock);
    failures.push_back(what);
  }
};

constexpr int KILLS_WHILE_WRITING = 60;

// Runs the slow circuit in `work` again and again, each run killed at a random point: one in
// five anywhere from its start, the others while the temporary lives.
void killRuns(const fs::path& work, const RunOptions& options, std::chrono::microseconds life,
              const std::string& table, std::uint64_t seed, KillTally& tally) {
  fs::create_directories(work);
  FolderWatch watch(work);
  std::mt19937_64 random(seed);
  const int SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
  while (tally.killedWriting < KILLS_WHILE_WRITING) {
    const int number = tally.runs++;
    if (number >= 400) return;
    const std::string which = "run " + std::to_string(number) + ": ";
    writeFile(work / "t.csv", "old");
    const int signal = SIGNALS[number % 3];
    const bool anywhere = number % 5 == 4;
    testing::RunningProgram program(programCall(work, {"--csv", "t.csv"}, options));
    if (anywhere) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 600000));
    } else if (!watch.waitForTemporary(IN_CREATE, 60000)) {
      tally.fail(which + "no temporary came");
    } else {
      std::this_thread::sleep_for(
          std::chrono::microseconds(random() % static_cast<std::uint64_t>(life.count() + 1)));
    }
    program.signal(signal);
    const testing::ProgramResult run = program.finish();
    // This run's events go, so that the next run waits for its own.
    while (watch.waitForTemporary(IN_CREATE | IN_MOVED_FROM, 0)) {
    }
    const std::string names = joined(namesIn(work));
    if (names != "t.csv") tally.fail(which + "files left: " + names);
    const std::string left = readFile(work / "t.csv");
    if (left != "old" && left != table) tally.fail(which + "neither the old file nor the new one");
    if (left != "old" || anywhere) continue;  // killed before the write or once it was whole
    ++tally.killedWriting;
    const bool breakKey = signal == SIGINT;
    if (run.status != (breakKey ? 255 : 128 + signal)) {
      tally.fail(which + "status " + std::to_string(run.status) + " after signal " +
                 std::to_string(signal));
    }
    if (breakKey &&
        run.error.find("«t.csv» не записан: прервано клавишей Ctrl-C") == std::string::npos) {
      tally.fail(which + "after Ctrl-C the error stream said: " + run.error);
    }
  }
}

// Killed by SIGTERM, SIGHUP or Ctrl-C (SIGINT) at random points while the table is written,
// the run leaves the old file as it was and no temporary; killed at random points of the
// whole run, the file is the old one or the new one, whole. Several runs go at once.
TEST(FileTargets, AKilledWriteLeavesNoTemporary) {
  const fs::path base = scratchFolder("killed");
  RunOptions options;
  options.keys = base / "slow.keys";
  writeFile(options.keys, SLOW_KEYS);

  // How long the temporary lives in a run left alone, and the table it leaves.
  const fs::path work = base / "alone";
  fs::create_directories(work);
  FolderWatch watch(work);
  ASSERT_TRUE(watch.works()) << "no inotify";
  testing::RunningProgram program(programCall(work, {"--csv", "t.csv"}, options));
  ASSERT_TRUE(watch.waitForTemporary(IN_CREATE, 60000));
  const auto created = std::chrono::steady_clock::now();
  ASSERT_TRUE(watch.waitForTemporary(IN_MOVED_FROM, 60000));
  const auto life = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - created);
  ASSERT_EQ(program.finish().status, 0);
  const std::string table = readFile(work / "t.csv");
  ASSERT_EQ(std::count(table.begin(), table.end(), '\n'), 100002) << "a header and 100,001 rows";

  KillTally tally;
  std::vector<std::thread> killers;
  for (int i = 0; i < 6; ++i) {
    killers.emplace_back(killRuns, base / ("work" + std::to_string(i)), std::cref(options), life,
                         std::cref(table), 19 + i, std::ref(tally));
  }
  for (std::thread& killer : killers) killer.join();
  for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
  EXPECT_GE(tally.killedWriting, KILLS_WHILE_WRITING)
      << "of " << tally.runs << " runs, the rest killed before the write or once it was whole";
  std::printf("%d of %d runs killed while the table was written (the temporary lives %lld us)\n",
              tally.killedWriting.load(), std::min(tally.runs.load(), 400),
              static_cast<long long>(life.count()));
  if (!HasFailure()) fs::remove_all(base);
}

// One's own file in a folder that takes no new file is written in place. Runs that write it at
// once take turns, so that it holds one run's table whole, never rows of two; a run killed while
// it writes (SIGTERM, SIGHUP) or ended by Ctrl-C leaves the old text.
TEST(FileTargets, AFileWrittenInPlaceIsOneRunsWholeOrTheOldOne) {
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (!place) GTEST_SKIP() << whyNot;
  const fs::path work = place->folder("in-place-at-once");
  const std::string old = "an earlier table\n";
  const auto nobodys = [](const fs::path& path) {
    EXPECT_EQ(lchown(path.c_str(), NOBODY, NOBODY), 0) << path;
  };
  writeFile(work / "example.keys", readFile(EXAMPLE_KEYS));
  writeFile(work / "other.keys", "\n0.02\n0.002\n20\n20\n50\n-45\n\n\n");
  writeFile(work / "slow.keys", SLOW_KEYS);
  writeFile(work / "t.csv", old);
  for (const char* name : {"example.keys", "other.keys", "slow.keys", "t.csv"}) {
    nobodys(work / name);
  }
  ASSERT_EQ(chown(work.c_str(), 0, 0), 0);  // root's folder: nobody makes no file in it
  RunOptions options;
  options.program = place->program();
  options.asNobody = true;
  std::vector<std::string> tables;
  for (const char* keys : {"example.keys", "other.keys"}) {
    options.keys = work / keys;
    ASSERT_EQ(runProgram(work, {"--csv", "t.csv"}, options).status, 0);
    tables.push_back(readFile(work / "t.csv"));
  }
  ASSERT_NE(tables[0], tables[1]);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::unique_ptr<testing::RunningProgram>> runs;
    for (int i = 0; i < 8; ++i) {
      options.keys = work / (i % 2 == 0 ? "example.keys" : "other.keys");
      runs.push_back(std::make_unique<testing::RunningProgram>(
          programCall(work, {"--csv", "t.csv"}, options)));
    }
    for (auto& run : runs) EXPECT_EQ(run->finish().status, 0);
    const std::string left = readFile(work / "t.csv");
    EXPECT_TRUE(left == tables[0] || left == tables[1])
        << "round " << round << ": " << left.size() << " bytes of neither table";
  }
  std::mt19937_64 random(29);
  int killedWriting = 0;
  for (std::size_t kill = 0; kill < 24; ++kill) {
    const int signal = std::array{SIGTERM, SIGHUP, SIGINT}[kill % 3];
    writeFile(work / "t.csv", old);
    options.keys = work / "slow.keys";
    testing::RunningProgram program(programCall(work, {"--csv", "t.csv"}, options));
    // Once the new text has begun to come after the old one, a moment into it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::file_size(work / "t.csv") <= old.size() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    program.signal(signal);
    const testing::ProgramResult run = program.finish();
    const std::string left = readFile(work / "t.csv");
    const bool whole = left.starts_with("\xEF\xBB\xBFt, с;") &&
                       std::count(left.begin(), left.end(), '\n') == 100002;
    EXPECT_TRUE(left == old || whole) << "signal " << signal << ": " << left.size() << " bytes";
    if (left == old && run.status != 0) ++killedWriting;
  }
  EXPECT_GT(killedWriting, 0) << "no run was stopped before its table was whole";
  EXPECT_EQ(joined(namesIn(work)), "example.keys, other.keys, slow.keys, t.csv");
}

}  // namespace
}  // namespace toe
