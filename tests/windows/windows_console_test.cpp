// The Windows console layer on a real console: keys go in as the console's key events, and
// what the user would see is read back from the console's screen buffer. Needs a console of
// its own (under Wine: started on a pseudo-terminal, see in_console.sh).
#include "console/windows/windows_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/plain_stream_console.h"
#include "console/utf16_text.h"
#include "console/windows/break_key.h"
#include "console/windows/byte_io.h"
#include "tests/support/program_run.h"

namespace toe {
namespace {

using Events = std::vector<INPUT_RECORD>;

// The names CONIN$ and CONOUT$ reach the console itself even when the standard streams are
// redirected. Both accesses are asked for on either name, because queueKeys writes to the input
// and screenRow reads from the output.
HANDLE openConsole(const wchar_t* name) {
  // TRUE makes the handle inheritable, so that a child process can be given it as a standard
  // stream.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inheritable, OPEN_EXISTING, 0, nullptr);
}

// The test's own handles on the console, and descriptors for the console classes.
struct TestConsole {
  HANDLE input = openConsole(L"CONIN$");
  HANDLE output = openConsole(L"CONOUT$");
  // The members are initialised in declaration order, so the handles must stay above the
  // descriptors made from them. _open_osfhandle hands the handle over to the descriptor: closing
  // the descriptor would close the handle too.
  int inputFd = _open_osfhandle(reinterpret_cast<intptr_t>(input), _O_RDONLY);
  int outputFd = _open_osfhandle(reinterpret_cast<intptr_t>(output), 0);
};

// Opened on first use and then shared by all tests, so modes, waiting keys and screen contents
// carry over from one test to the next unless they are reset.
TestConsole& testConsole() {
  static TestConsole console;
  return console;
}

INPUT_RECORD keyEvent(bool down, WORD virtualKey, wchar_t character, DWORD state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

// A press is two records, down and then up. Counts of waiting events are therefore in records, not
// in keys.
Events press(WORD virtualKey, wchar_t character = 0, DWORD state = 0) {
  return {keyEvent(true, virtualKey, character, state),
          keyEvent(false, virtualKey, character, state)};
}

// Each character as the key that types it; the key code matters only for letters and digits.
Events typed(const std::wstring& text) {
  Events events;
  for (wchar_t c : text) {
    // A lower-case letter gets the key code of its capital: 'c' gives 99 - 97 + 65 = 67, which is
    // 'C'. Anything else, Cyrillic included, goes as VK_PACKET and is carried by the character
    // alone.
    const WORD key = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') ? c
                     : (c >= L'a' && c <= L'z')                           ? c - L'a' + L'A'
                                                                          : VK_PACKET;
    // A newline becomes the Enter key, whose character is CR, so key files with one answer per
    // line can be typed as they are.
    const Events one = c == L'\n' ? press(VK_RETURN, L'\r') : press(key, c);
    events.insert(events.end(), one.begin(), one.end());
  }
  return events;
}

Events operator+(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Events ENTER = press(VK_RETURN, L'\r');
const Events BACKSPACE = press(VK_BACK, L'\b');
const Events ESCAPE = press(VK_ESCAPE, 0x1B);
const Events CTRL_C = press('C', 0x03, LEFT_CTRL_PRESSED);

// The ASSERT macros need a void function, and a failure leaves only this helper: the calling test
// goes on.
void queueKeys(const Events& events) {
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputW(testConsole().input, events.data(),
                                 static_cast<DWORD>(events.size()), &written));
  ASSERT_EQ(written, events.size());
}

DWORD pendingEvents() {
  DWORD count = 0;
  GetNumberOfConsoleInputEvents(testConsole().input, &count);
  return count;
}

CONSOLE_SCREEN_BUFFER_INFO screenInfo() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(testConsole().output, &info);
  return info;
}

// One row of the screen as UTF-8, without its trailing blanks.
std::string screenRow(SHORT row) {
  // Rows and width are those of the whole screen buffer, not of the visible window.
  const SHORT width = screenInfo().dwSize.X;
  std::wstring cells(static_cast<std::size_t>(width), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(testConsole().output, cells.data(), static_cast<DWORD>(width),
                              COORD{0, row}, &read);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row comes back
  // empty. Blanks the program wrote at the end of a row are cut as well, so expected rows must not
  // end in one.
  cells.resize(cells.find_last_not_of(L' ') + 1);
  return utf8FromWide(cells);
}

// Column first, then row: {0, 1} is the start of the second row.
std::pair<int, int> cursor() {
  const COORD at = screenInfo().dwCursorPosition;
  return {at.X, at.Y};
}

// Every test starts on a blank screen with no keys waiting.
class OnTheConsole : public ::testing::Test {
 protected:
  // Runs after the console member is built, so the clear already works under the modes the console
  // has set. The flush drops records left by an earlier test, such as the release of its last key.
  void SetUp() override {
    FlushConsoleInputBuffer(testConsole().input);
    console.clearScreen();
  }
  WindowsConsole console{testConsole().inputFd, testConsole().outputFd};
};

using KeyWait = OnTheConsole;

TEST_F(KeyWait, TakesOnePressOfAnyKeyButModifiersAlone) {
  const struct {
    const char* reason;
    Events keys;
    DWORD left;  // events still waiting after the key wait
  } cases[] = {
      {"a cursor key is one press", press(VK_LEFT) + typed(L"x"), 3},
      {"a function key is one press", press(VK_F1) + typed(L"x"), 3},
      {"Shift alone is no press; the letter is",
       Events{keyEvent(true, VK_SHIFT, 0, SHIFT_PRESSED)} + press('A', L'A', SHIFT_PRESSED) +
           Events{keyEvent(false, VK_SHIFT, 0)},
       2},
      {"a key let go is no press", Events{keyEvent(false, VK_RETURN, L'\r')} + ENTER, 1},
  };
  for (const auto& c : cases) {
    // Without this flush, the records left by one case would be counted in the next.
    FlushConsoleInputBuffer(testConsole().input);
    queueKeys(c.keys);
    console.waitForKey();
    // The wait should stop right after the record that ends it. For Left and x, four records are
    // queued and one is taken, leaving 3. For Shift and A, Shift down and A down are taken,
    // leaving A up and Shift up. For the stray release, it and Enter down are taken, leaving Enter
    // up.
    EXPECT_EQ(pendingEvents(), c.left) << c.reason;
  }
  EXPECT_EQ(screenRow(0), "") << "the key is not echoed";
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

using LineInput = OnTheConsole;

TEST_F(LineInput, EditsAndStoresByTheLineRules) {
  const struct {
    const char* reason;
    Events keys;
    std::string line;
  } cases[] = {
      {"Backspace deletes the last character", typed(L"12") + BACKSPACE + typed(L"3"), "13"},
      {"Esc clears the line", typed(L"abc") + ESCAPE + typed(L"5"), "5"},
      {"Backspace on an empty line leaves the prompt", BACKSPACE + BACKSPACE + typed(L"7"), "7"},
      {"cursor and function keys type nothing", press(VK_LEFT) + press(VK_F1) + typed(L"8"), "8"},
      {"a control character is not stored", press(VK_TAB, L'\t') + typed(L"1"), "1"},
      {"Cyrillic letters arrive as UTF-8", typed(L"жЁ"), "жЁ"},
  };
  for (const auto& c : cases) {
    console.clearScreen();
    console.write("> ");
    queueKeys(c.keys + ENTER);
    EXPECT_EQ(console.readLine(), c.line) << c.reason;
    // The screen must agree with the stored line, so a deleted character has to vanish from view
    // too: 1, 2, Backspace, 3 leaves "> 13". Backspace on an empty line must not eat into the ">
    // ".
    EXPECT_EQ(screenRow(0), "> " + c.line) << c.reason;
    EXPECT_EQ(cursor(), std::make_pair(0, 1)) << c.reason << ": Enter is echoed as CR LF";
  }
}

TEST_F(LineInput, StoresAtMost126Characters) {
  // The last four of the 130 characters are dropped, yet Enter must still end the full line.
  queueKeys(typed(std::wstring(130, L'x')) + ENTER);
  EXPECT_EQ(console.readLine(), std::string(126, 'x'));
  const int width = screenInfo().dwSize.X;
  // Two rows hold the echo only on a console 63 to 126 columns wide: a narrower one needs a third
  // row, and a wider one does not fill row 0. At 80 columns the rows hold 80 and 46 characters.
  EXPECT_EQ(screenRow(0) + screenRow(1), std::string(126, 'x')) << "only stored keys are echoed";
  EXPECT_EQ(screenRow(0).size(), static_cast<std::size_t>(width)) << "the echo wraps";
}

TEST_F(LineInput, BackspaceAtTheStartOfAWrappedRowErasesOnTheRowAbove) {
  const int width = screenInfo().dwSize.X;
  // The prompt leaves one free column, so a lands in the last column of row 0 and b in the first
  // column of row 1. The second Backspace then has to climb back to row 0, where c takes the place
  // of a.
  const std::string prompt(static_cast<std::size_t>(width - 1), '-');
  console.write(prompt);
  queueKeys(typed(L"ab") + BACKSPACE + BACKSPACE + typed(L"c") + ENTER);
  EXPECT_EQ(console.readLine(), "c");
  EXPECT_EQ(screenRow(0), prompt + "c");
  EXPECT_EQ(screenRow(1), "") << "the b on the wrapped row is erased";
}

TEST_F(LineInput, CtrlZOnAnEmptyLineEndsTheInput) {
  // No Enter is queued: Ctrl-Z must end the input by itself. The same console is then read again,
  // so the end of input must not stick.
  queueKeys(press('Z', 0x1A, LEFT_CTRL_PRESSED));
  EXPECT_EQ(console.readLine(), std::nullopt);
  queueKeys(typed(L"1") + press('Z', 0x1A, LEFT_CTRL_PRESSED) + typed(L"2") + ENTER);
  EXPECT_EQ(console.readLine(), "12") << "within a line, Ctrl-Z is ignored";
}

using BreakKey = OnTheConsole;

TEST_F(BreakKey, CtrlCAmongTheKeysEndsAKeyWaitAndALine) {
  // WindowsConsole switches processed input off, so this Ctrl-C stays a key record and raises no
  // control event. The console must remain usable after the first throw, since the line is read
  // from the same object.
  queueKeys(CTRL_C);
  EXPECT_THROW(console.waitForKey(), BreakKeyPressed);
  queueKeys(typed(L"12") + CTRL_C);
  EXPECT_THROW(console.readLine(), BreakKeyPressed);
}

// The control event comes on a thread of the system's, while the program waits.
void sendCtrlCEventSoon() {
  std::thread([] {
    // The delay gives the calling test time to enter its wait. The thread is detached and captures
    // nothing, so it does not depend on the test's locals.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Group 0 sends the event to all processes that share this console, which is one reason the
    // tests need a console of their own.
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  }).detach();
}

TEST_F(BreakKey, TheControlEventEndsAKeyWait) {
  // Must come before the event is sent: without a handler, the default action for Ctrl-C ends the
  // test process.
  installBreakKeyHandler();
  sendCtrlCEventSoon();
  EXPECT_THROW(console.waitForKey(), BreakKeyPressed);
}

TEST_F(BreakKey, TheControlEventEndsAReadOfAnEmptyPipe) {
  installBreakKeyHandler();
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  // The descriptor takes over readEnd, so only writeEnd is closed by handle below.
  PlainStreamConsole stream(std::make_unique<HandleSource>(
                                _open_osfhandle(reinterpret_cast<intptr_t>(readEnd), _O_RDONLY)),
                            std::make_unique<HandleSink>(testConsole().outputFd),
                            TextEncoding::utf8(), true);
  sendCtrlCEventSoon();
  EXPECT_THROW(stream.readLine(), BreakKeyPressed);
  // The write end stays open until the read is over. Closed earlier, it would give the read an end
  // of input instead of a wait for the break key to interrupt.
  CloseHandle(writeEnd);
}

// A plain TEST, because the OnTheConsole fixture would already hold a WindowsConsole and the modes
// read as "before" would be the changed ones.
TEST(ConsoleModes, AreChangedForTheRunAndGivenBack) {
  DWORD inputBefore = 0, outputBefore = 0, input = 0, output = 0;
  GetConsoleMode(testConsole().input, &inputBefore);
  GetConsoleMode(testConsole().output, &outputBefore);
  // A console that does not wrap: the run switches wrapping on, and must switch it off again.
  const DWORD outputNoWrap = outputBefore & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT);
  SetConsoleMode(testConsole().output, outputNoWrap);
  {
    // The inner block ends this console's life, and its destructor is what must give the modes
    // back.
    WindowsConsole console(testConsole().inputFd, testConsole().outputFd);
    GetConsoleMode(testConsole().input, &input);
    GetConsoleMode(testConsole().output, &output);
    EXPECT_EQ(input & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT), 0u);
    EXPECT_EQ(output & (ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT),
              static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT));
  }
  GetConsoleMode(testConsole().input, &input);
  GetConsoleMode(testConsole().output, &output);
  // Done only after both modes are read; otherwise the check would see the test's own restore
  // instead of the console's.
  SetConsoleMode(testConsole().output, outputBefore);
  EXPECT_EQ(input, inputBefore);
  EXPECT_EQ(output, outputNoWrap);
}

using ScreenOutput = OnTheConsole;

TEST_F(ScreenOutput, CyrillicShowsWhateverTheCodePage) {
  const UINT saved = GetConsoleOutputCP();
  // 866 and 1251 place the Cyrillic letters at different byte values and 437 has none, so text
  // sent through the output code page could not come out right under all four.
  for (UINT codePage : {866u, 1251u, 437u, 65001u}) {
    SetConsoleOutputCP(codePage);
    console.clearScreen();
    console.write("Решение ёЁ\r\n");
    // Elsewhere a readLine or clearScreen follows the write before the screen is read; here
    // nothing does, so the text is pushed out explicitly.
    console.flush();
    EXPECT_EQ(screenRow(0), "Решение ёЁ") << "code page " << codePage;
  }
  SetConsoleOutputCP(saved);
}

TEST_F(ScreenOutput, ClearBlanksTheScreenAndHomesTheCursor) {
  // Leaves the cursor on the third row, past the text, so that homing it is a visible change. No
  // flush comes before the clear: the text must not turn up after it either.
  console.write("first\r\nsecond\r\nthird");
  console.clearScreen();
  for (SHORT row = 0; row < 3; ++row) EXPECT_EQ(screenRow(row), "") << "row " << row;
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

// The whole program on this console, its keys typed ahead as key events.
struct ProgramRun {
  DWORD status = 0;
  std::vector<std::string> rows;  // the screen after the run, up to the last written row
  bool modesGivenBack = false;
};

// The keys come as the console's key events, or, given `keysFile`, from that file.
ProgramRun runProgram(const Events& keys, const std::string& keysFile = "") {
  ProgramRun run;
  FlushConsoleInputBuffer(testConsole().input);
  // The temporary console is destroyed at the end of this statement, so its modes are given back
  // before the ones below are recorded.
  WindowsConsole(testConsole().inputFd, testConsole().outputFd).clearScreen();
  // The keys are queued before the program starts, so the console must already treat Ctrl-C
  // as the program will, as a key: with processed input it would become a signal right away.
  DWORD inputBefore = 0, outputBefore = 0;
  GetConsoleMode(testConsole().input, &inputBefore);
  SetConsoleMode(testConsole().input, inputBefore & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  const DWORD inputAtStart = inputBefore & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT);
  GetConsoleMode(testConsole().output, &outputBefore);
  if (!keys.empty()) queueKeys(keys);

  testing::ProgramCall call;
  call.program = TOE_PROGRAM;
  call.input = keysFile.empty() ? testing::Stream::descriptorOf(testConsole().inputFd)
                                : testing::Stream::file(keysFile);
  call.output = testing::Stream::descriptorOf(testConsole().outputFd);
  call.error = testing::Stream::descriptorOf(testConsole().outputFd);
  // No more keys come during the run, so a program that waits for one too many is stopped here
  // instead of hanging the tests.
  call.timeLimit = std::chrono::seconds(20);
  const testing::ProgramResult result = testing::runProgram(call);
  // These failures do not return, so the input mode is still restored at the end.
  if (!result.started) ADD_FAILURE() << "cannot start the program, error " << GetLastError();
  if (result.timedOut) ADD_FAILURE() << "the program did not end";
  run.status = static_cast<DWORD>(result.status);

  // The cursor's own row is included: output that ends with a line break gives a last empty row,
  // as lastPage does.
  for (SHORT row = 0; row <= static_cast<SHORT>(cursor().second); ++row) {
    run.rows.push_back(screenRow(row));
  }
  DWORD input = 0, output = 0;
  GetConsoleMode(testConsole().input, &input);
  GetConsoleMode(testConsole().output, &output);
  // The input is compared with the mode the program found, processed input already off, not with
  // the mode from before this function.
  run.modesGivenBack = input == inputAtStart && output == outputBefore;
  SetConsoleMode(testConsole().input, inputBefore);
  return run;
}

std::string readFile(const std::string& path) {
  // Binary mode keeps CR and form feed bytes as they are, which lastPage relies on. A file that
  // cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The transcript's last page (after its last clear), as the screen's rows.
std::vector<std::string> lastPage(const std::string& screen) {
  std::vector<std::string> rows;
  // With no form feed, rfind gives npos, and npos + 1 is 0, so the whole transcript counts as the
  // last page.
  std::stringstream page(screen.substr(screen.rfind('\f') + 1));
  for (std::string row; std::getline(page, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    rows.push_back(row);
  }
  // getline yields no empty row after a final line break, but the screen has one. "a\r\nb\r\n"
  // must give "a", "b" and "", while "a\r\nb" gives just "a" and "b".
  if (screen.empty() || screen.back() == '\n') rows.push_back("");  // the cursor's row
  return rows;
}

TEST(ProgramOnTheConsole, ShowsTheTranscriptsReport) {
  for (const char* name : {"real_roots_example", "complex_roots_example"}) {
    const std::string base = std::string(TOE_TRANSCRIPTS) + "/" + name;
    // The key file is UTF-8 text, turned into one key press per UTF-16 unit, and all of it is
    // queued before the program starts.
    const ProgramRun run = runProgram(typed(wideFromUtf8(readFile(base + ".keys"))));
    EXPECT_EQ(run.status, static_cast<DWORD>(std::stoi(readFile(base + ".status")))) << name;
    EXPECT_EQ(run.rows, lastPage(readFile(base + ".screen"))) << name;
    EXPECT_TRUE(run.modesGivenBack) << name;
  }
}

TEST(ProgramOnTheConsole, KeysFromAFileShowTheSameReport) {
  // The plain stream on a console screen: the screen is cleared, not given a clear's bytes.
  const std::string base = std::string(TOE_TRANSCRIPTS) + "/complex_roots_example";
  // No key events are queued: the program reads the file's bytes as its standard input, while its
  // output still goes to the console.
  const ProgramRun run = runProgram({}, base + ".keys");
  EXPECT_EQ(run.status, 0u);
  EXPECT_EQ(run.rows, lastPage(readFile(base + ".screen")));
  EXPECT_TRUE(run.modesGivenBack);
}

TEST(ProgramOnTheConsole, CtrlCAtAPromptEndsTheRun) {
  // The first Enter leaves no trace in the expected rows, 0.01 answers the prompt for L, and
  // Ctrl-C arrives at the prompt for C. It must show as ^C followed by a line break, hence the
  // last empty row.
  const ProgramRun run = runProgram(typed(L"\n0.01\n") + CTRL_C);
  EXPECT_EQ(run.status, 255u);
  const std::vector<std::string> rows = {"Введите значение индуктивности L, Гн  0.01",
                                         "Введите значение ёмкости C, Ф  ^C", ""};
  EXPECT_EQ(run.rows, rows);
  EXPECT_TRUE(run.modesGivenBack);
}

}  // namespace
}  // namespace toe
