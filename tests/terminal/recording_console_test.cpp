// The record that a console keeps beside its screen must be what the plain stream writes for
// the same keys. The whole-run cases check that against the plain stream itself: the same
// keys through a terminal console with a record, and through the plain stream.
#include "console/recording_console.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/plain_stream_console.h"
#include "console/terminal/terminal_console.h"
#include "dialogue/dialogue_flow.h"
#include "tests/support/string_streams.h"

namespace toe {
namespace {

using testing::StringSink;
using testing::StringSource;

// A screen that types prepared lines, keeps a log of what it was asked, notes what the record
// held at each wait, and stands for a pressed break key when asked to write `refused`.
class ScreenLog final : public Console {
 public:
  ScreenLog(std::deque<std::string> lines, const std::string& record, std::string refused = {})
      : lines_(std::move(lines)), record_(record), refused_(std::move(refused)) {}

  void clearScreen() override { log += "[clear]"; }
  void waitForKey() override { recordAtWaits.push_back(record_); }
  std::optional<std::string> readLine() override {
    recordAtWaits.push_back(record_);
    if (lines_.empty()) return std::nullopt;
    std::string line = lines_.front();
    lines_.pop_front();
    log += "[line " + line + "]";
    return line;
  }
  void write(std::string_view text) override {
    if (!refused_.empty() && text == refused_) throw BreakKeyPressed{};
    log += text;
  }
  void flush() override {}

  std::string log;
  std::vector<std::string> recordAtWaits;

 private:
  std::deque<std::string> lines_;
  const std::string& record_;
  std::string refused_;
};

struct Recorded {
  std::unique_ptr<RecordingConsole> console;
  ScreenLog* screen;
};

Recorded recordOver(std::deque<std::string> lines, std::string& record, std::string refused = {},
                    bool brokenRecord = false) {
  auto screen = std::make_unique<ScreenLog>(std::move(lines), record, std::move(refused));
  ScreenLog* screenLog = screen.get();
  return {std::make_unique<RecordingConsole>(std::move(screen),
                                             std::make_unique<StringSink>(record, brokenRecord)),
          screenLog};
}

TEST(RecordingConsole, KeepsTheTextTheLinesAsStoredAndAFormFeedForEachClear) {
  std::string record;
  {
    auto [console, screen] = recordOver({"0.01", "  x "}, record);
    console->clearScreen();
    console->write("title\r\n");
    console->waitForKey();  // the title key: nothing of it is kept
    console->clearScreen();
    console->write("L  ");
    EXPECT_EQ(console->readLine(), "0.01");
    EXPECT_EQ(console->readLine(), "  x ");
    EXPECT_EQ(console->readLine(), std::nullopt);  // the end of input: no line, nothing kept
    console->write("end");
    EXPECT_EQ(screen->log, "[clear]title\r\n[clear]L  [line 0.01][line   x ]end");
  }
  EXPECT_EQ(record, "\ftitle\r\n\fL  0.01\r\n  x \r\nend");
}

TEST(RecordingConsole, HandsTheRecordOverBeforeEveryWaitAndAtEachFlush) {
  std::string record;
  auto [console, screen] = recordOver({"1"}, record);
  console->write("title");
  console->waitForKey();
  console->write("prompt  ");
  console->readLine();
  console->write("more");
  EXPECT_EQ(record, "titleprompt  ");  // the line read is kept, but not yet handed over
  console->flush();
  EXPECT_EQ(record, "titleprompt  1\r\nmore");
  EXPECT_EQ(screen->recordAtWaits, (std::vector<std::string>{"title", "titleprompt  "}));
}

TEST(RecordingConsole, KeepsNothingOfAWriteThatTheScreenRefused) {
  std::string record;
  {
    auto [console, screen] = recordOver({}, record, "refused");
    console->write("kept ");
    EXPECT_THROW(console->write("refused"), BreakKeyPressed);
    console->write("^C\r\n");
  }
  EXPECT_EQ(record, "kept ^C\r\n");
}

TEST(RecordingConsole, ARecordThatCannotBeWrittenLeavesTheScreenGoingOn) {
  std::string record;
  auto [console, screen] = recordOver({"5"}, record, {}, true);
  console->write("prompt  ");
  EXPECT_EQ(console->readLine(), "5");
  console->write("more");
  EXPECT_NO_THROW(console->flush());
  EXPECT_EQ(screen->log, "prompt  [line 5]more");
  EXPECT_EQ(record, "");
}

// A terminal whose keys are a string, typed all at once, and whose screen is thrown away.
class StringTerminal final : public Terminal {
 public:
  explicit StringTerminal(std::string keys) : keys_(std::move(keys)) {}
  ByteSource& keys() override { return keys_; }
  ByteSink& screen() override { return screen_; }
  int width() const override { return 80; }

 private:
  StringSource keys_;
  std::string shown_;
  StringSink screen_{shown_};
};

struct RecordedRun {
  std::string text;
  int status;
};

RecordedRun throughThePlainStream(const std::string& keys) {
  std::string text;
  PlainStreamConsole console(std::make_unique<StringSource>(keys),
                             std::make_unique<StringSink>(text), TextEncoding::utf8(), false);
  const int status = runDialogue(console).status;
  return {text, status};
}

// The keys as typed at a terminal, where the user ends the input with Ctrl-D.
RecordedRun recordedAtATerminal(const std::string& keys) {
  std::string record;
  int status = 0;
  {
    RecordingConsole console(
        std::make_unique<TerminalConsole>(std::make_unique<StringTerminal>(keys + "\x04"),
                                          TextEncoding::utf8()),
        std::make_unique<StringSink>(record));
    status = runDialogue(console).status;
  }
  return {record, status};
}

struct WholeRunCase {
  const char* reason;
  std::string keys;
};

void PrintTo(const WholeRunCase& wholeRun, std::ostream* out) { *out << wholeRun.reason; }

class RecordOfATerminalRun : public ::testing::TestWithParam<WholeRunCase> {};

TEST_P(RecordOfATerminalRun, IsWhatThePlainStreamWritesForTheSameKeys) {
  const RecordedRun plain = throughThePlainStream(GetParam().keys);
  const RecordedRun recorded = recordedAtATerminal(GetParam().keys);
  EXPECT_EQ(recorded.text, plain.text) << GetParam().reason;
  EXPECT_EQ(recorded.status, plain.status) << GetParam().reason;
}

const std::string REAL_ROOTS = "0.01\n0.001\n10\n10\n100\n30\n";
const std::string COMPLEX_ROOTS = "0.1\n0.0001\n10\n100\n100\n30\n";

INSTANTIATE_TEST_SUITE_P(
    Keys, RecordOfATerminalRun,
    ::testing::Values(
        WholeRunCase{"real roots, to the closing line", "\n" + REAL_ROOTS + "\n\n"},
        WholeRunCase{"complex roots: the run ends without the last Enter",
                     "\n" + COMPLEX_ROOTS + "\nnever read\n"},
        WholeRunCase{"text typed at the pauses is kept as typed",
                     "\n" + REAL_ROOTS + "go on\n  bye  \n"},
        WholeRunCase{"a line of more than 126 characters keeps the first 126",
                     "\n0.01" + std::string(130, ' ') + "x\n0.001\n10\n10\n100\n30\n\n\n"},
        WholeRunCase{"control characters inside a line are not kept",
                     "\n0.0\t1\n0.0\a01\n10\n10\n100\n30\n\n\n"},
        WholeRunCase{"CR LF ends a line once", "\r0.01\r\n0.001\r\n10\r\n10\r\n100\r\n30\r\n\r\n"},
        WholeRunCase{"a Cyrillic letter as the title key", "Ж" + REAL_ROOTS + "\n\n"},
        WholeRunCase{"a Cyrillic letter inside a number stops the run", "\n0.0Ж1\n"},
        WholeRunCase{"the input ends at a prompt", "\n0.01\n0.001\n"},
        WholeRunCase{"the input ends at the pause", "\n" + REAL_ROOTS},
        WholeRunCase{"empty lines before a number", "\n\n\n0.01\n0.001\n10\n10\n100\n30\n\n\n"},
        WholeRunCase{"two numbers on a line", "\n0.01 0.001\n0.001\n10\n10\n100\n30\n\n\n"},
        WholeRunCase{"a comma as the decimal sign", "\n1,5\n"},
        WholeRunCase{"a run-time stop in the report", "\n0.01\n0.001\n10\n0\n100\n30\n\n\n"}));

}  // namespace
}  // namespace toe
