// The command line: its reading, and the built program given options through pipes, as a
// script would start it (the same at a terminal is in the terminal tests).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/shown_name.h"
#include "app/temporary_name.h"
#include "console/utf8_character.h"
#include "tests/support/program_run.h"

namespace toe {
namespace {

TEST(CommandLine, ReadsTheOptionsAndRefusesTheRest) {
  using Action = CommandLine::Action;
  const struct {
    const char* reason;
    std::vector<const char*> arguments;
    Action action;
    bool refused;
    std::string plot = {}, csv = {};
    CsvLocale locale = CsvLocale::Russian;
    const char* named = nullptr;  // what a refusal names, when not the last argument
    std::string schematic = {};
  } cases[] = {
      {"no arguments: the dialogue", {}, Action::Run, false},
      {"help", {"--help"}, Action::ShowHelp, false},
      {"version", {"--version"}, Action::ShowVersion, false},
      {"help wins over version, in either order", {"--version", "--help"}, Action::ShowHelp, false},
      {"an unknown option", {"--plain"}, Action::Run, true},
      {"help by its letter", {"-h"}, Action::ShowHelp, false},
      {"version by its letter", {"-V"}, Action::ShowVersion, false},
      {"a letter of no option: version's is a capital", {"-v"}, Action::Run, true},
      {"letters are not run together", {"-hV"}, Action::Run, true},
      {"help by its letter and by its name is twice",
       {"-h", "--help"},
       Action::ShowHelp,
       true,
       {},
       {},
       {},
       "«--help» задан дважды"},
      {"an argument that is not an option", {"keys.txt"}, Action::Run, true},
      {"a wrong one after a right one", {"--help", "--x"}, Action::ShowHelp, true},
      {"the graph's file", {"--plot", "g.svg"}, Action::Run, false, "g.svg"},
      {"both files, one with an equals sign",
       {"--csv=t.csv", "--plot", "g.svg"},
       Action::Run,
       false,
       "g.svg",
       "t.csv"},
      {"standard output as a file", {"--csv", "-"}, Action::Run, false, "", "-"},
      {"standard output for the graph too, with no ending", {"--plot=-"}, Action::Run, false, "-"},
      {"a name that starts like an option, given with an equals sign",
       {"--csv=--help.csv"},
       Action::Run,
       false,
       "",
       "--help.csv"},
      {"the next option taken for the name", {"--csv", "--help"}, Action::Run, true},
      {"a name that starts like an option, without the equals sign",
       {"--csv", "--help.csv"},
       Action::Run,
       true},
      {"an option's name taken for the name", {"--plot", "--csv"}, Action::Run, true},
      {"an option without its file", {"--plot"}, Action::Run, true},
      {"an option with an empty name", {"--plot="}, Action::Run, true, {}, {}, {}, "«--plot»"},
      {"an option of ours with more letters", {"--plots"}, Action::Run, true},
      {"a graph's name ending in capitals", {"--plot", "G.SVG"}, Action::Run, false, "G.SVG"},
      {"a graph's name of another kind", {"--plot", "g.png"}, Action::Run, true},
      {"a graph's name that only holds .svg", {"--plot", "g.svg.txt"}, Action::Run, true},
      {"a name that is its ending alone", {"--csv", ".csv"}, Action::Run, false, "", ".csv"},
      {"the schematic's file",
       {"--schematic", "s.svg"},
       Action::Run,
       false,
       {},
       {},
       CsvLocale::Russian,
       nullptr,
       "s.svg"},
      {"the schematic with the graph and the table",
       {"--plot", "g.svg", "--schematic=S.SVG", "--csv", "t.csv"},
       Action::Run,
       false,
       "g.svg",
       "t.csv",
       CsvLocale::Russian,
       nullptr,
       "S.SVG"},
      {"a schematic's name of another kind", {"--schematic", "s.png"}, Action::Run, true},
      {"the schematic given twice",
       {"--schematic", "a.svg", "--schematic", "b.svg"},
       Action::Run,
       true,
       {},
       {},
       {},
       "«--schematic» задан дважды"},
      {"a table's name of another kind", {"--csv", "t.txt"}, Action::Run, true},
      {"the graph's ending for the table", {"--csv", "t.svg"}, Action::Run, true},
      {"an English spreadsheet's table",
       {"--csv", "t.csv", "--csv-locale", "en"},
       Action::Run,
       false,
       "",
       "t.csv",
       CsvLocale::English},
      {"a Russian one, with an equals sign",
       {"--csv-locale=ru"},
       Action::Run,
       false,
       "",
       "",
       CsvLocale::Russian},
      {"a locale that is not known", {"--csv-locale", "de"}, Action::Run, true},
      {"a locale missing", {"--csv-locale"}, Action::Run, true},
      {"the locale given twice",
       {"--csv-locale=en", "--csv-locale", "ru"},
       Action::Run,
       true,
       {},
       {},
       {},
       "«--csv-locale»"},
      {"\"--\" ends the options", {"--plot", "g.svg", "--"}, Action::Run, false, "g.svg"},
      {"nothing may follow \"--\"", {"--", "keys.txt"}, Action::Run, true},
      {"not even an option", {"--", "--help"}, Action::Run, true},
      {"a file given twice",
       {"--plot", "a.svg", "--plot=b.svg"},
       Action::Run,
       true,
       {},
       {},
       {},
       "«--plot» задан дважды"},
      {"help given twice", {"--help", "--help"}, Action::ShowHelp, true, {}, {}, {}, "«--help»"},
      {"a control character is shown, not sent",
       {"--\x1b]0;x\a"},
       Action::Run,
       true,
       {},
       {},
       {},
       "«--\\e]0;x\\a»"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    if (!c.refused) {
      EXPECT_EQ(line.action, c.action) << c.reason;
      EXPECT_EQ(line.plotPath, c.plot) << c.reason;
      EXPECT_EQ(line.csvPath, c.csv) << c.reason;
      EXPECT_EQ(line.csvLocale, c.locale) << c.reason;
      EXPECT_EQ(line.schematicPath, c.schematic) << c.reason;
    }
    EXPECT_EQ(!line.error.empty(), c.refused) << c.reason;
    if (c.refused) {
      const std::string named = c.named != nullptr ? c.named : c.arguments.back();
      EXPECT_EQ(line.error.find('\n'), std::string::npos) << c.reason << ": one line";
      EXPECT_NE(line.error.find(named), std::string::npos)
          << c.reason << ": the line names " << named << ": " << line.error;
      for (const char byte : line.error) {
        EXPECT_FALSE(byte == '\x1b' || byte == '\a') << c.reason << ": " << line.error;
      }
    }
  }
}

// The table's own step, span and columns: each read exactly, or refused with the value named;
// none without the table, and a step and span of fewer than two rows or more than a table
// holds refused before the dialogue.
TEST(CommandLine, TheTablesStepSpanAndColumns) {
  using enum Quantity;
  const struct {
    const char* reason;
    std::vector<const char*> arguments;
    bool refused;
    const char* named = nullptr;  // what a refusal names
    std::optional<DecimalTime> step = {}, span = {};
    std::vector<CsvColumn> columns = {};
  } cases[] = {
      {"a short table: 0.1 ms to 50 ms, three columns",
       {"--csv", "t.csv", "--csv-step", "1e-4", "--csv-span=0.05", "--csv-columns", "t,i1,uc"},
       false,
       nullptr,
       DecimalTime{1, -4},
       DecimalTime{5, -2},
       {std::nullopt, I1, Uc}},
      {"a decimal comma, names in capitals and spaces, in their own order",
       {"--csv", "t.csv", "--csv-step=0,0002", "--csv-columns", "UC, t , I2"},
       false,
       nullptr,
       DecimalTime{2, -4},
       {},
       {Uc, std::nullopt, I2}},
      {"a span alone, the rules' steps",
       {"--csv", "t.csv", "--csv-span", "1"},
       false,
       nullptr,
       {},
       DecimalTime{1, 0}},
      {"the most rows",
       {"--csv", "t.csv", "--csv-step", "1e-5", "--csv-span", "1"},
       false,
       nullptr,
       DecimalTime{1, -5},
       DecimalTime{1, 0}},
      {"one row more than the most",
       {"--csv", "t.csv", "--csv-step", "1e-5", "--csv-span", "1.00001"},
       true,
       "100 001"},
      {"a step longer than the span",
       {"--csv", "t.csv", "--csv-step", "0.1", "--csv-span", "0.05"},
       true,
       "длиннее"},
      {"a step of no number", {"--csv", "t.csv", "--csv-step", "abc"}, true, "«abc»"},
      {"a step of zero", {"--csv", "t.csv", "--csv-step=0"}, true, "«0»"},
      {"a negative span", {"--csv", "t.csv", "--csv-span", "-1"}, true, "«-1»"},
      {"a step below a femtosecond", {"--csv", "t.csv", "--csv-step", "1e-16"}, true, "«1e-16»"},
      {"a step without its value", {"--csv", "t.csv", "--csv-step"}, true, "--csv-step"},
      {"a step given twice",
       {"--csv", "t.csv", "--csv-step", "1", "--csv-step", "2"},
       true,
       "дважды"},
      {"a column not of the header", {"--csv", "t.csv", "--csv-columns", "t,i4"}, true, "«i4»"},
      {"a column twice", {"--csv", "t.csv", "--csv-columns", "i1,t,i1"}, true, "«i1»"},
      {"an empty column", {"--csv", "t.csv", "--csv-columns", "t,,i1"}, true, "«t,,i1»"},
      {"no columns", {"--csv", "t.csv", "--csv-columns="}, true, "--csv-columns"},
      {"a step without the table", {"--plot", "g.svg", "--csv-step", "1e-4"}, true, "--csv ФАЙЛ"},
      {"columns without the table", {"--csv-columns", "t"}, true, "--csv ФАЙЛ"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(!line.error.empty(), c.refused) << c.reason << ": " << line.error;
    if (c.refused) {
      EXPECT_NE(line.error.find(c.named), std::string::npos)
          << c.reason << ": the line names " << c.named << ": " << line.error;
      continue;
    }
    const auto same = [](const std::optional<DecimalTime>& a, const std::optional<DecimalTime>& b) {
      return a.has_value() == b.has_value() &&
             (!a || (a->count == b->count && a->exponent == b->exponent));
    };
    EXPECT_TRUE(same(line.table.step, c.step)) << c.reason;
    EXPECT_TRUE(same(line.table.span, c.span)) << c.reason;
    EXPECT_EQ(line.table.columns, c.columns) << c.reason;
  }
}

TEST(ShownName, EscapesWhatATerminalWouldObey) {
  const struct {
    const char* reason;
    std::string name, shown;
  } cases[] = {
      {"a plain name", "graph.svg", "graph.svg"},
      {"Cyrillic letters and spaces stay", "папка/график 1.svg", "папка/график 1.svg"},
      {"a terminal's title sequence", "/x/\x1b]0;pwned\a.csv", "/x/\\e]0;pwned\\a.csv"},
      {"the line ends and tabs", "a\r\n\tb", "a\\r\\n\\tb"},
      {"other C0 codes and DEL in hexadecimal", std::string("\x01\x7f\0", 3), "\\x01\\x7F\\x00"},
      {"a C1 control in UTF-8, the CSI of some terminals",
       "\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J"},
      {"a byte that is not UTF-8",
       "\xFF"
       "a",
       "\\xFFa"},
      {"a character cut short at the end", "a\xD0", "a\\xD0"},
      {"a broken sequence before a letter",
       "\xD0"
       "b\xD0\xB1",
       "\\xD0bб"},
      {"a right-to-left override that turns gpj.exe around", "a\u202Egpj.exe", "a\\u202Egpj.exe"},
      {"zero-width characters that make one name look like another", "Пе\u200Bтр\u2060\uFEFF",
       "Пе\\u200Bтр\\u2060\\uFEFF"},
      {"an isolate of the bidirectional algorithm", "\u2067x\u2069", "\\u2067x\\u2069"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownName(c.name), c.shown) << c.reason;
}

TEST(TemporaryName, FitsTheLimitByCuttingTheFilesOwnName) {
  // Fixed bytes make the name predictable. Those not listed are zero, and they give the run of
  // zeros at the end of the letters below.
  const std::array<unsigned char, TEMPORARY_RANDOM_BYTES> random{0, 1, 2, 35, 36, 255};
  // 35 is the last letter, z; 36 wraps to 0; and 255 leaves 3, as 7 times 36 is 252.
  const std::string letters = "012z03000000";  // each byte modulo 36, as a digit or letter
  const struct {
    const char* reason;
    std::string folder, name;
    // Counted in bytes, not characters. The dots, the twelve letters and "tmp" take 18, so 255
    // leaves 237 for the file's own name. A limit of 22 leaves 4: "aб" takes 3, and "в" would need
    // 5, so it goes whole rather than in half.
    std::size_t limit;
    std::string expected;
  } cases[] = {
      {"beside the file, hidden", "out/", "t.csv", 255, "out/.t.csv." + letters + ".tmp"},
      {"in the current folder", "", "t.csv", 255, ".t.csv." + letters + ".tmp"},
      {"a long name is cut to the limit", "", std::string(251, 'x'), 255,
       "." + std::string(237, 'x') + "." + letters + ".tmp"},
      {"cut at a character's start, not inside it", "", "aбв", 22, ".aб." + letters + ".tmp"},
      {"a limit with no room for the name", "", "t.csv", 10, ".." + letters + ".tmp"},
  };
  for (const auto& c : cases) {
    // The random part and the ending are not shortened: with a limit of 10 the file's own name
    // vanishes, and the result is still 18 bytes long, over the limit. Cutting the random letters
    // would make two names more likely to meet.
    EXPECT_EQ(temporaryName(c.folder, c.name, random, c.limit), c.expected) << c.reason;
  }
}

// The program with `arguments`, its input an empty pipe's and its outputs pipes.
testing::ProgramResult runProgram(std::vector<std::string> arguments) {
  // The streams are left at the defaults of ProgramCall; only the program and its arguments are
  // set here.
  testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.arguments = std::move(arguments);
  return testing::runProgram(call);
}

TEST(CommandLine, ThroughPipes) {
  const testing::ProgramResult help = runProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Использование: toe-transient"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("Usage: toe-transient"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("106"), std::string::npos) << "the exit statuses are listed";
  EXPECT_NE(help.output.find("73"), std::string::npos) << "with that of an unwritten file";
  EXPECT_NE(help.output.find("--plot FILE.svg"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--csv FILE.csv"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--csv-locale en"), std::string::npos) << help.output;
  EXPECT_EQ(help.error, "");

  // Every line of the help fits a terminal of 80 columns, in characters, not bytes.
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < help.output.size(); ++lineNumber) {
    const std::size_t end = std::min(help.output.find('\n', start), help.output.size());
    const std::string line = help.output.substr(start, end - start);
    EXPECT_LE(toe::utf8CharacterCount(line), 80u) << "line " << lineNumber + 1 << ": " << line;
    start = end + 1;
  }
  // Its last lines name the licence, and the letters give the same texts as the names.
  EXPECT_NE(help.output.find("MIT"), std::string::npos) << help.output;
  EXPECT_EQ(runProgram({"-h"}).output, help.output);

  const testing::ProgramResult version = runProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.error, "");
  EXPECT_EQ(runProgram({"-V"}).output, version.output);

  // What is wrong in a line of its own, then how the program is called, in lines.
  const testing::ProgramResult unknown = runProgram({"--colour"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.output, "") << "nothing of the dialogue starts";
  const std::string firstLine = unknown.error.substr(0, unknown.error.find('\n'));
  EXPECT_NE(firstLine.find("--colour"), std::string::npos) << unknown.error;
  EXPECT_EQ(unknown.error.substr(firstLine.size() + 1), usageText()) << unknown.error;

  // A picture is never written under a name that promises another kind of file.
  const testing::ProgramResult png = runProgram({"--plot", "x.png"});
  EXPECT_EQ(png.status, 64);
  EXPECT_EQ(png.output, "");
  EXPECT_NE(png.error.find("«x.png»"), std::string::npos) << png.error;
  EXPECT_NE(png.error.find(".svg"), std::string::npos) << "says which ending: " << png.error;

  // Two files under one name: one would overwrite the other.
  const testing::ProgramResult same = runProgram({"--plot", "x.svg", "--schematic", "x.svg"});
  EXPECT_EQ(same.status, 64);
  EXPECT_EQ(same.output, "");
  EXPECT_NE(same.error.find("«--plot» и «--schematic» называют один файл"), std::string::npos)
      << same.error;
  EXPECT_NE(help.output.find("--schematic FILE.svg"), std::string::npos) << help.output;
}

// The synopses after `lead` in `text`: each a line that starts with the lead or with as many
// spaces and then the program's name, joined with the lines indented further under it.
std::vector<std::string> synopsesIn(const std::string& text, const std::string& lead) {
  std::vector<std::string> synopses;
  bool inside = false;
  const std::string under(toe::utf8CharacterCount(lead), ' ');
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(lead + "toe-transient ") || (inside && line.starts_with(under + "toe"))) {
      inside = true;
      synopses.push_back(line.substr(line.find("toe-transient")));
    } else if (inside && line.starts_with(under + " ")) {
      synopses.back() += " " + line.substr(line.find_first_not_of(' '));
    } else {
      inside = false;
    }
  }
  return synopses;
}

// The answer key's options stand only with their own (the group's answers, their tolerance, the
// table's language): a synopsis of their own, in the help of each language and after a refusal;
// and every line of these fits 80 columns.
TEST(CommandLine, ShowsTwoWaysToCallIt) {
  const std::string help = helpText();
  const struct {
    const char* where;
    std::string text, lead;
  } cases[] = {
      {"the Russian help", help, "Использование: "},
      {"the English help", help, "Usage: "},
      {"after a refusal", usageText(), "Использование: "},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> synopses = synopsesIn(c.text, c.lead);
    ASSERT_EQ(synopses.size(), 2u) << c.where << ":\n" << c.text;
    EXPECT_NE(synopses[0].find("--plot FILE.svg"), std::string::npos) << c.where;
    EXPECT_NE(synopses[0].find("--check FILE"), std::string::npos) << c.where;
    for (const char* keyOnly : {"--key", "--answers"}) {
      EXPECT_EQ(synopses[0].find(keyOnly), std::string::npos) << c.where << ": " << synopses[0];
    }
    EXPECT_EQ(
        synopses[1],
        "toe-transient --key VARIANTS.csv --key-dir DIR [--answers DIR] [--tolerance PERCENT] "
        "[--csv-locale ru|en]")
        << c.where;
  }
  std::istringstream lines(usageText());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(toe::utf8CharacterCount(line), 80u) << line;
  }
  EXPECT_TRUE(usageText().ends_with("toe-transient --help\n")) << usageText();
}

// --version names the version that project() sets, the commit of the sources the program was
// built from, and the licence of LICENSE; the title screen names the same version.
TEST(Version, NamesTheVersionTheCommitAndTheLicence) {
  const testing::ProgramResult version = runProgram({"--version"});
  ASSERT_EQ(version.status, 0) << version.error;
  const std::regex firstLine(R"(toe-transient (\S+) \(commit (\S+?)(-dirty)?\)\n[^]*)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(version.output, parts, firstLine)) << version.output;
  EXPECT_EQ(parts[1].str(), TOE_PROJECT_VERSION);

  // A checkout's commit is git's word for it, to the dirt: the sources may have changed since.
  const std::filesystem::path sources = TOE_SOURCE_DIR;
  if (std::filesystem::exists(sources / ".git")) {
    testing::ProgramCall git;
    git.program = "git";
    git.arguments = {"-C", sources.string(), "describe", "--always", "--abbrev=12"};
    const testing::ProgramResult described = testing::runProgram(git);
    if (described.status == 0) {
      EXPECT_EQ(parts[2].str() + "\n", described.output) << version.output;
    }
  }

  std::ifstream licence(sources / "LICENSE");
  std::string line, copyright;
  while (std::getline(licence, line)) {
    if (line.starts_with("Copyright ")) copyright = line;
  }
  ASSERT_FALSE(copyright.empty()) << "LICENSE names no holder";
  EXPECT_NE(version.output.find("\n" + copyright + "\n"), std::string::npos) << version.output;
  EXPECT_NE(version.output.find("MIT licence"), std::string::npos) << version.output;

  // A program that needs no shared library has the C library inside it, whose licence asks
  // that it be named with its holder and its terms; one that links it shared must not claim to
  // hold it.
  testing::ProgramCall readelf;
  readelf.program = "readelf";
  readelf.arguments = {"--dynamic", TOE_PROGRAM};
  const testing::ProgramResult dynamic = testing::runProgram(readelf);
  ASSERT_EQ(dynamic.status, 0) << dynamic.error;
  const bool linkedStatically = dynamic.output.find("(NEEDED)") == std::string::npos;
  for (const char* named : {"GNU C Library (glibc)", "Free Software Foundation", "LGPL 2.1",
                            "THIRD-PARTY", "библиотека GNU C"}) {
    EXPECT_EQ(version.output.find(named) != std::string::npos, linkedStatically)
        << (linkedStatically ? "a static program names " : "a shared one does not name ") << named
        << ":\n"
        << version.output;
  }
}

// The title screen's lines share one frame, two spaces and dashes on each side of the text, 75
// characters in all; the maker's lines name the program, its version (so that a report handed
// in tells which program printed it) and its help, and no made-up address.
TEST(TitleScreen, FramedLinesNameTheProgramItsVersionAndItsHelp) {
  testing::ProgramCall run;
  run.program = TOE_PROGRAM;
  run.typed = "\n";  // past the title screen, then the input ends at the first prompt
  const testing::ProgramResult result = testing::runProgram(run);
  std::vector<std::string> titleLines;
  std::size_t start = 0;
  while (start < result.output.size()) {
    std::size_t end = result.output.find("\r\n", start);
    if (end == std::string::npos) end = result.output.size();
    const std::string line = result.output.substr(start, end - start);
    if (line.starts_with("  -")) titleLines.push_back(line);
    start = end + 2;
  }
  ASSERT_EQ(titleLines.size(), 6u) << result.output;
  for (const std::string& line : titleLines) {
    EXPECT_EQ(toe::utf8CharacterCount(line), 75u) << line;
    EXPECT_TRUE(line.ends_with("-")) << line;
    EXPECT_EQ(line.find("example."), std::string::npos) << line;
    EXPECT_EQ(line.find('@'), std::string::npos) << "no address that is not ours: " << line;
  }
  const std::string expected[] = {"-toe-transient " TOE_PROJECT_VERSION "-",
                                  "-Справка: toe-transient --help и README-",
                                  "-Как сообщить об ошибке: SUPPORT-"};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_NE(titleLines[2 + i].find(expected[i]), std::string::npos) << titleLines[2 + i];
  }
  // The same bytes on every system, so nothing that only one of them has: a manual page, a
  // file's ending, a program's ending, a path.
  for (const char* platformOnly : {"man ", ".md", ".txt", ".exe", "/", "\\"}) {
    for (std::size_t i = 2; i < 5; ++i) {
      EXPECT_EQ(titleLines[i].find(platformOnly), std::string::npos)
          << "«" << platformOnly << "» is not on every system: " << titleLines[i];
    }
  }
}

}  // namespace
}  // namespace toe
