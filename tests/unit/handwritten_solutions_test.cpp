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
#include "grading/check_text.h"
#include "grading/solution_check.h"
#include "tests/support/check_lines.h"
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
    {"a negative source phase past 90 degrees", {"0.05", "0.001", "20", "20", "141", "-120"}},
    {"roots a difference of near terms", {"0.01", "0.0001", "100", "100", "100", "30"}},
};
const TestCircuit COMPLEX_ROOTS[] = {
    {"the book's example", {"0.1", "0.0001", "10", "100", "100", "30"}},
    {"the angle I2pr the report writes as -113.75", {"0.3", "0.001", "5", "50", "220", "-120"}},
    {"weak damping", {"0.5", "1e-5", "20", "500", "100", "45"}},
    {"a small inductor", {"0.05", "5e-5", "2", "100", "50", "-30"}},
    {"a large R2", {"1", "1e-6", "100", "2000", "311", "60"}},
    {"a negative source phase", {"0.3", "1e-4", "15", "80", "220", "-75"}},
    {"a small R1", {"0.02", "0.0005", "5", "20", "50", "-45"}},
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
  for (const std::string& line : testing::joinedCheckLines(checkSectionText(check))) {
    if (line.find("ошибка") != std::string::npos ||
        line.find("не прочитана") != std::string::npos ||
        line.find("Не проверены") != std::string::npos) {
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
  Handwriting exponential = carriedAt(3, 1);
  exponential.polar = Handwriting::Polar::Exponential;
  exponential.minus = "\u2212";
  styles.push_back({"phasors in the exponential form, in each of its spellings", exponential});
  Handwriting angleSign = carriedAt(4, 2);
  angleSign.polar = Handwriting::Polar::AngleSign;
  styles.push_back({"phasors with an angle sign", angleSign});
  Handwriting imaginaryFirst = carriedAt(3, 1);
  imaginaryFirst.rectangularPhasors = true;
  imaginaryFirst.imaginaryFirst = true;
  styles.push_back({"rectangular numbers with the imaginary part first", imaginaryFirst});
  Handwriting rates = carriedAt(3, 1);
  rates.line = Handwriting::Line::Rates;
  styles.push_back({"time functions term by term with their exponents' rates", rates});
  Handwriting names = carriedAt(4, 2);
  names.line = Handwriting::Line::RootNames;
  names.cosines = true;
  names.termsReordered = true;
  styles.push_back({"the roots' names, cosines, the terms in another order", names});
  Handwriting labels = carriedAt(3, 1);
  labels.reportLabels = true;
  labels.conjugateFirst = true;
  styles.push_back({"the report's labels, the conjugate roots in the other order", labels});
  Handwriting routes = carriedAt(3, 1);
  routes.secondFromFirst = true;
  routes.byNodeRule = true;
  routes.byVoltage = true;
  routes.forcedByElementLaws = true;
  styles.push_back(
      {"A2 from A1, I2pr by the node rule, i2(t) as ul(t)/R2, the forced terms by "
       "the element laws",
       routes});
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
        // No earlier error is there for a value to be right only by the student's data.
        EXPECT_EQ(countsOf(check).rightByOwnData, 0) << checkSectionText(check);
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

// A measure of laxness: a solution carried at three digits, one value then written 3 % off
// (not carried on). Where the value is well conditioned the slip is an error,
// the only one, and nothing is right merely by the student's data, since their data is right.
TEST(HandwrittenSolutions, AThreePerCentSlipOfAWellConditionedValueIsAnError) {
  const struct {
    const TestCircuit& circuit;
    std::vector<const char*> values;
  } cases[] = {
      {REAL_ROOTS[0], {"Zab", "I1pr", "Ucpr", "Ulpr", "I3pr"}},
      {REAL_ROOTS[6], {"Ulpr", "I3pr", "i1pr(0)", "Ucpr", "Zvx"}},
      // I2pr is also I1pr - I3pr, two near phasors whose difference loses two digits.
      {REAL_ROOTS[7], {"I2pr", "Ulpr", "I1pr"}},
      {COMPLEX_ROOTS[0], {"Ulpr", "i1pr(0)", "Afree", "Bfree", "I1pr"}},
      {COMPLEX_ROOTS[6], {"Ucpr", "Ulpr", "I1pr"}},
  };
  const IndependentStudent student(carriedAt(3, 1));
  for (const auto& c : cases) {
    for (const char* name : c.values) {
      SCOPED_TRACE(std::string(c.circuit.why) + ", " + name);
      std::vector<StudentValue> values = student.solve(valuesOf(c.circuit));
      for (StudentValue& value : values) {
        if (value.name == name) value.numbers[0] *= 1.03L;
      }
      const SolutionCheck check = checked(c.circuit, student.answerFile(values));
      EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check);
      EXPECT_EQ(countsOf(check).rightByOwnData, 0) << checkSectionText(check);
      ASSERT_NE(firstWrong(check), nullptr);
      EXPECT_EQ(firstWrong(check)->value->name, name);
    }
  }
}

// A slip made in one value and carried on by the routes students take (A2 from A1, I2pr by the
// node rule, i2(t) as ul(t)/R2, i1(0) as i2(0), the forced terms from the phasors found
// before): one error, where it was made, and the values worked out from it right by the
// student's own data.
TEST(HandwrittenSolutions, ASlipCarriedOnByAnyRouteIsOneError) {
  const auto slipIn = [](const char* value, Real factor, void (*route)(Handwriting&)) {
    Handwriting hand = carriedAt(4, 2);
    hand.slipIn = value;
    hand.slipFactor = factor;
    if (route != nullptr) route(hand);
    return hand;
  };
  const struct {
    const char* what;
    const TestCircuit& circuit;
    Handwriting hand;
  } cases[] = {
      {"A1L, and A2L from it by their sum", REAL_ROOTS[0],
       slipIn("A1L", 1.1L, [](Handwriting& h) { h.secondFromFirst = true; })},
      {"A1C, and A2C from it by their sum", REAL_ROOTS[6],
       slipIn("A1C", 1.1L, [](Handwriting& h) { h.secondFromFirst = true; })},
      {"I3pr, and I2pr from it by the node rule", REAL_ROOTS[0],
       slipIn("I3pr", 1.05L, [](Handwriting& h) { h.byNodeRule = true; })},
      {"I3pr on the complex path, and I2pr from it", COMPLEX_ROOTS[0],
       slipIn("I3pr", 1.05L, [](Handwriting& h) { h.byNodeRule = true; })},
      {"ul(t), and i2(t) from it as ul(t)/R2", REAL_ROOTS[0],
       slipIn("ul(t)", 1.2L, [](Handwriting& h) { h.byVoltage = true; })},
      {"i2(0), and i1(0) as the same current", REAL_ROOTS[3], slipIn("i2(0)", 2, nullptr)},
      {"Ulpr, and ul(t)'s forced term from it", REAL_ROOTS[0], slipIn("Ulpr", 1.05L, nullptr)},
      {"I1pr, and I1(t)'s forced term from it", COMPLEX_ROOTS[0], slipIn("I1pr", 1.05L, nullptr)},
      {"Afree from the derivative's equation, and the lines from it", COMPLEX_ROOTS[2],
       slipIn("Afree", 1.1L, [](Handwriting& h) { h.secondFromFirst = true; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IndependentStudent student(c.hand);
    const SolutionCheck check =
        checked(c.circuit, student.answerFile(student.solve(valuesOf(c.circuit))));
    EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check);
    EXPECT_GT(countsOf(check).rightByOwnData, 0);
    ASSERT_NE(firstWrong(check), nullptr);
    EXPECT_EQ(firstWrong(check)->value->name, c.hand.slipIn);
  }
}

// The answer file with the line of `name` changed by `change`.
std::string withLineChanged(const std::string& answers, const std::string& name,
                            const std::function<void(std::string&)>& change) {
  std::string changed;
  std::size_t start = 0;
  while (start < answers.size()) {
    const std::size_t end = answers.find('\n', start);
    std::string line = answers.substr(start, end - start);
    if (line.starts_with(name + " = ")) change(line);
    changed += line + "\n";
    start = end + 1;
  }
  return changed;
}

// An arithmetic slip in a step whose sources the student wrote, each right: the value lies
// within the exact value's room (a difference of large terms has much), but not within what
// the student's own digits give, so it is the one error; the values after it, worked out
// from the right numbers the student had, stay right.
TEST(HandwrittenSolutions, ASlipInAStepFromTheStudentsOwnRightNumbersIsAnError) {
  const struct {
    const char* what;
    const TestCircuit& circuit;
    const char* value;
    Real shift;  // added to the student's number, in the value's own units
    // The values after it stay right: a slip of A2L not carried on leaves ul(t) without the
    // A2L it was worked out from, and ul(t) is a difference of near terms.
    bool alone = true;
  } cases[] = {
      {"ulsv(0) = ul(0) - ulpr(0), 25 - 26.6 written as -1.2", REAL_ROOTS[0], "ulsv(0)", 0.4L},
      {"A2L = -i3pr(0) - A1L, 1.31 written as 1.44", REAL_ROOTS[0], "A2L", 0.13L, false},
      {"i1sv(0) = i1(0) - i1pr(0) off by a tenth of it", REAL_ROOTS[0], "i1sv(0)", 0.23L},
  };
  const IndependentStudent student(carriedAt(3, 1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<StudentValue> values = student.solve(valuesOf(c.circuit));
    for (StudentValue& value : values) {
      if (value.name == c.value) value.numbers[0] += c.shift;
    }
    const SolutionCheck check = checked(c.circuit, student.answerFile(values));
    if (c.alone) {
      EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check);
    }
    ASSERT_NE(firstWrong(check), nullptr);
    EXPECT_EQ(firstWrong(check)->value->name, std::string(c.value) == "ulsv(0)"   ? "ulсв(0)"
                                              : std::string(c.value) == "i1sv(0)" ? "i1св(0)"
                                                                                  : c.value);
    std::string slips;
    for (const std::string& slip : firstWrong(check)->slips) slips += slip + "; ";
    EXPECT_NE(slips.find("не следует из ваших верных"), std::string::npos) << slips;
  }
}

// A line worked out exactly from a line judged right, by a route students take, is right
// too, whatever the exact value's tolerance of the later line would say: ul(t) whose second
// coefficient is a difference of near terms, and I2(t) as ul(t)/R2 from it.
TEST(HandwrittenSolutions, AStepDoneExactlyFromRightValuesIsNeverAnError) {
  const TestCircuit circuit{"slow roots, R2 of 20", {"0.1", "0.0005", "220", "20", "50", "-120"}};
  const std::string answers =
      "XL = 31.4\nXC = 6.37\nD = 4.33\nP1 = -9.13\nP2 = -183\nZab = 16.9*ej32.5\n"
      "Zvx = 234*ej0.7\nI1pr = 0.22*ej-121\nUcpr = 1.4*ej149\nUlpr = 3.72*ej-88.2\n"
      "I2pr = 0.186*ej-88.2\nI3pr = 0.118*ej-178\ni2(0) = -0.18\nul(0) = -3.6\n"
      "i1(0) = -0.18\ni3pr(0) = -0.00371\nulpr(0) = -3.72\nulsv(0) = 0.12\n"
      "A1L = 0.0108\nA2L = -0.00709\nucpr(0) = 0.715\ni1pr(0) = -0.189\ni1sv(0) = 0.009\n"
      "A1C = -0.649\nA2C = -0.066\n"
      "i3(t) = 0.0108*e^(P1t) - 0.00709*e^(P2t) + 0.118*sin(wt-178)\n"
      "ul(t) = -0.00986*e^(P1t) + 0.13*e^(P2t) + 3.72*sin(wt-88.2)\n"
      "Uc(t) = -0.649*e^(P1t) - 0.066*e^(P2t) + 1.4*sin(wt+149)\n"
      "i1(t) = 0.00296*e^(P1t) + 0.00604*e^(P2t) + 0.22*sin(wt-121)\n"
      "I2(t) = -0.000493*e^(P1t) + 0.00649*e^(P2t) + 0.186*sin(wt-88.2)\n";
  const SolutionCheck check = checked(circuit, answers);
  const auto verdictOf = [&](std::string_view name) {
    for (const ValueVerdict& v : check.verdicts) {
      if (v.value->name == name) return v.verdict;
    }
    ADD_FAILURE() << name << " not judged";
    return Verdict::Wrong;
  };
  ASSERT_EQ(verdictOf("ul(t)"), Verdict::Right) << wrongLines(check);
  EXPECT_EQ(verdictOf("I2(t)"), Verdict::Right) << wrongLines(check);
}

// What a time function's terms say besides their numbers: the exponents' rates, the
// frequencies, sine or cosine. Each slip of them is the line's error, and named.
TEST(HandwrittenSolutions, EachSlipOfATimeFunctionsTermsIsNamed) {
  const auto replaced = [](std::string from, std::string to) {
    return [=](std::string& line) {
      const std::size_t at = line.find(from);
      ASSERT_NE(at, std::string::npos) << line << " has no " << from;
      line.replace(at, from.size(), to);
    };
  };
  const auto everyReplaced = [](std::string from, std::string to) {
    return [=](std::string& line) {
      ASSERT_NE(line.find(from), std::string::npos) << line << " has no " << from;
      for (std::size_t at = line.find(from); at != std::string::npos;
           at = line.find(from, at + to.size())) {
        line.replace(at, from.size(), to);
      }
    };
  };
  const auto ratesSwapped = [](std::string& line) {
    // "A1*e^(r1t) + A2*e^(r2t)": the coefficients kept, the rates exchanged.
    const std::size_t first = line.find("e^("), second = line.find("e^(", first + 1);
    const std::size_t firstEnd = line.find(')', first), secondEnd = line.find(')', second);
    const std::string a = line.substr(first, firstEnd - first),
                      b = line.substr(second, secondEnd - second);
    line.replace(second, b.size(), a);
    line.replace(first, a.size(), b);
  };
  const struct {
    const char* what;
    const TestCircuit& circuit;
    const char* line;
    std::function<void(std::string&)> change;
    const char* said;
  } cases[] = {
      {"the exponents exchanged within the line", REAL_ROOTS[0], "ul(t)", ratesSwapped,
       "переставлены"},
      {"a growing exponential", REAL_ROOTS[0], "i1(t)", replaced("e^(-", "e^("),
       "экспонента растёт"},
      {"both exponentials growing, each with its own root's size", REAL_ROOTS[0], "i3(t)",
       everyReplaced("exp(-", "exp("), "экспонента растёт"},
      {"a rate that is no root", REAL_ROOTS[0], "i3(t)", replaced("exp(-114.9*t)", "exp(-120*t)"),
       "не равен P1"},
      {"a cosine with the sine's phase", REAL_ROOTS[0], "Uc(t)", replaced("sin(314t", "cos(314t"),
       "cos вместо sin"},
      {"the frequency in hertz", REAL_ROOTS[0], "I2(t)", replaced("sin(314t", "sin(50t"), "герцы"},
      {"the free frequency taken for w", COMPLEX_ROOTS[0], "i3(t)",
       replaced("sin(287.5t", "sin(314t"), "не равна wсв"},
      {"a damped sinusoid's growing exponential", COMPLEX_ROOTS[0], "Uc(t)",
       replaced("e^(-90.91t)", "e^(90.91t)"), "экспонента растёт"},
  };
  Handwriting hand = carriedAt(4, 2);
  hand.line = Handwriting::Line::Rates;
  const IndependentStudent student(hand);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string answers =
        withLineChanged(student.answerFile(student.solve(valuesOf(c.circuit))), c.line, c.change);
    const SolutionCheck check = checked(c.circuit, answers);
    EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check) << answers;
    ASSERT_NE(firstWrong(check), nullptr);
    EXPECT_EQ(firstWrong(check)->value->name, c.line);
    std::string slips;
    for (const std::string& slip : firstWrong(check)->slips) slips += slip + "; ";
    EXPECT_NE(slips.find(c.said), std::string::npos) << slips;
  }
}

// Roots of the other kind than the circuit's: an error of the discriminant, counted once (the
// roots follow from it), and the values of the other kind of solution named, not judged.
TEST(HandwrittenSolutions, ASolutionOfTheOtherKindIsOneErrorAndItsValuesAreNamed) {
  const IndependentStudent student(carriedAt(4, 2));
  const TestCircuit& real = REAL_ROOTS[0];
  const CircuitValues c = valuesOf(real);
  // A discriminant with the wrong sign, and the complex roots it gives.
  const Real a = c.L * c.C * (c.R1 + c.R2), b = c.C * c.R1 * c.R2 + c.L, D = -0.0201L;
  std::vector<StudentValue> values = student.solve(c);
  for (StudentValue& value : values) {
    if (value.name == "D") value.numbers[0] = D;
  }
  std::string answers = student.answerFile(values);
  const Real re = -b / (2 * a), im = std::sqrt(-D) / (2 * a);
  answers = withLineChanged(answers, "P1", [&](std::string& line) {
    line = "P1 = " + student.textOf({"P1", StudentValue::Kind::Root, {re, im}});
  });
  answers = withLineChanged(answers, "P2", [&](std::string& line) {
    line = "P2 = " + student.textOf({"P2", StudentValue::Kind::Root, {re, -im}});
  });
  answers += "eqL = 53.2 = -9.09 + 28.7*ctg(fi)\n";
  answers = withLineChanged(answers, "i3(t)", [](std::string& line) {
    line = "i3(t) = -4.48*e^(-275t)*sin(354t + 24.7) + 8.75*sin(wt + 14.3)";
  });
  const SolutionCheck check = checked(real, answers);
  EXPECT_EQ(countsOf(check).wrong, 1) << wrongLines(check);
  ASSERT_NE(firstWrong(check), nullptr);
  EXPECT_EQ(firstWrong(check)->value->name, "D");
  std::vector<std::string> otherKind;
  for (const OtherKindLine& line : check.otherKind) otherKind.push_back(line.name);
  EXPECT_EQ(otherKind, (std::vector<std::string>{"i3(t)", "eqL"}));
  EXPECT_FALSE(everythingRight(check));
  const std::string text = testing::joinedCheck(checkSectionText(check));
  EXPECT_NE(text.find("при D < 0 корни были бы комплексными"), std::string::npos) << text;
  EXPECT_NE(text.find("Не проверены — это решение с комплексными корнями"), std::string::npos);
  EXPECT_NE(text.find("не проверено: 2."), std::string::npos) << text;

  // A complex root given on its own where the roots are real is that root's error.
  const SolutionCheck alone = checked(real, "P1 = -275+j354\nP2 = -435.1\n");
  ASSERT_EQ(alone.verdicts.size(), 2u);
  EXPECT_EQ(alone.verdicts[0].verdict, Verdict::Wrong);
  EXPECT_NE(alone.verdicts[0].slips.front().find("корни этой цепи действительные"),
            std::string::npos);
  EXPECT_EQ(alone.verdicts[1].verdict, Verdict::Right);
  EXPECT_TRUE(alone.unread.empty());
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
    const std::string text = testing::joinedCheck(checkSectionText(check));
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
  EXPECT_NE(testing::joinedCheck(checkSectionText(throughout)).find("названы наоборот"),
            std::string::npos);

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
    // Three digits carried on drift from the exact values by more than 0.1 %, but each step
    // is done right from right values: every value is right, and none only by the student's
    // own data, since no earlier value of theirs is wrong.
    const std::string rounded = threeDigits.answerFile(threeDigits.solve(values));
    for (const char* percent : {"0.1", "1"}) {
      const SolutionCheck carried = checked(circuit, rounded, tolerance(percent));
      EXPECT_TRUE(everythingRight(carried)) << percent << "\n" << wrongLines(carried);
      EXPECT_EQ(countsOf(carried).rightByOwnData, 0) << percent;
    }
    // Ten digits are right outright, even with no tolerance but their own digits.
    for (const char* percent : {"0.1", "0"}) {
      const SolutionCheck exact =
          checked(circuit, tenDigits.answerFile(tenDigits.solve(values)), tolerance(percent));
      EXPECT_EQ(countsOf(exact).right, static_cast<int>(exact.verdicts.size())) << percent;
    }
    // A 3 % slip of a well-conditioned value, judged against the exact solution, passes only
    // where 5 % is allowed; with Zvx written beside it, the student's own digits pin I1pr
    // down and no tolerance lets the slip pass.
    std::vector<StudentValue> slipped = tenDigits.solve(values);
    for (StudentValue& value : slipped) {
      if (value.name == "I1pr") value.numbers[0] *= 1.03L;
    }
    const std::string pinned = tenDigits.answerFile(slipped);
    std::erase_if(slipped, [](const StudentValue& value) { return value.name == "Zvx"; });
    const std::string answers = tenDigits.answerFile(slipped);
    EXPECT_FALSE(everythingRight(checked(circuit, answers)));
    EXPECT_FALSE(everythingRight(checked(circuit, answers, tolerance("0.1"))));
    const SolutionCheck allowed = checked(circuit, answers, tolerance("5"));
    EXPECT_TRUE(everythingRight(allowed)) << wrongLines(allowed);
    const SolutionCheck fromZvx = checked(circuit, pinned, tolerance("5"));
    ASSERT_NE(firstWrong(fromZvx), nullptr);
    EXPECT_EQ(firstWrong(fromZvx)->value->name, "I1pr");
  }
}

}  // namespace
}  // namespace toe
