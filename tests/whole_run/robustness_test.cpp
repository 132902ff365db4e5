// Thousands of generated inputs through the built program in pipe mode. Whatever arrives,
// every run must end in one of the defined ways within a time bound: a normal end after the
// last line of a path, or a run-time stop whose message matches its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/visible_bytes.h"

namespace {

// Runs the program with `keys` on standard input (a pipe) and collects standard output.
toe::testing::ProgramResult run(const std::string& keys) {
  toe::testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.typed = keys;
  call.timeLimit = std::chrono::seconds(10);
  return toe::testing::runProgram(call);
}

// Pieces that typed input is made of: numbers of both paths, near-misses and junk.
const std::vector<std::string> TOKENS = {
    "0.01",    "0.001", "10",     "100",       "30",    "0.1",
    "0.0001",  "1",     "3",      "0",         "-5",    "1e-40",
    "1e39",    "1e38",  "1.7e38", "-1e38",     "1e-38", "+.5",
    ".",       "-.",    "1E$A",   "1,5",       "12abc", "-",
    "1e5000",  "e5",    "1.2.3",  "999999",    "1e-20", "2.5E+02",
    "ёмкость", "\t",    "\x01",   "\xff\xfe",  "\r",    std::string(1, '\0'),
    "390",     "-720",  "1e4932", "0.5e-4951",
};

std::string generateKeys(std::mt19937_64& random) {
  std::string keys;
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  if (pick(10) != 0) keys += pick(2) ? "\n" : "я";  // the title screen's key
  const std::size_t lines = pick(12);
  for (std::size_t line = 0; line < lines; ++line) {
    switch (pick(8)) {
      case 0:  // random bytes
        for (std::size_t i = pick(40); i > 0; --i) keys += static_cast<char>(random());
        break;
      case 1:  // a long line
        keys += std::string(100 + pick(300), pick(2) ? ' ' : '7');
        break;
      default:
        for (std::size_t i = 1 + pick(3); i > 0; --i) {
          keys += TOKENS[pick(TOKENS.size())];
          if (i > 1) keys += ' ';
        }
    }
    keys += pick(4) ? "\n" : "\r\n";
  }
  if (pick(3) == 0 && !keys.empty()) keys.resize(pick(keys.size()));  // input ends early
  return keys;
}

// Keys and screens made readable; random bytes are no text.
std::string visible(const std::string& text) {
  return toe::testing::visibleBytes(text, toe::testing::HighBytes::AsCodes);
}

TEST(Robustness, EveryRunEndsInADefinedWay) {
  const std::regex stopEnding("Runtime error (\\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$");
  const std::string closingLine = "Для завершения работы нажмите inter\r\n";
  const std::regex complexEnding(
      "\r\nI2\\(t\\)=[^\r\n]*\\*e\\(-bt\\)\\*sin\\(wt\\+[^\r\n]*\\)\r\n$");
  std::mt19937_64 random(7);
  for (int i = 0; i < 3000; ++i) {
    const std::string keys = generateKeys(random);
    const toe::testing::ProgramResult outcome = run(keys);
    SCOPED_TRACE("keys: " + visible(keys));
    ASSERT_TRUE(outcome.exited && !outcome.timedOut) << "no end within the time bound";
    std::smatch stop;
    if (std::regex_search(outcome.output, stop, stopEnding)) {
      ASSERT_EQ(std::stoi(stop[1]), outcome.status) << visible(outcome.output);
      ASSERT_TRUE(outcome.status == 106 || outcome.status == 200 || outcome.status == 205 ||
                  outcome.status == 207);
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << visible(outcome.output);
    const std::size_t closing = outcome.output.rfind(closingLine);
    const bool realEnd =
        closing != std::string::npos &&
        outcome.output.find("\r\n", closing + closingLine.size()) >= outcome.output.size() - 2;
    ASSERT_TRUE(realEnd || std::regex_search(outcome.output, complexEnding)) << visible(
        outcome.output.substr(outcome.output.size() > 300 ? outcome.output.size() - 300 : 0));
  }
}

}  // namespace

namespace {

// Runs the program on the given descriptors (-1: that one closed); its error stream is the
// test's.
toe::testing::ProgramResult runOn(int input, int output) {
  toe::testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.input =
      input >= 0 ? toe::testing::Stream::descriptorOf(input) : toe::testing::Stream::closed();
  call.output =
      output >= 0 ? toe::testing::Stream::descriptorOf(output) : toe::testing::Stream::closed();
  call.error = toe::testing::Stream::inherited();
  call.timeLimit = std::chrono::seconds(20);  // a run that never ends fails the test
  return toe::testing::runProgram(call);
}

int keysFile(const std::string& keys) {
  FILE* file = std::tmpfile();
  std::fwrite(keys.data(), 1, keys.size(), file);
  std::fflush(file);
  const int fd = dup(fileno(file));
  std::fclose(file);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

const std::string EXAMPLE_KEYS = "\n0.01\n0.001\n10\n10\n100\n30\n\n\n";

TEST(EnvironmentFaults, ClosedOutputEndsAtOnceWithAFailure) {
  const int keys = keysFile(EXAMPLE_KEYS);
  const toe::testing::ProgramResult exit = runOn(keys, -1);
  close(keys);
  EXPECT_EQ(exit.status, 74);
}

TEST(EnvironmentFaults, BrokenPipeEndsAtOnceWithAFailure) {
  signal(SIGPIPE, SIG_IGN);  // so that only the child meets the broken pipe
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);  // nobody will ever read
  const int keys = keysFile(EXAMPLE_KEYS);
  const toe::testing::ProgramResult exit = runOn(keys, out[1]);
  close(keys);
  close(out[1]);
  EXPECT_EQ(exit.status, 74);
  EXPECT_LT(exit.duration, std::chrono::seconds(5));
}

TEST(EnvironmentFaults, AReadErrorIsTheEndOfInput) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY);  // read() fails with EISDIR
  const int screen = open("/dev/null", O_WRONLY);
  const toe::testing::ProgramResult exit = runOn(directory, screen);
  close(directory);
  close(screen);
  EXPECT_EQ(exit.status, 106) << "no number can come: the invalid-number stop";
}

TEST(EnvironmentFaults, AHugeLineWithoutALineEndKeepsMemoryBounded) {
  // Written in pieces, so that the test's own memory stays small: a child's peak counts the
  // memory of its parent at the fork.
  FILE* keys = std::tmpfile();
  std::fputc('\n', keys);
  const std::string megabyte(1 << 20, '0');
  for (int i = 0; i < 16; ++i) std::fwrite(megabyte.data(), 1, megabyte.size(), keys);
  std::fflush(keys);
  const int file = dup(fileno(keys));
  std::fclose(keys);
  lseek(file, 0, SEEK_SET);
  const int screen = open("/dev/null", O_WRONLY);
  const toe::testing::ProgramResult exit = runOn(file, screen);
  close(file);
  close(screen);
  EXPECT_EQ(exit.status, 106) << "16 MB of zeros: 126 are kept, L = 0, then no more input";
  // Against the same run with a short line: the program's own size, which a sanitizer's build
  // makes several megabytes larger, is no part of what the line costs.
  FILE* shortKeys = std::tmpfile();
  std::fputs("\n0", shortKeys);
  std::fflush(shortKeys);
  const int shortFile = dup(fileno(shortKeys));
  std::fclose(shortKeys);
  lseek(shortFile, 0, SEEK_SET);
  const int shortScreen = open("/dev/null", O_WRONLY);
  const toe::testing::ProgramResult baseline = runOn(shortFile, shortScreen);
  close(shortFile);
  close(shortScreen);
  EXPECT_EQ(baseline.status, 106);
  EXPECT_LT(exit.maxResidentKilobytes, baseline.maxResidentKilobytes + 8 * 1024)
      << "the line was kept whole";
}

TEST(NulBytes, AreCharactersOfAStreamsLine) {
  const struct {
    const char* reason;
    std::string keys, shown;  // `shown`: the end of the screen
  } cases[] = {
      {"a NUL inside a number ends the number",
       std::string("\n0.0\0"
                   "1\n",
                   7),
       std::string("0.0\0"
                   "1\r\nRuntime error 106 at 0001:0001.\r\n",
                   40)},
      {"a line of NULs is no number", std::string("\n\0\0\0\n0.01\n", 10),
       std::string("  \0\0\0\r\nRuntime error 106 at 0001:0001.\r\n", 40)},
  };
  for (const auto& c : cases) {
    const toe::testing::ProgramResult outcome = run(c.keys);
    EXPECT_EQ(outcome.status, 106) << c.reason;
    EXPECT_TRUE(outcome.output.ends_with(c.shown)) << c.reason << ": " << visible(outcome.output);
  }
}

// An input that never ends and never ends a line: each of its lines fills up and is no number.
TEST(EnvironmentFaults, AnEndlessInputWithoutLineEndsStillEnds) {
  signal(SIGPIPE, SIG_IGN);  // so that the writer below meets the end of the run as EPIPE
  const struct {
    const char* reason;
    char byte;  // sent for ever after the title screen's key, or read from /dev/zero if NUL
  } cases[] = {
      {"/dev/zero: NUL bytes are characters of the line", '\0'},
      {"letters through a pipe that stays open", 'x'},
  };
  for (const auto& c : cases) {
    int keys = -1;
    pid_t writer = -1;
    if (c.byte == '\0') {
      keys = open("/dev/zero", O_RDONLY);
    } else {
      int in[2];
      ASSERT_EQ(pipe(in), 0);
      writer = fork();
      if (writer == 0) {
        close(in[0]);
        std::string endless(4096, c.byte);
        endless[0] = '\n';
        while (write(in[1], endless.data(), endless.size()) > 0) endless[0] = c.byte;
        _exit(0);
      }
      close(in[1]);
      keys = in[0];
    }
    const int screen = open("/dev/null", O_WRONLY);
    const toe::testing::ProgramResult exit = runOn(keys, screen);
    close(keys);
    close(screen);
    if (writer > 0) waitpid(writer, nullptr, 0);
    EXPECT_EQ(exit.status, 106) << c.reason;
    EXPECT_LT(exit.duration, std::chrono::seconds(1)) << c.reason;
  }
}

}  // namespace

namespace {

// Ctrl-C from a script (SIGINT) while the program waits for a number on a pipe.
TEST(BreakKey, SigintAtAPromptEndsWithCaretCAndStatus255) {
  toe::testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.typed = "\n";
  call.inputStaysOpen = true;  // the program waits at the prompt, as for a person typing
  call.error = toe::testing::Stream::inherited();
  toe::testing::RunningProgram program(call);
  ASSERT_TRUE(program.awaitOutput("Введите значение индуктивности L, Гн  "))
      << "the prompt never came";
  program.signal(SIGINT);
  const toe::testing::ProgramResult run = program.finish();
  const std::string& screen = run.output;
  EXPECT_TRUE(screen.size() >= 4 && screen.compare(screen.size() - 4, 4, "^C\r\n") == 0)
      << screen.substr(screen.size() > 60 ? screen.size() - 60 : 0);
  EXPECT_EQ(screen.find("Runtime error"), std::string::npos);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 255);
}

}  // namespace
