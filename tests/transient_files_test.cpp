// The graph and the table of the transient, through the built program as a user gets them:
// the table's form, the physics of its samples over generated circuits of both kinds of
// roots, the picture as librsvg renders it, and the ways a file is left unwritten.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_text.h"
#include "support/unprivileged_place.h"

namespace fs = std::filesystem;

namespace toe {
namespace {

constexpr double SOURCE_PERIOD = 2 * 3.14159265358979323846 / 314;
const fs::path TRANSCRIPTS = fs::path(TOE_SOURCE_DIR) / "tests" / "transcripts";

using testing::readFile;
using testing::writeFile;

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` through the shell; its exit status.
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ProgramRun {
  int status = -1;
  std::string output, error;
};

// The program with `arguments` and `keys` on its input, in the folder `work`; as nobody, from
// the copy in `asNobody`, when that is given.
ProgramRun runProgram(const fs::path& keys, const std::vector<std::string>& arguments,
                      const fs::path& work, const testing::UnprivilegedPlace* asNobody = nullptr) {
  std::string command = "cd " + shellQuoted(work.string()) + " && ";
  if (asNobody) {
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups " +
               shellQuoted(asNobody->program().string());
  } else {
    command += shellQuoted(TOE_PROGRAM);
  }
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  command += " <" + shellQuoted(keys.string()) + " >run.out 2>run.err";
  ProgramRun run;
  run.status = shell(command);
  run.output = readFile(work / "run.out");
  run.error = readFile(work / "run.err");
  fs::remove(work / "run.out");
  fs::remove(work / "run.err");
  return run;
}

// A fresh empty folder for one test, in this build's folder: another build's tests may run at
// the same time, with the same names.
fs::path workFolder(const std::string& name) {
  const fs::path folder = fs::path(TOE_BINARY_DIR) / "transient-files" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The columns of the table in their order: t, e, i1, i2, i3, uc, ul.
enum Column { T, E, I1, I2, I3, UC, UL, COLUMNS };
using Table = std::array<std::vector<double>, COLUMNS>;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view HEADER = "t, с;e, В;i1, А;i2, А;i3, А;uc, В;ul, В";

// A cell as a Russian spreadsheet reads it: decimal comma, at least 12 significant digits.
bool readCell(std::string cell, double& value) {
  const std::size_t comma = cell.find(',');
  if (comma == std::string::npos || cell.find('.') != std::string::npos) return false;
  cell[comma] = '.';
  std::size_t digits = 0;
  for (std::size_t i = 0; i < cell.size() && cell[i] != 'E' && cell[i] != 'e'; ++i) {
    if (cell[i] >= '0' && cell[i] <= '9') ++digits;
  }
  char* end = nullptr;
  value = std::strtod(cell.c_str(), &end);
  return digits >= 12 && end == cell.c_str() + cell.size();
}

// The table, each departure from its promised form a failure of the test.
Table readTable(const std::string& text) {
  Table table;
  EXPECT_TRUE(text.starts_with(BYTE_ORDER_MARK)) << "a byte-order mark first";
  std::size_t position = text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
  bool header = true;
  while (position < text.size()) {
    const std::size_t end = text.find("\r\n", position);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at the end of the table";
      break;
    }
    const std::string line = text.substr(position, end - position);
    position = end + 2;
    if (header) {
      EXPECT_EQ(line, HEADER);
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string cell;
    int column = 0;
    for (; std::getline(fields, cell, ';'); ++column) {
      double value = 0;
      if (column >= COLUMNS || !readCell(cell, value)) {
        ADD_FAILURE() << "not a cell of the table: \"" << cell << "\" in \"" << line << "\"";
        return table;
      }
      table[static_cast<std::size_t>(column)].push_back(value);
    }
    if (column != COLUMNS) {
      ADD_FAILURE() << "a row of " << column << " cells: " << line;
      return table;
    }
  }
  return table;
}

double largest(const std::vector<double>& values) {
  double most = 0;
  for (const double x : values) most = std::max(most, std::fabs(x));
  return most;
}

struct Circuit {
  double L = 0, C = 0, R1 = 0, R2 = 0, A = 0, B = 0;
};

// The element values as typed: the lines after the title key.
Circuit circuitOf(const fs::path& keys) {
  std::istringstream lines(readFile(keys));
  std::string line;
  std::getline(lines, line);
  std::array<double, 6> values{};
  for (double& value : values) {
    std::getline(lines, line);
    value = std::strtod(line.c_str(), nullptr);
  }
  return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// The number that the report prints after `label` at the start of a line.
double reported(const std::string& report, const std::string& label) {
  const std::size_t at = report.find("\n" + label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "the report has no line " << label;
    return NAN;
  }
  return std::strtod(report.c_str() + at + 1 + label.size(), nullptr);
}

// Each law of the circuit at each sample, to rounding, and the element laws by central
// differences, to the accuracy of the difference formula at that sample (estimated from the
// next higher difference, so that a fast root that the step does not resolve is no failure).
void checkPhysics(const Table& x, const Circuit& c, const std::string& report,
                  const std::string& which) {
  const std::size_t n = x[T].size();
  ASSERT_GE(n, 1001u) << which;
  const double step = x[T][n - 1] / static_cast<double>(n - 1);
  const double currents = std::max({largest(x[I1]), largest(x[I2]), largest(x[I3])});
  const double voltages = std::max({largest(x[E]), largest(x[UC]), largest(x[UL])});
  // The stored angles of the forced terms keep 40 bits of a phase that may be many turns,
  // so that their rounding grows with the source's phase.
  const double ROUNDING = 1e-9 + 2e-13 * std::fabs(c.B);
  int failures = 0;
  const auto expectNear = [&](double actual, double expected, double tolerance, const char* law,
                              std::size_t k) {
    if (std::fabs(actual - expected) <= tolerance || ++failures > 3) return;
    ADD_FAILURE() << which << ": " << law << " at t = " << x[T][k] << ": " << actual << " vs "
                  << expected << " (tolerance " << tolerance << ")";
  };
  for (std::size_t k = 0; k < n; ++k) {
    expectNear(x[T][k], step * static_cast<double>(k), 1e-11 * x[T][n - 1], "equal steps", k);
    expectNear(x[I1][k], x[I2][k] + x[I3][k], ROUNDING * currents, "i1 = i2 + i3", k);
    expectNear(x[E][k], c.R1 * x[I1][k] + x[UC][k] + x[UL][k],
               ROUNDING * (voltages + std::fabs(c.R1) * currents), "e = R1*i1 + uc + ul", k);
    expectNear(x[UL][k], c.R2 * x[I2][k], ROUNDING * (voltages + std::fabs(c.R2) * currents),
               "ul = R2*i2", k);
  }
  const auto derivativeLaw = [&](Column current, Column voltage, double factor, bool currentOfC,
                                 const char* law) {
    // i = C*duc/dt, or ul = L*di3/dt: `voltage` and `current` are the law's two sides.
    const Column derived = currentOfC ? voltage : current;
    const Column result = currentOfC ? current : voltage;
    const std::vector<double>& y = x[derived];
    const double scale = largest(y), resultScale = largest(x[result]);
    // The error of the central difference at k is about step^2/6 times the third derivative,
    // estimated from the five samples around k; where that derivative passes through zero the
    // next term takes over, which the estimates beside k bound.
    const auto errorEstimate = [&](std::size_t k) {
      return std::fabs(y[k + 2] - 2 * y[k + 1] + 2 * y[k - 1] - y[k - 2]) / (12 * step);
    };
    for (std::size_t k = 3; k + 3 < n; ++k) {
      const double slope = (y[k + 1] - y[k - 1]) / (2 * step);
      const double error = std::max({errorEstimate(k - 1), errorEstimate(k), errorEstimate(k + 1)});
      const double tolerance =
          std::fabs(factor) * (2 * error + 1e-10 * scale / step) + ROUNDING * resultScale;
      expectNear(x[result][k], factor * slope, tolerance, law, k);
    }
  };
  derivativeLaw(I1, UC, c.C, true, "i1 = C*duc/dt");
  derivativeLaw(I3, UL, c.L, false, "ul = L*di3/dt");

  expectNear(x[UC][0], 0, ROUNDING * voltages, "uc(0) = 0", 0);
  expectNear(x[I3][0], 0, ROUNDING * currents, "i3(0) = 0", 0);
  // The report prints i1(0) and i2(0) with four decimals, ul(0) with three.
  expectNear(x[I1][0], reported(report, "i1(0)="), 0.5e-4 + ROUNDING * currents, "i1(0)", 0);
  expectNear(x[I2][0], reported(report, "i2(0)="), 0.5e-4 + ROUNDING * currents, "i2(0)", 0);
  expectNear(x[UL][0], reported(report, "ul(0)="), 0.5e-3 + ROUNDING * voltages, "ul(0)", 0);

  const double span = x[T][n - 1];
  EXPECT_GE(span, 2 * SOURCE_PERIOD * (1 - 1e-12)) << which << ": at least two periods";
  EXPECT_LE(span, 1000 * SOURCE_PERIOD * (1 + 1e-12)) << which << ": at most 1000 periods";
}

// The picture must render without a word from librsvg.
void expectRenders(const fs::path& svg, const fs::path& png) {
  const fs::path messages = png.string() + ".messages";
  const int status = shell("rsvg-convert " + shellQuoted(svg.string()) + " -o " +
                           shellQuoted(png.string()) + " 2>" + shellQuoted(messages.string()));
  EXPECT_EQ(status, 0) << svg;
  EXPECT_EQ(readFile(messages), "") << svg;
  EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, 10000u) << svg << ": a picture";
  fs::remove(messages);
}

TEST(TransientFiles, GeneratedCircuitsObeyTheCircuitLaws) {
  const fs::path work = workFolder("physics");
  ASSERT_EQ(shell(shellQuoted(TOE_SOURCE_DIR "/tests/generate_circuits.sh") + " 300 " +
                  shellQuoted(work.string())),
            0);
  int realRoots = 0, complexRoots = 0, drawn = 0;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", i);
    const fs::path keys = work / (std::string(name) + ".keys");
    const ProgramRun run = runProgram(keys, {"--csv", "t.csv", "--plot", "g.svg"}, work);
    const std::string which = "circuit " + std::string(name) + " (" + readFile(keys) + ")";
    if (run.status != 0) {
      EXPECT_FALSE(fs::exists(work / "t.csv")) << which << ": no table after a stop";
      continue;
    }
    const bool complex = run.output.find("ctg(fi)") != std::string::npos;
    ++(complex ? complexRoots : realRoots);
    checkPhysics(readTable(readFile(work / "t.csv")), circuitOf(keys), run.output, which);
    // Rendering costs more than the rest: one picture in ten is enough to meet every kind.
    if (i % 10 == 0) {
      expectRenders(work / "g.svg", work / "g.png");
      ++drawn;
    }
    fs::remove(work / "t.csv");
    fs::remove(work / "g.svg");
    if (HasFailure()) break;
  }
  EXPECT_GT(realRoots, 20) << "the real-root path is met";
  EXPECT_GT(complexRoots, 20) << "the complex-root path is met";
  EXPECT_GT(drawn, 0);
  if (!HasFailure()) fs::remove_all(work);
}

// The two examples of the report, kept as pictures in the build folder to be looked at.
TEST(TransientFiles, TheExamplesRenderAndTheReportStaysTheSame) {
  const fs::path pictures = fs::path(TOE_BINARY_DIR) / "graphs";
  fs::create_directories(pictures);
  for (const std::string example : {"real_roots_example", "complex_roots_example"}) {
    const fs::path work = workFolder(example);
    const fs::path keys = TRANSCRIPTS / (example + ".keys");
    const ProgramRun plain = runProgram(keys, {}, work);
    const ProgramRun run = runProgram(keys, {"--plot", "g.svg", "--csv", "t.csv"}, work);
    EXPECT_EQ(run.status, 0) << example;
    EXPECT_EQ(run.output, readFile(TRANSCRIPTS / (example + ".screen"))) << example;
    EXPECT_EQ(run.output, plain.output) << example;
    EXPECT_EQ(run.error, "") << example;
    EXPECT_EQ(filesIn(work), (std::vector<std::string>{"g.svg", "t.csv"})) << example;

    const std::string svg = readFile(work / "g.svg");
    for (const char* text : {"t, мс", "i, А", "u, В", "L = 0,", "B = 30°", "штриховые"}) {
      EXPECT_NE(svg.find(text), std::string::npos) << example << ": " << text;
    }
    fs::copy_file(work / "g.svg", pictures / (example + ".svg"),
                  fs::copy_options::overwrite_existing);
    expectRenders(work / "g.svg", pictures / (example + ".png"));
    fs::remove_all(work);
  }
}

TEST(TransientFiles, AFileThatCannotBeWrittenLeavesTheReportWhole) {
  // Root may write a read-only file, as `>` may: the program runs as nobody then.
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (testing::runningAsRoot() && !place) GTEST_SKIP() << whyNot;
  const fs::path work = place ? place->folder("bad-paths") : workFolder("bad-paths");
  const auto giveToNobody = [&place](const fs::path& path) {
    if (place) {
      EXPECT_EQ(lchown(path.c_str(), testing::NOBODY, testing::NOBODY), 0) << path;
    }
  };
  const fs::path keys = TRANSCRIPTS / "real_roots_example.keys";
  const std::string report = readFile(TRANSCRIPTS / "real_roots_example.screen");
  writeFile(work / "locked.csv", "kept");
  fs::permissions(work / "locked.csv", fs::perms::owner_read | fs::perms::group_read);
  writeFile(work / "old.svg", "an older picture");
  fs::create_directory(work / "folder.svg");
  for (const char* name : {".", "locked.csv", "old.svg", "folder.svg"}) giveToNobody(work / name);
  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    std::string failing;  // the file named in the message
  } cases[] = {
      {"a folder that does not exist", {"--csv", "no-such-folder/t.csv"}, "no-such-folder/t.csv"},
      {"a read-only file", {"--csv", "locked.csv"}, "locked.csv"},
      {"a folder in the file's place", {"--plot", "folder.svg"}, "folder.svg"},
      {"one good file, one bad: the good one is written",
       {"--plot", "old.svg", "--csv", "no-such-folder/t.csv"},
       "no-such-folder/t.csv"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runProgram(keys, c.arguments, work, place.get());
    EXPECT_EQ(run.status, 73) << c.reason;
    EXPECT_EQ(run.output, report) << c.reason << ": the report is whole";
    EXPECT_NE(run.error.find("«" + c.failing + "» не записан"), std::string::npos)
        << c.reason << ": " << run.error;
    EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << c.reason << ": one line";
  }
  EXPECT_EQ(readFile(work / "locked.csv"), "kept");
  EXPECT_TRUE(readFile(work / "old.svg").starts_with("<?xml")) << "replaced by the new picture";
  EXPECT_EQ(filesIn(work), (std::vector<std::string>{"folder.svg", "locked.csv", "old.svg"}))
      << "no temporary file is left";
  fs::permissions(work / "locked.csv", fs::perms::owner_all);
  fs::remove_all(work);
}

TEST(TransientFiles, AStopWritesNoFile) {
  const fs::path work = workFolder("stops");
  const struct {
    const char* reason;
    const char* transcript;
    int status;
  } cases[] = {
      {"a text that is not a number", "comma_decimal_sign", 106},
      {"the division by zero of equal roots", "equal_roots", 200},
      {"the invalid operation of a zero source", "complex_roots_zero_source", 207},
  };
  for (const auto& c : cases) {
    const fs::path keys = TRANSCRIPTS / (std::string(c.transcript) + ".keys");
    const ProgramRun run = runProgram(keys, {"--plot", "g.svg", "--csv", "t.csv"}, work);
    EXPECT_EQ(run.status, c.status) << c.reason;
    EXPECT_EQ(run.output, readFile(TRANSCRIPTS / (std::string(c.transcript) + ".screen")))
        << c.reason << ": the report up to the stop, as without the options";
    EXPECT_EQ(run.error,
              "toe-transient: файлы «g.svg» и «t.csv» не записаны: отчёт не завершён (код " +
                  std::to_string(c.status) + ")\n")
        << c.reason;
    EXPECT_TRUE(filesIn(work).empty()) << c.reason;
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace toe
