// The check against solutions worked out by hand, by a student of its own (its own formulas in
// long double, not the program's numbers), on circuits of both kinds of roots: every honest way
// of writing a right solution comes out right, and each kind of mistake comes out wrong, where
// it was made.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "grading/answer_key.h"
#include "grading/solution_check.h"
#include "tests/support/independent_student.h"

namespace toe {
namespace {

using testing::CircuitValues;
using testing::Handwriting;
using testing::IndependentStudent;
using testing::Real;
using testing::StudentValue;

struct TestCircuit {
  const char* why;
  std::array<const char*, 6> keys;  // L, C, R1, R2, A, B as typed
};

const TestCircuit REAL_ROOTS[] = {
    {"the book's example", {"0.01", "0.001", "10", "10", "100", "30"}},
    {"slow and fast roots far apart", {"0.023", "4.8e-5", "590", "25", "100", "-45"}},
    {"a small R2 beside a large inductor", {"0.258", "2.7e-5", "69", "3.6", "220", "15"}},
    {"a source phase beyond 90 degrees", {"0.003", "4.1e-5", "470", "80", "220", "120"}},
    {"a large capacitor", {"0.001", "0.00044", "63", "220", "127", "120"}},
    {"nearly equal roots", {"0.059", "3.9e-6", "5", "7.6", "50", "-60"}},
};
const TestCircuit COMPLEX_ROOTS[] = {
    {"the book's example", {"0.1", "0.0001", "10", "100", "100", "30"}},
    {"the angle I2pr the report writes as -113.75", {"0.3", "0.001", "5", "50", "220", "-120"}},
    {"weak damping", {"0.5", "1e-5", "20", "500", "100", "45"}},
    {"a small inductor", {"0.05", "5e-5", "2", "100", "50", "-30"}},
    {"a large R2", {"1", "1e-6", "100", "2000", "311", "60"}},
    {"a negative source phase", {"0.3", "1e-4", "15", "80", "220", "-75"}},
};

CircuitValues valuesOf(const TestCircuit& circuit) {
  const auto value = [&](std::size_t k) { return std::strtold(circuit.keys[k], nullptr); };
  return {value(0), value(1), value(2), value(3), value(4), value(5)};
}

Variant variantOf(const TestCircuit& circuit) {
  Variant variant{1, circuit.why, {}};
  for (std::size_t k = 0; k < 6; ++k) variant.keys[k] = circuit.keys[k];
  return variant;
}

CheckSettings tolerance(const char* percent) { return *checkSettings(percent); }

SolutionCheck checked(const TestCircuit& circuit, const std::string& answers,
                      const CheckSettings& settings = tolerance("1")) {
  const VariantRun run = runVariant(variantOf(circuit));
  EXPECT_EQ(run.status, 0) << circuit.why;
  return checkSolution(readAnswerFile(answers), run.printed, run.inputs, "", settings);
}

// The verdicts that are not "верно" or "верно по вашим данным", as the section shows them.
std::string wrongLines(const SolutionCheck& check) {
  std::string lines;
  const std::string text = checkSectionText(check);
  for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
    end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    if (line.find("ошибка") != std::string::npos ||
        line.find("не прочитана") != std::string::npos) {
      lines += line + "\n";
    }
  }
  return lines;
}

struct Style {
  const char* how;
  Handwriting hand;
};

Handwriting carriedAt(int significant, int angleDecimals) {
  Handwriting hand;
  hand.significant = significant;
  hand.angleDecimals = angleDecimals;
  return hand;
}

std::vector<Style> honestStyles() {
  std::vector<Style> styles = {
      {"carried at 3 significant digits, angles to 0.1 degree", carriedAt(3, 1)},
      {"carried at 4 significant digits, angles to 0.01 degree", carriedAt(4, 2)},
  };
  Handwriting calculator = carriedAt(10, 8);
  calculator.carried = false;
  styles.push_back({"calculator digits", calculator});
  styles.push_back({"angles in whole degrees", carriedAt(4, 0)});
  Handwriting flipped = carriedAt(4, 2);
  flipped.negativeAmplitudes = true;
  flipped.halfTurnAngles = false;
  styles.push_back({"(-A, fi + 180) for (A, fi), angles past 180", flipped});
  Handwriting rectangular = carriedAt(4, 2);
  rectangular.rectangularPhasors = true;
  styles.push_back({"phasors as real and imaginary parts", rectangular});
  Handwriting typographic = carriedAt(3, 1);
  typographic.minus = "\u2212";
  styles.push_back({"a typographic minus", typographic});
  return styles;
}

TEST(HandwrittenSolutions, EveryHonestWayOfWritingARightSolutionIsRight) {
  for (const auto& circuits :
       {std::span<const TestCircuit>(REAL_ROOTS), std::span<const TestCircuit>(COMPLEX_ROOTS)}) {
    for (const TestCircuit& circuit : circuits) {
      for (const Style& style : honestStyles()) {
        SCOPED_TRACE(std::string(circuit.why) + ", " + style.how);
        const IndependentStudent student(style.hand);
        const std::string answers = student.answerFile(student.solve(valuesOf(circuit)));
        const SolutionCheck check = checked(circuit, answers);
        EXPECT_TRUE(everythingRight(check)) << wrongLines(check) << answers;
        EXPECT_GT(check.verdicts.size(), 25u);
        EXPECT_EQ(countsOf(check).wrong, 0);
      }
    }
  }
}

// A right solution with one value changed: the ways a value goes wrong.
struct Mistake {
  const char* what;
  const TestCircuit& circuit;
  const char* value;
  std::function<void(StudentValue&)> change;
  const char* said;  // a part of the value's line
};

TEST(HandwrittenSolutions, EachMistakeIsAnErrorOfTheValueItWasMadeIn) {
  const TestCircuit& real = REAL_ROOTS[0];
  const TestCircuit& complex = COMPLEX_ROOTS[0];
  const auto times = [](Real factor, std::size_t k = 0) {
    return [=](StudentValue& v) { v.numbers[k] *= factor; };
  };
  const auto plus = [](Real degrees, std::size_t k) {
    return [=](StudentValue& v) { v.numbers[k] += degrees; };
  };
  const auto inRadians = [](std::size_t k) {
    return [=](StudentValue& v) { v.numbers[k] = IndependentStudent::radians(v.numbers[k]); };
  };
  const std::vector<Mistake> mistakes = {
      {"a sign", real, "A1L", times(-1), "неверный знак"},
      {"a sign of a small value beside large ones", real, "A2C", times(-1), "неверный знак"},
      {"an angle in radians", complex, "fiC", inRadians(0), "в радианах"},
      {"degrees taken for radians", complex, "fiL",
       [](StudentValue& v) { v.numbers[0] = IndependentStudent::degrees(v.numbers[0]); },
       "градусы приняты за радианы"},
      {"a phase off by 180 degrees", real, "I2pr", plus(180, 1), "фаза отличается на 180°"},
      {"a time function's phase in radians", real, "i3(t)", inRadians(3), "в радианах"},
      {"a forced term's sign", complex, "Uc(t)", times(-1, 2), "неверный знак"},
      {"3 % off, well conditioned: Zab", real, "Zab", times(1.03L), "на 3.0 %"},
      {"3 % off, well conditioned: I1pr", complex, "I1pr", times(1.03L), "на 3.0 %"},
      {"an angle 3 degrees off", real, "I3pr", plus(3, 1), "модуль верен, угол неверен"},
      {"a time function's phase 3 degrees off", complex, "I1(t)", plus(3, 3), "№4 на 3.0°"},
      {"fi 3 degrees off", complex, "fiL", plus(3, 0), "на 3.0°"},
      {"the discriminant 22 % off", real, "D", times(1.22L), "на 22 %"},
  };
  Handwriting calculator = carriedAt(10, 8);
  calculator.carried = false;
  const IndependentStudent student(calculator);
  for (const Mistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.what);
    std::vector<StudentValue> values = student.solve(valuesOf(mistake.circuit));
    bool changed = false;
    for (StudentValue& value : values) {
      if (value.name == mistake.value) {
        mistake.change(value);
        changed = true;
      }
    }
    ASSERT_TRUE(changed) << mistake.value;
    const SolutionCheck check = checked(mistake.circuit, student.answerFile(values));
    EXPECT_EQ(checkStatus(check, 0), 1);
    EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check);
    const ValueVerdict* wrong = firstWrong(check);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->value->name, mistake.value);
    std::string slips;
    for (const std::string& slip : wrong->slips) slips += slip + "; ";
    EXPECT_NE(slips.find(mistake.said), std::string::npos) << slips;
  }
}

TEST(HandwrittenSolutions, OneEarlyMistakeCarriedThroughIsOneError) {
  for (const TestCircuit& circuit :
       {REAL_ROOTS[0], COMPLEX_ROOTS[0], REAL_ROOTS[3], COMPLEX_ROOTS[2]}) {
    SCOPED_TRACE(circuit.why);
    Handwriting hand = carriedAt(4, 2);
    hand.seriesZab = true;
    const IndependentStudent student(hand);
    const SolutionCheck check =
        checked(circuit, student.answerFile(student.solve(valuesOf(circuit))));
    const CheckCounts counts = countsOf(check);
    EXPECT_EQ(counts.wrong, 1) << wrongLines(check);
    ASSERT_NE(firstWrong(check), nullptr);
    EXPECT_EQ(firstWrong(check)->value->name, "Zab");
    // Everything from Zab on is the student's own data carried through.
    EXPECT_GT(counts.rightByOwnData, 15);
    const std::string text = checkSectionText(check);
    EXPECT_NE(text.find("Первая ошибка по ходу решения: Zab"), std::string::npos);
    EXPECT_NE(text.find("ошибок 1."), std::string::npos) << text;
    EXPECT_NE(text.find("ошибкой считается только место, где она появилась"), std::string::npos);
  }
}

TEST(HandwrittenSolutions, RootsNamedTheOtherWayRoundAreRightOnlyThroughout) {
  const TestCircuit& circuit = REAL_ROOTS[1];
  Handwriting calculator = carriedAt(10, 8);
  calculator.carried = false;
  const IndependentStudent student(calculator);
  const std::vector<StudentValue> right = student.solve(valuesOf(circuit));
  // The student's own P1 is the report's P2: every constant and coefficient follows it.
  const auto swapped = [&](bool constantsToo) {
    std::vector<StudentValue> values = right;
    const auto find = [&](const char* name) -> StudentValue& {
      for (StudentValue& v : values) {
        if (v.name == name) return v;
      }
      ADD_FAILURE() << name;
      return values.front();
    };
    std::swap(find("P1").numbers, find("P2").numbers);
    if (constantsToo) {
      std::swap(find("A1L").numbers, find("A2L").numbers);
      std::swap(find("A1C").numbers, find("A2C").numbers);
      for (const char* line : {"i3(t)", "ul(t)", "Uc(t)", "i1(t)", "I2(t)"}) {
        std::swap(find(line).numbers[0], find(line).numbers[1]);
      }
    }
    return student.answerFile(values);
  };
  const SolutionCheck throughout = checked(circuit, swapped(true));
  EXPECT_TRUE(everythingRight(throughout)) << wrongLines(throughout);
  EXPECT_TRUE(throughout.rootsNamedTheOtherWay);
  EXPECT_NE(checkSectionText(throughout).find("названы наоборот"), std::string::npos);

  const SolutionCheck rootsAlone = checked(circuit, swapped(false));
  EXPECT_FALSE(rootsAlone.rootsNamedTheOtherWay);
  ASSERT_NE(firstWrong(rootsAlone), nullptr);
  EXPECT_EQ(firstWrong(rootsAlone)->value->name, "P1");
  EXPECT_NE(firstWrong(rootsAlone)->slips.front().find("P1 и P2 переставлены"), std::string::npos);
}

TEST(HandwrittenSolutions, TheToleranceDecidesWhatIsRightAgainstTheExactSolution) {
  const IndependentStudent threeDigits(carriedAt(3, 1));
  Handwriting calculator = carriedAt(10, 8);
  calculator.carried = false;
  const IndependentStudent tenDigits(calculator);
  for (const TestCircuit& circuit : {REAL_ROOTS[0], COMPLEX_ROOTS[0]}) {
    SCOPED_TRACE(circuit.why);
    const CircuitValues values = valuesOf(circuit);
    // Three digits carried on drift from the exact values by more than 0.1 %: at that
    // tolerance fewer values are right outright, the rest right only by the student's own
    // numbers, each step of which was done right.
    const std::string rounded = threeDigits.answerFile(threeDigits.solve(values));
    const SolutionCheck strict = checked(circuit, rounded, tolerance("0.1"));
    const SolutionCheck usual = checked(circuit, rounded);
    EXPECT_TRUE(everythingRight(strict)) << wrongLines(strict);
    EXPECT_LT(countsOf(strict).right, countsOf(usual).right);
    EXPECT_GT(countsOf(strict).rightByOwnData, countsOf(usual).rightByOwnData);
    // Ten digits are right outright, even with no tolerance but their own digits.
    for (const char* percent : {"0.1", "0"}) {
      const SolutionCheck exact =
          checked(circuit, tenDigits.answerFile(tenDigits.solve(values)), tolerance(percent));
      EXPECT_EQ(countsOf(exact).right, static_cast<int>(exact.verdicts.size())) << percent;
    }
    // A 3 % slip of a well-conditioned value passes only where 5 % is allowed.
    std::vector<StudentValue> slipped = tenDigits.solve(values);
    for (StudentValue& value : slipped) {
      if (value.name == "I1pr") value.numbers[0] *= 1.03L;
    }
    const std::string answers = tenDigits.answerFile(slipped);
    EXPECT_FALSE(everythingRight(checked(circuit, answers)));
    EXPECT_FALSE(everythingRight(checked(circuit, answers, tolerance("0.1"))));
    EXPECT_TRUE(everythingRight(checked(circuit, answers, tolerance("5"))));
  }
}

}  // namespace
}  // namespace toe
