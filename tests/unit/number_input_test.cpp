/*
 * Feeds scripted console lines to NumberInput and checks which characters each readReal and
 * skipLine call takes. The input draws its lines from a FakeConsole, whose linesLeft tells how
 * many are still unfetched. The unread rest of a line carries over to the next call, so the order
 * of calls decides every expected value. Failures come out as stop codes, caught by running the
 * call inside a lambda.
 */
#include "report/number_input.h"

#include <gtest/gtest.h>

#include "tests/support/extended_values.h"
#include "tests/support/fake_console.h"
#include "tests/support/stop_code.h"

namespace toe {
namespace {

using testing::ext;
using testing::FakeConsole;
using testing::stopCodeOf;

TEST(ReadReal, SkipsSpacesAndEmptyLinesThenReadsOneToken) {
  FakeConsole console({"", "   ", "  -1.5e2 rest of line"});
  NumberInput input(console);
  EXPECT_EQ(input.readReal(), ext(-150.0L));
  EXPECT_EQ(console.linesLeft(), 0);
}

TEST(ReadReal, LeavesTheRestOfTheLineForSkipLine) {
  FakeConsole console({"5 7", "9"});
  NumberInput input(console);
  EXPECT_EQ(input.readReal(), ext(5.0L));
  EXPECT_EQ(input.readReal(), ext(7.0L)) << "the rest of the line is still there";
  input.skipLine();
  EXPECT_EQ(console.linesLeft(), 1) << "skipLine discards the current line, reads no new one";
  EXPECT_EQ(input.readReal(), ext(9.0L));
}

TEST(SkipLine, WithNoLinePendingWaitsForAWholeNewLine) {
  FakeConsole console({"1", "typed at the pause", "2"});
  NumberInput input(console);
  // The used-up first line still counts as pending, so the first skipLine only drops it and the
  // second takes the typed line.
  input.readReal();
  input.skipLine();
  input.skipLine();  // the pause
  EXPECT_EQ(input.readReal(), ext(2.0L));
  input.skipLine();
  input.skipLine();  // at end of input the pause just goes on
}

TEST(ReadReal, ATokenIsAtMost64Characters) {
  // 64 digits form the token; the 65th character stays in the line.
  FakeConsole console({std::string(64, '1') + "x"});
  NumberInput input(console);
  EXPECT_EQ(input.readReal(), ext(1.11111111111111111111e63L));
  // This read begins at the leftover x, which shows that the first read did not swallow the 65th
  // character.
  EXPECT_EQ(stopCodeOf([&] { input.readReal(); }), StopCode::InvalidNumber);
}

TEST(ReadReal, StopsOnABadTokenOrTheEndOfInput) {
  const char* bad[] = {"1,5", "12abc", "-", "1e5000", "ёмкость"};
  for (const char* token : bad) {
    // A fresh console for each token keeps the rest of a rejected line out of the next case.
    FakeConsole console({token});
    NumberInput input(console);
    EXPECT_EQ(stopCodeOf([&] { input.readReal(); }), StopCode::InvalidNumber) << token;
  }
  FakeConsole empty({"", "  "});
  NumberInput input(empty);
  EXPECT_EQ(stopCodeOf([&] { input.readReal(); }), StopCode::InvalidNumber);
}

}  // namespace
}  // namespace toe
