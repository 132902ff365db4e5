// Thousands of generated inputs through the built program in pipe mode. Whatever arrives,
// every run must end in one of the defined ways within a time bound: a normal end after the
// last line of a path, or a run-time stop whose message matches its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Outcome {
  bool finished = false;  // false: killed at the time bound
  int status = -1;
  std::string screen;
};

// Runs the program with `keys` on standard input and collects standard output.
Outcome run(const std::string& keys) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(TOE_PROGRAM, TOE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  Outcome outcome;
  std::size_t sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool outputOpen = true;
  while (outputOpen && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    const nfds_t count = in[1] >= 0 ? 2 : 1;
    if (poll(fds, count, 100) < 0) continue;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) {
        outputOpen = false;
      } else {
        outcome.screen.append(buffer, static_cast<std::size_t>(got));
      }
    }
    if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put =
          sent < keys.size() ? write(in[1], keys.data() + sent, keys.size() - sent) : 0;
      if (put > 0) sent += static_cast<std::size_t>(put);
      if (put < 0 || sent == keys.size()) {  // all typed (or the program stopped reading)
        close(in[1]);
        in[1] = -1;
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  int status = 0;
  if (outputOpen) kill(child, SIGKILL);
  waitpid(child, &status, 0);
  outcome.finished = !outputOpen && WIFEXITED(status);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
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

std::string visible(const std::string& text) {
  std::string out;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 32 && c < 127) {
      out += byte;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    }
  }
  return out;
}

TEST(Robustness, EveryRunEndsInADefinedWay) {
  const std::regex stopEnding("Runtime error (\\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$");
  const std::string closingLine = "Для завершения работы нажмите inter\r\n";
  const std::regex complexEnding(
      "\r\nI2\\(t\\)=[^\r\n]*\\*e\\(-bt\\)\\*sin\\(wt\\+[^\r\n]*\\)\r\n$");
  std::mt19937_64 random(7);
  for (int i = 0; i < 3000; ++i) {
    const std::string keys = generateKeys(random);
    const Outcome outcome = run(keys);
    SCOPED_TRACE("keys: " + visible(keys));
    ASSERT_TRUE(outcome.finished) << "no end within the time bound";
    std::smatch stop;
    if (std::regex_search(outcome.screen, stop, stopEnding)) {
      ASSERT_EQ(std::stoi(stop[1]), outcome.status) << visible(outcome.screen);
      ASSERT_TRUE(outcome.status == 106 || outcome.status == 200 || outcome.status == 205 ||
                  outcome.status == 207);
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << visible(outcome.screen);
    const std::size_t closing = outcome.screen.rfind(closingLine);
    const bool realEnd =
        closing != std::string::npos &&
        outcome.screen.find("\r\n", closing + closingLine.size()) >= outcome.screen.size() - 2;
    ASSERT_TRUE(realEnd || std::regex_search(outcome.screen, complexEnding)) << visible(
        outcome.screen.substr(outcome.screen.size() > 300 ? outcome.screen.size() - 300 : 0));
  }
}

}  // namespace

namespace {

struct Exit {
  int status = -1;
  long maxResidentKilobytes = 0;
  std::chrono::milliseconds duration{};
};

// Runs the program on the given descriptors (-1 leaves that one closed).
Exit runOn(int input, int output) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (input >= 0)
      dup2(input, STDIN_FILENO);
    else
      close(STDIN_FILENO);
    if (output >= 0)
      dup2(output, STDOUT_FILENO);
    else
      close(STDOUT_FILENO);
    alarm(20);  // a run that never ends fails the test instead of holding it
    execl(TOE_PROGRAM, TOE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Exit result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.maxResidentKilobytes = usage.ru_maxrss;
  result.duration = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  return result;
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
  const Exit exit = runOn(keys, -1);
  close(keys);
  EXPECT_EQ(exit.status, 74);
}

TEST(EnvironmentFaults, BrokenPipeEndsAtOnceWithAFailure) {
  signal(SIGPIPE, SIG_IGN);  // so that only the child meets the broken pipe
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);  // nobody will ever read
  const int keys = keysFile(EXAMPLE_KEYS);
  const Exit exit = runOn(keys, out[1]);
  close(keys);
  close(out[1]);
  EXPECT_EQ(exit.status, 74);
  EXPECT_LT(exit.duration, std::chrono::seconds(5));
}

TEST(EnvironmentFaults, AReadErrorIsTheEndOfInput) {
  const int directory = open("/", O_RDONLY | O_DIRECTORY);  // read() fails with EISDIR
  const int screen = open("/dev/null", O_WRONLY);
  const Exit exit = runOn(directory, screen);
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
  const Exit exit = runOn(file, screen);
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
  const Exit baseline = runOn(shortFile, shortScreen);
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
    const Outcome outcome = run(c.keys);
    EXPECT_EQ(outcome.status, 106) << c.reason;
    EXPECT_TRUE(outcome.screen.ends_with(c.shown)) << c.reason << ": " << visible(outcome.screen);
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
    const Exit exit = runOn(keys, screen);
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
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    execl(TOE_PROGRAM, TOE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  ASSERT_EQ(write(in[1], "\n", 1), 1);
  const std::string prompt = "Введите значение индуктивности L, Гн  ";
  std::string screen;
  char buffer[4096];
  while (screen.find(prompt) == std::string::npos) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    ASSERT_GT(got, 0) << "the prompt never came";
    screen.append(buffer, static_cast<std::size_t>(got));
  }
  kill(child, SIGINT);
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
    screen.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(in[1]);
  close(out[0]);
  EXPECT_TRUE(screen.size() >= 4 && screen.compare(screen.size() - 4, 4, "^C\r\n") == 0)
      << screen.substr(screen.size() > 60 ? screen.size() - 60 : 0);
  EXPECT_EQ(screen.find("Runtime error"), std::string::npos);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

}  // namespace
