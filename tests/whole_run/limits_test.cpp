// The program under the limits of its surroundings, each set for the run alone by prlimit: the
// size a file may grow to (ulimit -f) and the address space (ulimit -v). A limit met is a
// failure reported with its status from the table, never a signal that ends the run, a file
// cut short or a temporary left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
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

const fs::path TRANSCRIPTS = TOE_TRANSCRIPTS;
const std::string EXAMPLE_KEYS = "\n0.01\n0.001\n10\n10\n100\n30\n\n\n";
// The slow circuit: a table of 13 MB and a graph of a few hundred kilobytes.
const std::string SLOW_KEYS = "\n0.1\n1e-6\n0.1\n1e6\n100\n30\n\n\n";

fs::path workFolder(const std::string& name) {
  return testing::freshFolder(fs::path(TOE_BINARY_DIR) / "limits", name);
}

bool anyTemporary(const fs::path& folder) {
  const std::vector<std::string> names = namesIn(folder);
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return name.starts_with('.') && (name.ends_with(".tmp") || name == ".key.lock");
  });
}

std::string groupTable(int count) {
  std::string table;
  for (int i = 1; i <= count; ++i) {
    table += "S" + std::to_string(i) + ";0,0" + std::to_string(1 + i % 9) + ";0,001;10;10;100;30\n";
  }
  return table;
}

// The program under `limit` (prlimit's option), in `work`, with `keys` on its input and its
// output into the file `report` there, or captured when empty.
testing::ProgramResult runLimited(const fs::path& program, const std::string& limit,
                                  const fs::path& work, const std::vector<std::string>& arguments,
                                  const std::string& keys, const std::string& report = "",
                                  bool asNobody = false) {
  testing::ProgramCall call;
  call.program = "prlimit";
  call.arguments = {limit, program.string()};
  call.arguments.insert(call.arguments.end(), arguments.begin(), arguments.end());
  writeFile(work / "keys.txt", keys);
  call.input = testing::Stream::file(work / "keys.txt");
  if (!report.empty()) call.output = testing::Stream::file(work / report);
  call.folder = work;
  call.asNobody = asNobody;
  call.timeLimit = std::chrono::seconds(60);
  return testing::runProgram(call);
}

TEST(Limits, AFileThatWouldPassTheSizeLimitIsAFailedWrite) {
  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    std::string keys;
    const char* report;  // standard output into this file, or captured
    int bytes;           // the limit
    int status;
    const char* said;
    std::vector<std::string> kept;  // the files of "old" that must still hold it
  } cases[] = {
      {"the table past the limit: the old one kept",
       {"--plot", "g.svg", "--csv", "t.csv"},
       SLOW_KEYS,
       "",
       65536,
       73,
       "«t.csv» не записан: файл больше предела размера файлов (ulimit -f)",
       {"t.csv"}},
      {"the graph past the limit too",
       {"--plot", "g.svg"},
       SLOW_KEYS,
       "",
       65536,
       73,
       "«g.svg» не записан: файл больше предела",
       {"g.svg"}},
      {"the report itself into a file: the output is broken",
       {},
       EXAMPLE_KEYS,
       "report.txt",
       1024,
       74,
       "",
       {}},
      {"the key's table past the limit: the folder unfinished",
       {"--key", "group.csv", "--key-dir", "kd"},
       "",
       "",
       65536,
       73,
       "«kd/key.csv» не записан: файл больше предела размера файлов (ulimit -f)",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const fs::path work = workFolder("size");
    fs::create_directories(work / "kd");
    for (const char* old : {"t.csv", "g.svg"}) writeFile(work / old, "old");
    writeFile(work / "group.csv", groupTable(200));
    const testing::ProgramResult run = runLimited(TOE_PROGRAM, "--fsize=" + std::to_string(c.bytes),
                                                  work, c.arguments, c.keys, c.report);
    ASSERT_TRUE(run.exited) << "ended by a signal: status " << run.status;
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_NE(run.error.find(c.said), std::string::npos) << run.error;
    for (const std::string& kept : c.kept) EXPECT_EQ(readFile(work / kept), "old") << kept;
    EXPECT_FALSE(anyTemporary(work)) << "a temporary left";
    EXPECT_FALSE(anyTemporary(work / "kd")) << "a temporary left in the key's folder";
    if (*c.report != '\0') {
      EXPECT_EQ(fs::file_size(work / c.report), static_cast<std::uintmax_t>(c.bytes));
    }
    if (c.arguments.size() > 1 && c.arguments[0] == "--key") {
      EXPECT_TRUE(fs::exists(work / "kd" / "key.incomplete.txt"));
      EXPECT_FALSE(fs::exists(work / "kd" / "key.csv"));
    }
  }
}

// One's own file in a folder that takes no new file is written in place: past the limit, its old
// text is there whole, byte for byte, and within it the new text is.
TEST(Limits, AFileWrittenInPlaceIsNeverCutShort) {
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (!place) GTEST_SKIP() << whyNot;
  const fs::path work = place->folder("in-place");
  std::string old;
  for (int i = 0; i < 3000; ++i) old += "an earlier table's row " + std::to_string(i) + "\n";
  writeFile(work / "t.csv", old);
  ASSERT_EQ(lchown((work / "t.csv").c_str(), testing::NOBODY, testing::NOBODY), 0);
  writeFile(work / "keys.txt", SLOW_KEYS);
  ASSERT_EQ(lchown((work / "keys.txt").c_str(), testing::NOBODY, testing::NOBODY), 0);
  // The folder is root's: nobody may write the file but make none beside it.
  ASSERT_EQ(chown(work.c_str(), 0, 0), 0);
  const testing::ProgramResult past = runLimited(place->program(), "--fsize=1000000", work,
                                                 {"--csv", "t.csv"}, SLOW_KEYS, "", true);
  ASSERT_TRUE(past.exited) << "ended by a signal: status " << past.status;
  EXPECT_EQ(past.status, 73) << past.error;
  EXPECT_TRUE(readFile(work / "t.csv") == old) << "the old text is not there whole";
  const testing::ProgramResult within = runLimited(place->program(), "--fsize=100000000", work,
                                                   {"--csv", "t.csv"}, SLOW_KEYS, "", true);
  EXPECT_EQ(within.status, 0) << within.error;
  const std::string table = readFile(work / "t.csv");
  EXPECT_TRUE(table.starts_with("\xEF\xBB\xBFt, с;"));
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 100002) << "a header and 100,001 rows";
}

// Under a small address space an allocation fails somewhere, and the run says so with its own
// status; with a little more it runs whole. Below about 3 MB the C library itself cannot start.
TEST(Limits, TooLittleMemoryIsAMessageAndAStatus) {
  if (testing::UNDER_ADDRESS_SANITIZER) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
  }
  // The largest file of answers that the program reads, 16 KB, of lines that it cannot read:
  // the check's report keeps a line for each, its heaviest use of memory.
  std::string answers;
  while (answers.size() < std::size_t{16} << 10) answers += "=\n";
  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    std::string keys;
    std::vector<int> megabytes;  // the limits: the first few too small, the last enough
  } runs[] = {
      {"the graph and the table",
       {"--plot", "g.svg", "--csv", "t.csv"},
       SLOW_KEYS,
       {3, 4, 6, 8, 12, 16}},
      {"a key of 30,000 variants", {"--key", "group.csv", "--key-dir", "kd"}, "", {3, 4, 12}},
      {"the check of 8,192 unread lines", {"--check", "answers.txt"}, EXAMPLE_KEYS, {4, 16, 32}},
  };
  for (const auto& run : runs) {
    int whole = 0, outOfMemory = 0;
    for (const int megabytes : run.megabytes) {
      SCOPED_TRACE(std::string(run.reason) + " in " + std::to_string(megabytes) + " MB");
      const fs::path work = workFolder("memory");
      fs::create_directories(work / "kd");
      writeFile(work / "group.csv", groupTable(30000));
      writeFile(work / "answers.txt", answers);
      const testing::ProgramResult result = runLimited(
          TOE_PROGRAM, "--as=" + std::to_string(megabytes << 20), work, run.arguments, run.keys);
      ASSERT_TRUE(result.exited) << "ended by a signal: status " << result.status;
      if (result.status == 71) {
        ++outOfMemory;
        EXPECT_NE(result.error.find("toe-transient: не хватило памяти"), std::string::npos)
            << result.error;
      } else {
        ++whole;
        EXPECT_EQ(result.status, run.arguments[0] == "--check" ? 1 : 0) << result.error;
      }
      EXPECT_EQ(result.error.find("terminate"), std::string::npos) << result.error;
      EXPECT_FALSE(anyTemporary(work) || anyTemporary(work / "kd")) << "a temporary left";
    }
    EXPECT_GT(whole, 0) << run.reason;
    EXPECT_GT(outOfMemory, 0) << run.reason << ": the limits never bit";
  }
}

}  // namespace
}  // namespace toe
