// The program at a terminal: the title screen's key, line editing, the break key, the
// ways a run ends, and the terminal's settings given back after each of them.
#include <gtest/gtest.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/terminal_run.h"

namespace toe::testing {
namespace {

const std::string CLEAR = "\x1b[H\x1b[2J";
const std::string PRESS_ANY_KEY =
    "  -------------------Для продолжения нажмите любую клавишу-----------------\r\n";
const std::string PROMPT_L = "Введите значение индуктивности L, Гн  ";
const std::string PROMPT_C = "Введите значение ёмкости C, Ф  ";
const std::string PAUSE_LINE = "Для продолжения нажмите inter\r\n";
const std::string CLOSING_LINE = "Для завершения работы нажмите inter\r\n";
// The standard example with real roots.
const std::string EXAMPLE_VALUES = "0.01\r0.001\r10\r10\r100\r30\r";

// By default longer than the wait that tells a lone Esc from the start of a key's sequence.
void pause(int milliseconds = 300) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void expectSettingsGivenBack(const TerminalRun& run) {
  const termios found = startSettings();
  const termios now = run.settings();
  EXPECT_EQ(now.c_iflag, found.c_iflag) << "input flags";
  EXPECT_EQ(now.c_oflag, found.c_oflag) << "output flags";
  EXPECT_EQ(now.c_cflag, found.c_cflag) << "control flags";
  EXPECT_EQ(now.c_lflag, found.c_lflag) << "local flags";
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(now.c_cc[i], found.c_cc[i]) << "control character " << i;
  EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&found)) << "speed";
}

// Starts a run and passes the title screen with a letter.
void toPromptL(TerminalRun& run) {
  run.next(PRESS_ANY_KEY);
  run.type("x");
  run.next(PROMPT_L);
}

TEST(TitleScreen, AnyKeyLeavesItUnseenAndWhole) {
  const char* keys[] = {
      "x", "\r", "\x1b[A" /* up */, "\x1bOP" /* F1 */, "\x1b[15~" /* F5 */, "я", "\x1b" /* Esc */,
  };
  for (const char* key : keys) {
    SCOPED_TRACE(std::string("key ") + (key[0] == '\x1b' ? "ESC" + std::string(key + 1) : key));
    TerminalRun run;
    EXPECT_EQ(run.next(PRESS_ANY_KEY).substr(0, CLEAR.size() + 2), CLEAR + "\r\n")
        << "the title screen starts on a blank screen";
    run.type(key);
    // Nothing of the key on the screen, and the prompt for L in the top-left corner.
    EXPECT_EQ(run.next(PROMPT_L), CLEAR + PROMPT_L);
    // Nothing of the key in the line either: the line holds just what is typed now.
    run.type("5\r");
    EXPECT_EQ(run.next(PROMPT_C), "5\r\n" + PROMPT_C);
    run.type("\x03");
    EXPECT_EQ(run.end(), "^C\r\n");
    EXPECT_EQ(run.ending(), "exit 255");
    expectSettingsGivenBack(run);
  }
}

TEST(LineInput, EditingKeys) {
  struct Case {
    const char* why;
    // Typed one after another, with a pause between two: a lone Esc is told from the start of
    // a key's sequence only by the time that passes after it.
    std::vector<std::string> keys;
    std::string echo;  // what follows the prompt for L, Enter's echo included
  };
  const std::string DEL = "\x7f", ESC = "\x1b";
  // clang-format off
  const Case cases[] = {
      {"Backspace as DEL", {"12" + DEL + "5\r"}, "12\b \b5\r\n"},
      {"Backspace as Ctrl-H erases a letter that would spoil the number",
       {"1x\b5\r"}, "1x\b \b5\r\n"},
      {"a Cyrillic letter erased whole", {"1ж" + DEL + "5\r"}, "1ж\b \b5\r\n"},
      {"Esc clears the line and its echo", {"abc" + ESC, "7\r"}, "abc\b \b\b \b\b \b7\r\n"},
      {"cursor keys and control keys leave nothing",
       {"1\x1b[D\x1b[3~\x01\t5\r"}, "15\r\n"},
      {"at most 126 characters; Backspace makes room",
       {std::string(126, '0') + "9" + DEL + "5\r"}, std::string(126, '0') + "\b \b5\r\n"},
      // The prompt takes 38 columns of the 100, so the 62nd character fills the row: erasing
      // it must not take the cursor to the column before.
      {"erasing the character in the last column",
       {std::string(61, '0') + "5" + DEL + "\r"},
       std::string(61, '0') + "5\x1b[100G\x1b[K\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TerminalRun run;
    toPromptL(run);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (i > 0) pause();
      run.type(c.keys[i]);
    }
    // The next prompt shows that the stored line was a number.
    EXPECT_EQ(run.next(PROMPT_C), c.echo + PROMPT_C);
    run.type("\x03");
    EXPECT_EQ(run.end(), "^C\r\n");
    expectSettingsGivenBack(run);
  }
}

enum class Place { Title, PromptL, Pause, Closing };

void reach(TerminalRun& run, Place place) {
  run.next(PRESS_ANY_KEY);
  if (place == Place::Title) return;
  run.type("x");
  run.next(PROMPT_L);
  if (place == Place::PromptL) return;
  run.type(EXAMPLE_VALUES);
  run.next(PAUSE_LINE);
  if (place == Place::Pause) return;
  run.type("\r");
  run.next(CLOSING_LINE);
}

TEST(Ending, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* why;
    Place place;
    const char* keys;  // typed there, unless a signal is sent
    int signal;
    std::string rest;  // the screen after that, to the end
    const char* ending;
  } cases[] = {
      {"a normal end", Place::Closing, "\r", 0, "\r\n", "exit 0"},
      {"a run-time stop", Place::PromptL, "1,5\r", 0, "1,5\r\nRuntime error 106 at 0001:0001.\r\n",
       "exit 106"},
      {"Ctrl-D: end of input where a number is awaited", Place::PromptL, "\x04", 0,
       "Runtime error 106 at 0001:0001.\r\n", "exit 106"},
      {"Ctrl-C at the title screen", Place::Title, "\x03", 0, "^C\r\n", "exit 255"},
      {"Ctrl-C in the middle of a line", Place::PromptL, "12\x03", 0, "12^C\r\n", "exit 255"},
      {"Ctrl-C at the pause", Place::Pause, "\x03", 0, "^C\r\n", "exit 255"},
      {"Ctrl-C at the closing prompt", Place::Closing, "\x03", 0, "^C\r\n", "exit 255"},
      {"SIGINT, the break key sent from elsewhere", Place::PromptL, "", SIGINT, "^C\r\n",
       "exit 255"},
      {"SIGTERM", Place::PromptL, "", SIGTERM, "", "signal 15"},
      {"SIGHUP", Place::Pause, "", SIGHUP, "", "signal 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TerminalRun run;
    reach(run, c.place);
    if (c.signal != 0) {
      run.sendSignal(c.signal);
    } else {
      run.type(c.keys);
    }
    EXPECT_EQ(run.end(), c.rest);
    EXPECT_EQ(run.ending(), c.ending);
    expectSettingsGivenBack(run);
  }
}

// A terminal window that the applications menu opened for the run alone closes when the program
// ends: told so (TOE_TRANSIENT_OWN_WINDOW=1), a run that did not itself end waiting for Enter
// waits for a key before it ends, and one that did ends on that Enter, with no second wait.
// Without the word, or at a shell's terminal, every run ends as before.
TEST(Ending, AWindowOfItsOwnHoldsTheLastScreenOnce) {
  const std::string HOLD = "Для выхода нажмите любую клавишу";
  const std::string COMPLEX_VALUES = "0.1\r0.0001\r10\r100\r100\r30\r";
  const std::string LAST_COMPLEX_LINE =
      "I2(t)=   1.339*e(-bt)*sin(wt+-47.36)+   1.556*sin(wt+ 112.332)\r\n";
  struct Case {
    const char* why;
    const char* window;  // the value of TOE_TRANSIENT_OWN_WINDOW, or none
    std::string values, last;
    bool holds;
    const char* ending;
  } cases[] = {
      {"complex roots end at their last line: held", "1", COMPLEX_VALUES, LAST_COMPLEX_LINE, true,
       "exit 0"},
      {"real roots end on their closing Enter: not held again", "1", EXAMPLE_VALUES, CLOSING_LINE,
       false, "exit 0"},
      {"a stop ends at its message: held", "1", "1,5\r", "Runtime error 106 at 0001:0001.\r\n",
       true, "exit 106"},
      {"a shell's terminal: not held", nullptr, COMPLEX_VALUES, LAST_COMPLEX_LINE, false, "exit 0"},
      {"only 1 says so", "yes", COMPLEX_VALUES, LAST_COMPLEX_LINE, false, "exit 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> environment = {"LC_ALL=C.UTF-8"};
    if (c.window != nullptr)
      environment.push_back(std::string("TOE_TRANSIENT_OWN_WINDOW=") + c.window);
    TerminalRun run(environment);
    toPromptL(run);
    run.type(c.values);
    if (c.last == CLOSING_LINE || c.last == LAST_COMPLEX_LINE) {
      run.next(PAUSE_LINE);
      run.type("\r");
    }
    run.next(c.last);
    if (c.last == CLOSING_LINE) run.type("\r");
    if (c.holds) {
      run.next(HOLD);
      pause();
      run.type("x");
      EXPECT_EQ(run.end(), "") << "the key ends the run, unseen";
    } else {
      EXPECT_EQ(run.end().find(HOLD), std::string::npos);
    }
    EXPECT_EQ(run.ending(), c.ending);
    expectSettingsGivenBack(run);
  }
}

TEST(Ending, RawKeysOnlyWhileTheProgramRuns) {
  TerminalRun run;
  run.next(PRESS_ANY_KEY);
  const termios raw = run.settings();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u) << "echo and line buffering off";
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u) << "keys arrive unchanged";
  EXPECT_EQ(raw.c_oflag & OPOST, 0u) << "the screen gets the bytes as written";
  run.type("\x03");
  run.end();
  expectSettingsGivenBack(run);
}

// A terminal whose kind promises no cursor movement (an editor's shell buffer, a CI log), or
// of no named kind, gets the plain stream's report: the terminal keeps its own line mode and
// echo, each typed line is on the screen once, and no escape sequence is written.
TEST(DumbTerminal, PlainReportInTheTerminalsOwnLineMode) {
  const char* kinds[] = {"TERM=dumb", "TERM=", "TERM" /* unset */};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    TerminalRun run({"LC_ALL=C.UTF-8", kind});
    std::string screen = run.next("Для продолжения нажмите любую клавишу");
    EXPECT_EQ(screen.substr(0, 1), "\f") << "a new page, as a file gets";
    const termios during = run.settings();
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), static_cast<tcflag_t>(ECHO | ICANON | ISIG))
        << "the terminal's own line mode";
    run.type("\r");
    screen += run.next(PROMPT_L);
    run.type("0.01\r");
    const std::string echo = run.next(PROMPT_C);
    EXPECT_EQ(echo, "0.01\r\n" + PROMPT_C) << "the terminal's echo alone";
    screen += echo;
    for (const char* line : {"0.001\r", "10\r", "10\r", "100\r", "30\r"}) {
      run.type(line);
      pause(50);
    }
    screen += run.next("Первое действительное решение:P1=  -114.922");
    screen += run.next("Для продолжения нажмите inter");
    run.type("\r");
    screen += run.next("Для завершения работы нажмите inter");
    run.type("\r");
    screen += run.end();
    EXPECT_EQ(run.ending(), "exit 0");
    EXPECT_EQ(screen.find('\x1b'), std::string::npos) << "no escape sequence";
    expectSettingsGivenBack(run);
  }
}

// Stopped from outside (Ctrl-Z is a key in raw mode), the program lends the terminal back as
// it found it; continued, it takes raw mode again and shows the line being typed once more, so
// each key is echoed once, by the program, and edited by its rules.
TEST(StopAndContinue, TheTerminalIsLentBackAndTakenAgain) {
  const auto settle = [](const TerminalRun& run, bool raw) {
    for (int tries = 0; tries < 500 && ((run.settings().c_lflag & ECHO) == 0) != raw; ++tries)
      pause(10);
  };
  TerminalRun run({"LC_ALL=C.UTF-8"}, {}, {}, TerminalRun::Start::AsShellJob);
  toPromptL(run);
  run.type("0.0");
  run.next("0.0");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("stop " + std::to_string(round + 1));
    run.sendSignal(SIGTSTP);
    settle(run, false);
    expectSettingsGivenBack(run);
    run.sendSignal(SIGCONT);
    settle(run, true);
    EXPECT_EQ(run.settings().c_lflag & (ECHO | ICANON), 0u) << "raw again";
    EXPECT_EQ(run.next(PROMPT_L + "0.0"), "\r\x1b[K" + PROMPT_L + "0.0") << "the row shown again";
  }
  run.type("12\x7f");
  EXPECT_EQ(run.next("\b \b"), "12\b \b") << "one echo per key, and our own editing";
  run.type("\r");
  EXPECT_EQ(run.next(PROMPT_C), "\r\n" + PROMPT_C);
  run.type("0.001\r10\r10\r100\r30\r");
  run.next(PAUSE_LINE);
  run.type("\r");
  run.next(CLOSING_LINE);
  run.type("\r");
  run.end();
  EXPECT_EQ(run.ending(), "exit 0");
  expectSettingsGivenBack(run);
}

TEST(CommandLine, AtATerminal) {
  const struct {
    const char* argument;
    const char* shown;  // the start of what the terminal shows
    const char* ending;
  } cases[] = {
      {"--help", "toe-transient — переходный процесс", "exit 0"},
      {"--version", "toe-transient ", "exit 0"},
      {"--frobnicate", "toe-transient: неизвестный параметр «--frobnicate»", "exit 64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    TerminalRun run({"LC_ALL=C.UTF-8"}, {c.argument});
    const std::string screen = run.end();
    EXPECT_EQ(screen.rfind(c.shown, 0), 0u) << screen;
    EXPECT_EQ(screen.find(CLEAR), std::string::npos) << "no dialogue starts";
    EXPECT_EQ(run.ending(), c.ending);
    expectSettingsGivenBack(run);
  }
}

// With the report going into a file, the terminal still shows why a run stopped: the stop's
// line, or "^C", comes on standard error once the terminal is given back.
TEST(ReportIntoAFile, AStopStillReachesThePerson) {
  const std::string report = TOE_BUILD_DIR "/report.txt";
  const struct {
    const char* reason;
    const char* keys;
    const char* shown;
    const char* ending;
  } cases[] = {
      {"a comma for the decimal point", "x1,5\r", "Runtime error 106 at 0001:0001.\r\n",
       "exit 106"},
      {"the break key", "x\x03", "^C\r\n", "exit 255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    TerminalRun run({"LC_ALL=C.UTF-8"}, {}, report);
    // Nothing shows on the terminal to wait for: the keys go in once it is in raw mode.
    for (int tries = 0; tries < 500 && (run.settings().c_lflag & ECHO); ++tries) pause(10);
    run.type(c.keys);
    EXPECT_EQ(run.end(), c.shown) << "only the stop's line, on the terminal";
    EXPECT_EQ(run.ending(), c.ending);
    expectSettingsGivenBack(run);
    std::FILE* file = std::fopen(report.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string written;
    for (int byte; (byte = std::fgetc(file)) != EOF;) written += static_cast<char>(byte);
    std::fclose(file);
    const std::string shown = c.shown;
    EXPECT_EQ(written.substr(written.size() - shown.size()), shown)
        << "the report keeps its last line as well";
  }
}

// Text in a single-byte set, as a terminal in that character set shows and sends it.
std::string inCharset(const char* charset, const std::string& utf8) {
  iconv_t converter = iconv_open(charset, "UTF-8");
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  char* to = out.data();
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  iconv(converter, &in, &inLeft, &to, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

std::string cp866(const std::string& utf8) { return inCharset("CP866", utf8); }

// A locale in code page 866, made for these tests: the machine may have none.
bool makeCp866Locale() {
  const std::string directory = TOE_LOCALE_DIR;
  struct stat info;
  if (stat((directory + "/ru_RU.IBM866/LC_CTYPE").c_str(), &info) == 0) return true;
  mkdir(directory.c_str(), 0755);
  const std::string target = directory + "/ru_RU.IBM866";
  const char* argv[] = {"localedef", "-i", "ru_RU", "-f", "IBM866", target.c_str(), nullptr};
  pid_t child;
  if (posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  waitpid(child, &status, 0);
  return stat((target + "/LC_CTYPE").c_str(), &info) == 0;
}

TEST(CodePage866, EchoAndEditingInTheTerminalsCharacterSet) {
  if (!makeCp866Locale())
    GTEST_SKIP() << "no ru_RU.IBM866 locale: localedef needs the locales package";
  TerminalRun run({"LOCPATH=" TOE_LOCALE_DIR, "LC_ALL=ru_RU.IBM866"});
  run.next(cp866(PRESS_ANY_KEY));
  run.type(cp866("ж"));  // a letter is one key here too
  EXPECT_EQ(run.next(cp866(PROMPT_L)), CLEAR + cp866(PROMPT_L));
  run.type(cp866("1ж") + "\x7f" + cp866("Пр") + "\x1b");
  pause();
  run.type("5\r");
  EXPECT_EQ(run.next(cp866(PROMPT_C)),
            cp866("1ж") + "\b \b" + cp866("Пр") + "\b \b\b \b\b \b5\r\n" + cp866(PROMPT_C));
  run.type("\x03");
  EXPECT_EQ(run.end(), "^C\r\n");
  expectSettingsGivenBack(run);
}

// The set a locale's name gives is the terminal's, whether or not the locale is installed.
TEST(CodePage866, ASetNamedInTheLocalesNameNeedsNoInstalledLocale) {
  TerminalRun run({"LOCPATH=/nonexistent", "LC_ALL=ru_RU.KOI8-R"});
  run.next(inCharset("KOI8-R", PRESS_ANY_KEY));
  run.type("\x03");
  EXPECT_EQ(run.end(), "^C\r\n");
}

}  // namespace
}  // namespace toe::testing
