/*
 * Checks that a fault in extended arithmetic throws a RunStop at the very operation, and that the
 * stop's message gives its code and place. The place comes from a StepCounter: a CountingSteps
 * guard makes it the current one, enterUnit names the unit and starts its count, and each
 * operation then adds a step. Guards nest, and with none alive operations count nowhere and the
 * place reads as zeros.
 */
#include "numbers/extended.h"

#include <gtest/gtest.h>

#include <functional>

#include "numbers/real48.h"
#include "numbers/run_stop.h"
#include "solution/program_unit.h"
#include "tests/support/extended_values.h"
#include "tests/support/stop_code.h"

namespace toe {
namespace {

using testing::ext;
using testing::stopCodeOf;

const Ext MAX = testing::EXTENDED_MAX;

// An empty code means that the action must finish without a stop.
struct FaultCase {
  const char* reason;
  std::function<void()> action;
  std::optional<StopCode> code;
};

TEST(CheckedArithmetic, EachFaultStopsWithItsCode) {
  const FaultCase cases[] = {
      {"a nonzero number divided by zero", [] { Ext(1) / Ext(0); }, StopCode::DivisionByZero},
      {"a negative number divided by negative zero", [] { Ext(-1) / ext(-0.0L); },
       StopCode::DivisionByZero},
      {"zero divided by zero is invalid, which wins", [] { Ext(0) / Ext(0); },
       StopCode::InvalidOperation},
      {"square root of a negative number", [] { sqrt(Ext(-1)); }, StopCode::InvalidOperation},
      {"a product beyond the extended range", [] { MAX* Ext(2); }, StopCode::Overflow},
      {"a sum beyond the extended range", [] { MAX + MAX; }, StopCode::Overflow},
      {"a quotient beyond the extended range", [] { MAX / ext(0.5L); }, StopCode::Overflow},
      {"underflow is no fault", [] { ext(1e-4000L) * ext(1e-4000L); }, std::nullopt},
      {"the square root of negative zero is no fault", [] { sqrt(ext(-0.0L)); }, std::nullopt},
      {"a store beyond the Real48 range",
       [] {
         Real48 r;
         // 1e39 is well within the extended range, but the largest Real48 is about 1.7e38, so it
         // is the assignment that stops.
         r = ext(1e39L);
       },
       StopCode::Overflow},
  };
  for (const auto& c : cases) EXPECT_EQ(stopCodeOf(c.action), c.code) << c.reason;
}

TEST(CheckedArithmetic, TheStopComesAtTheFaultingOperation) {
  int reached = 0;
  auto action = [&] {
    Ext x = Ext(1) / Ext(0);
    ++reached;
    (void)x;
  };
  EXPECT_EQ(stopCodeOf(action), StopCode::DivisionByZero);
  EXPECT_EQ(reached, 0);
}

TEST(StopMessage, NamesTheCodeAndThePlaceOfTheFault) {
  StepCounter steps;
  const CountingSteps counting(steps);
  steps.enterUnit(static_cast<std::uint16_t>(Unit::InductorReal));
  // Its result is unused; it is step 1, which makes the division below step 2, as the faulting
  // operation counts itself.
  Ext(1) + Ext(2);
  try {
    Ext(1) / Ext(0);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stopMessage(stop), "Runtime error 200 at 0004:0002.");
  }
  steps.enterUnit(static_cast<std::uint16_t>(Unit::CurrentI2Complex));
  // Entering the unit restarted the count, so these 59 products and the square root make 60,
  // printed as hexadecimal 003C. The code before it is decimal.
  for (int i = 0; i < 0x3B; ++i) Ext(1) * Ext(1);
  try {
    sqrt(Ext(-2));
  } catch (const RunStop& stop) {
    EXPECT_EQ(stopMessage(stop), "Runtime error 207 at 0009:003C.");
  }
}

// Outside a run nothing names a place: the values a check computes after its run are no part
// of a report.
TEST(StopMessage, OutsideARunNamesNoPlace) {
  try {
    Ext(1) / Ext(0);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stopMessage(stop), "Runtime error 200 at 0000:0000.");
  }
}

// A run within a run (a key's variant while another counter lives) counts on its own counter,
// and the outer one goes on where it was once the inner one ends.
TEST(StopMessage, EachRunCountsOnItsOwnCounter) {
  StepCounter outer, inner;
  {
    const CountingSteps countingOuter(outer);
    outer.enterUnit(2);
    Ext(1) + Ext(1);
    {
      const CountingSteps countingInner(inner);
      inner.enterUnit(5);
      Ext(1) * Ext(1);
      Ext(1) * Ext(1);
      Ext(1) * Ext(1);
    }
    // Counts on the outer counter again, as its step 2; the three products went to the inner one.
    Ext(1) - Ext(1);
  }
  Ext(1) + Ext(1);  // no run: counted nowhere
  EXPECT_EQ(outer.address().unit, 2);
  EXPECT_EQ(outer.address().step, 2);
  EXPECT_EQ(inner.address().unit, 5);
  EXPECT_EQ(inner.address().step, 3);
}

}  // namespace
}  // namespace toe
