// The check of a solution and the answer key, inside the program: the rule that judges a
// written number, the reading of an answer file and of a table of variants, and whole answer
// files judged against the runs of the report's two examples. The expectations are the
// report's printed numbers (tests/whole_run/transcripts/*_example.screen), not the program's
// formulas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grading/answer_file.h"
#include "grading/answer_key.h"
#include "grading/report_file_name.h"
#include "grading/solution_check.h"
#include "grading/variant_table.h"
#include "numbers/number_parser.h"

namespace toe {
namespace {

Ext number(const char* text) { return parseNumber(text).value; }

WrittenNumber written(const char* text) {
  std::size_t length = 0;
  std::optional<WrittenNumber> number = readWrittenNumber(text, length);
  EXPECT_TRUE(number.has_value()) << text;
  return number.value_or(WrittenNumber{});
}

TEST(WrittenNumberRule, AgreesWithinOneUnitOfTheLastWrittenDigit) {
  const struct {
    const char* reason;
    const char* program;
    const char* student;
    int unitsAllowed;
    bool agrees;
    const char* shown;
  } cases[] = {
      {"the same digits", "9.172", "9.172", 1, true, "9.172"},
      {"fewer digits, rounded down", "9.172", "9.17", 1, true, "9.17"},
      {"one unit above the rounded value", "9.172", "9.18", 1, true, "9.17"},
      {"one unit below", "9.172", "9.16", 1, true, "9.17"},
      {"two units above", "9.172", "9.19", 1, false, "9.17"},
      {"two units below", "9.172", "9.15", 1, false, "9.17"},
      {"rounded up by the next digit", "9.176", "9.18", 1, true, "9.18"},
      {"a whole number for a fraction", "25.0004", "25", 1, true, "25"},
      {"more digits than the report prints, right", "-114.92218", "-114.9222", 1, true,
       "-114.9222"},
      {"more digits than the report prints, two units off", "-114.92218", "-114.9224", 1, false,
       "-114.9222"},
      {"more digits, one unit off", "-114.92218", "-114.9221", 1, true, "-114.9222"},
      {"a decimal comma", "0.004", "0,004", 1, true, "0.004"},
      {"the sign wrong", "-3.443", "3.443", 1, false, "-3.443"},
      {"a negative zero is zero", "-0.0004", "0.000", 1, true, "-0.000"},
      {"one unit across zero", "-0.0006", "0.000", 1, true, "-0.001"},
      {"opposite signs, one unit each", "-0.001", "0.001", 1, false, "-0.001"},
      {"a carry through nines", "9.9996", "10.000", 1, true, "10.000"},
      {"an angle in whole degrees must round alike", "31.716", "32", 0, true, "32"},
      {"an angle one degree off is more than 0.1 degree", "31.716", "31", 0, false, "32"},
      {"an angle to a tenth", "31.716", "31.8", 1, true, "31.7"},
      {"an angle two tenths off", "31.716", "31.9", 1, false, "31.7"},
  };
  for (const auto& c : cases) {
    std::string shown;
    EXPECT_EQ(agreesWithin(number(c.program), written(c.student), c.unitsAllowed, shown), c.agrees)
        << c.reason;
    EXPECT_EQ(shown, c.shown) << c.reason;
  }
}

TEST(AnswerFile, ReadsNamesAndNumbersAndNamesTheLinesItCannotRead) {
  const AnswerFile file = readAnswerFile(
      "\xEF\xBB\xBF# a comment line\r\n"
      "D = 0,004   # the discriminant\r\n"
      "\r\n"
      "I1pr = 9.17*ej31.7\n"
      "Zvx 10.902 -1.716\n"
      "P1 = -90.909+j287.48\n"
      "P2 = -90.909 - j 287.48\n"
      "P2 = -90.909+j -287.48\n"
      "i3(t) = -3.443*ep1t + 1.284*ep2t + 8.751*sin(wt+14.284)\n"
      "Ul(t) = 133.864*e(-bt)*sin(wt+-47.36)+155.596*sin(wt+112.332)\n"
      "= 5\n"
      "A1L = minus three\n"
      "D = 4e-3\n"
      "ul(0) = 25 В\n"
      "\x1b]0;title\a = 5\n");
  const struct {
    int line;
    const char* name;
    std::vector<std::string> numbers;
  } values[] = {
      {2, "D", {"0,004"}},
      {4, "I1pr", {"9.17", "31.7"}},
      {5, "Zvx", {"10.902", "-1.716"}},
      {6, "P1", {"-90.909", "287.48"}},
      {7, "P2", {"-90.909", "-287.48"}},
      {8, "P2", {"-90.909", "-287.48"}},
      {9, "i3(t)", {"-3.443", "1.284", "8.751", "14.284"}},
      {10, "Ul(t)", {"133.864", "-47.36", "155.596", "112.332"}},
      {14, "ul(0)", {"25"}},
  };
  ASSERT_EQ(file.values.size(), std::size(values));
  for (std::size_t i = 0; i < file.values.size(); ++i) {
    EXPECT_EQ(file.values[i].line, values[i].line);
    EXPECT_EQ(file.values[i].name, values[i].name);
    std::vector<std::string> numbers;
    for (const WrittenNumber& n : file.values[i].numbers) numbers.push_back(n.text);
    EXPECT_EQ(numbers, values[i].numbers) << "line " << values[i].line;
  }
  ASSERT_EQ(file.unread.size(), 4u);
  EXPECT_EQ(file.unread[0].line, 11);  // no name
  EXPECT_EQ(file.unread[1].line, 12);  // no number
  EXPECT_EQ(file.unread[2].line, 13);  // an exponent
  EXPECT_NE(file.unread[2].reason.find("десятичной дробью"), std::string::npos);
  EXPECT_EQ(file.unread[3].line, 15);  // a terminal's escape sequence, never echoed
  EXPECT_EQ(file.unread[3].reason, "в строке управляющий символ");
}

// The report's examples, typed as a person types them.
Variant realExample() { return {1, "real", {"0.01", "0.001", "10", "10", "100", "30"}}; }
Variant complexExample() { return {1, "complex", {"0.1", "0.0001", "10", "100", "100", "30"}}; }
// L = 0 makes the roots' leading coefficient zero: the run stops after the discriminant.
Variant stoppingVariant() { return {1, "stop", {"0", "0.001", "10", "10", "100", "30"}}; }

struct Expected {
  const char* name;
  bool right;
  const char* slip = "";  // a part of the words said, when a slip is expected
};

struct AnswerCase {
  const char* reason;
  Variant variant;
  const char* answers;
  std::vector<Expected> verdicts;  // in the order of the solution
  const char* firstWrong = "";     // the section's line naming it, a part of it
  std::vector<int> unreadLines = {};
  std::vector<std::string> notReached = {};
};

TEST(SolutionCheck, JudgesAnswerFilesAgainstTheReportsExamples) {
  const AnswerCase cases[] = {
      {"every value of the real example right, to the report's digits",
       realExample(),
       "D = 0.004\nP1 = -114.922\nP2 = -435.078\nZab = 2.996*ej72.568\nZvx = 10.902*ej-1.716\n"
       "I1pr = 9.172*ej31.716\nUcpr = 29.211*ej-58.284\nUlpr = 27.478*ej104.284\n"
       "I2pr = 2.748*ej104.284\nI3pr = 8.751*ej14.284\ni2(0) = 2.5000\nul(0) = 25.000\n"
       "A1L = -3.443\nA2L = 1.284\ni3(t) = -3.443 1.284 8.751 14.284\n"
       "ul(t) = 3.957 -5.585 27.478 104.284\ni1(0) = 2.5000\nA1C = 26.516\nA2C = -1.667\n"
       "Uc(t) = 26.516 -1.667 29.211 -58.284\ni1(t) = -3.047 0.725 9.172 31.716\n"
       "I2(t) = 0.396 -0.559 2.748 104.284\n",
       {{"D", true},     {"P1", true},    {"P2", true},   {"Zab", true},  {"Zvx", true},
        {"I1pr", true},  {"Ucpr", true},  {"Ulpr", true}, {"I2pr", true}, {"I3pr", true},
        {"i2(0)", true}, {"ul(0)", true}, {"A1L", true},  {"A2L", true},  {"i3(t)", true},
        {"ul(t)", true}, {"i1(0)", true}, {"A1C", true},  {"A2C", true},  {"Uc(t)", true},
        {"i1(t)", true}, {"I2(t)", true}}},
      {"every value of the complex example right, in any order, with decimal commas",
       complexExample(),
       "I2(t) = 1,339 -47,36 1,556 112,332\nD = -0,4\nP1 = -90,909+j287,48\n"
       "P2 = -90,909-j287,48\nI3pr = 4,955 22,332\neqL = 52,299 -9,091 28,748\nfiL = 25,09\n"
       "Afree = -4,4398\nUl(t) = 133,864 -47,36 155,596 112,332\nfiC = -64,91\n"
       "Bfree = -140,3978\nI1(t) = 4,233 222,64 5,194 39,764\n",
       {{"D", true},
        {"P1", true},
        {"P2", true},
        {"I3pr", true},
        {"eqL", true},
        {"fiL", true},
        {"Afree", true},
        {"Ul(t)", true},
        {"fiC", true},
        {"Bfree", true},
        {"I1(t)", true},
        {"I2(t)", true}}},
      {"a sign error",
       realExample(),
       "A1L = 3.443\n",
       {{"A1L", false, "неверный знак"}},
       "Первая ошибка по ходу решения: A1L"},
      {"the roots swapped",
       realExample(),
       "P1 = -435.078\nP2 = -114.922\n",
       {{"P1", false, "P1 и P2 переставлены"}, {"P2", false, "P2 и P1 переставлены"}},
       "Первая ошибка по ходу решения: P1"},
      {"an angle in radians for degrees, and degrees taken for radians",
       complexExample(),
       "fiL = 0.438\nfiC = -3718.9\n",
       {{"fiL", false, "в радианах, а нужен в градусах"},
        {"fiC", false, "градусы приняты за радианы"}},
       "Первая ошибка по ходу решения: fiL"},
      {"a phase off by 180 degrees: the magnitude right, the angle wrong",
       realExample(),
       "I2pr = 2.748*ej-75.716\n",
       {{"I2pr", false, "модуль верен, угол неверен; фаза отличается на 180°"}},
       "Первая ошибка по ходу решения: I2pr"},
      {"the magnitude right and the angle simply wrong",
       realExample(),
       "I1pr = 9.172*ej35\n",
       {{"I1pr", false, "модуль верен, угол неверен"}}},
      {"an angle in whole degrees judged to 0.1 degree: 32 is not 31.716, 14.3 is 14.284",
       realExample(),
       "I1pr = 9.17*ej32\nI3pr = 8.75*ej14.3\n",
       {{"I1pr", false, "модуль верен, угол неверен"}, {"I3pr", true}}},
      {"a time function's phase in radians",
       realExample(),
       "i3(t) = -3.443 1.284 8.751 0.249\n",
       {{"i3(t)", false, "угол (числа №4) записан в радианах"}}},
      {"a wrong first step, the later steps right: the steps it came from are named",
       realExample(),
       "ul(0) = 25\nI3pr = 8.751*ej14.284\nA2L = 1.284\nA1L = -3.6\ni3(t) = -3.443 1.284 8.751 "
       "14.284\n",
       {{"I3pr", true}, {"ul(0)", true}, {"A1L", false}, {"A2L", true}, {"i3(t)", true}},
       "из: i2(0) — не дано, ul(0) — верно, I3pr — верно, P1 — не дано, P2 — не дано."},
      {"a value the run did not reach, because it stopped before the roots",
       stoppingVariant(),
       "D = 0.01\nP1 = -3\nZab = 3 72\n",
       {{"D", true}},
       "",
       {},
       {"P1", "Zab"}},
      {"unreadable lines are named and judge nothing else wrong",
       realExample(),
       "D = 0.004\nD 0.004\nX1 = 5\nA1L = three\nfiL = 3\nI1pr = 9.172\nP1 = -114.922\n",
       {{"D", true}, {"P1", true}},
       "",
       {2, 3, 4, 5, 6}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.reason);
    const VariantRun run = runVariant(c.variant);
    const SolutionCheck check =
        checkSolution(readAnswerFile(c.answers), run.printed,
                      run.status == 0 ? "" : "Runtime error 200 at 0002:0013.");
    ASSERT_EQ(check.verdicts.size(), c.verdicts.size());
    bool allRight = true;
    for (std::size_t i = 0; i < c.verdicts.size(); ++i) {
      const ValueVerdict& verdict = check.verdicts[i];
      EXPECT_EQ(verdict.value->name, c.verdicts[i].name);
      EXPECT_EQ(verdict.right, c.verdicts[i].right) << c.verdicts[i].name;
      std::string slips;
      for (const std::string& slip : verdict.slips) slips += (slips.empty() ? "" : "; ") + slip;
      EXPECT_NE(slips.find(c.verdicts[i].slip), std::string::npos)
          << c.verdicts[i].name << ": " << slips;
      allRight = allRight && verdict.right;
    }
    std::vector<int> unread;
    for (const UnreadLine& line : check.unread) unread.push_back(line.line);
    EXPECT_EQ(unread, c.unreadLines);
    std::vector<std::string> notReached;
    for (const GivenValue& given : check.notReached) notReached.push_back(given.name);
    EXPECT_EQ(notReached, c.notReached);
    EXPECT_EQ(everythingRight(check), allRight && c.unreadLines.empty());
    const std::string text = checkSectionText(check);
    EXPECT_TRUE(text.starts_with("--------Проверка решения--------\r\n"));
    EXPECT_NE(text.find(c.firstWrong), std::string::npos) << text;
    if (!c.notReached.empty()) {
      EXPECT_NE(text.find("не проверены"), std::string::npos) << text;
    }
  }
}

TEST(VariantTable, ReadsBothDialectsAndNamesBadRowsByTheirRow) {
  const VariantTable russian = readVariantTable(
      "\xEF\xBB\xBFВариант;L;C;R1;R2;A;B\r\n"
      "Иванов;0,01;0,001;10;10;100;30\r\n"
      "\r\n"
      "\"Петров; П.\";0.1;1e-4;10;100;100;30;;\r\n");
  ASSERT_TRUE(russian.problems.empty()) << russian.problems.front();
  ASSERT_EQ(russian.variants.size(), 2u);
  EXPECT_EQ(russian.variants[0].row, 2);
  EXPECT_EQ(russian.variants[0].keys[0], "0.01");  // typed with the dialogue's point
  EXPECT_EQ(russian.variants[1].row, 4);
  EXPECT_EQ(russian.variants[1].name, "Петров; П.");
  EXPECT_EQ(russian.variants[1].keys[1], "1e-4");

  const VariantTable english = readVariantTable(
      "\"Variant\",\"L\",\"C\",\"R1\",\"R2\",\"A\",\"B\"\n7,0.1,0.0001,10,100,100,30\n");
  ASSERT_TRUE(english.problems.empty());
  ASSERT_EQ(english.variants.size(), 1u);
  EXPECT_EQ(english.variants[0].keys[5], "30");

  const VariantTable bad = readVariantTable(
      "1;0,01;0,001;10;10;100;30\n"
      "2;0,01;0,001;10;10;100\n"
      "3;0,01;x;10;10;100;30\n"
      "1;0,1;0,001;10;10;100;30\n"
      ";0,1;0,001;10;10;100;30\n"
      "\"4;0,1;0,001;10;10;100;30\n"
      "a/b;0,1;0,001;10;10;100;30\n"
      "a?b;0,1;0,001;10;10;100;30\n"
      "A_B;0,1;0,001;10;10;100;30\n"
      "Ёж;0,1;0,001;10;10;100;30\n"
      "ёж;0,1;0,001;10;10;100;30\n");
  const std::vector<std::string> expected = {
      "строка 2: нужно 7 полей",
      "строка 3: не число: C «x»",
      "строка 4: вариант «1» уже есть в строке 1",
      "строка 5: нет имени варианта",
      "строка 6: кавычка не закрыта",
      "строка 8: отчёт варианта «a?b» лёг бы в тот же файл «a_b.txt», что и отчёт строки 7",
      "строка 9: отчёт варианта «A_B» лёг бы в тот же файл «A_B.txt», что и отчёт строки 7",
      "строка 11: отчёт варианта «ёж» лёг бы в тот же файл «ёж.txt», что и отчёт строки 10"};
  ASSERT_EQ(bad.problems.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(bad.problems[i].starts_with(expected[i])) << bad.problems[i];
  }
}

TEST(ReportFileName, KeepsTheNameAsWrittenAndMakesItSafe) {
  const struct {
    std::string name, file;
  } cases[] = {
      {"Иванов", "Иванов.txt"},  // a student's name as the table writes it
      {"Щукина Юлия", "Щукина Юлия.txt"},
      {"Ёжиков Ъ", "Ёжиков Ъ.txt"},
      {"Ωμέγα 7", "Ωμέγα 7.txt"},                        // any script
      {"Иванов И.И.", "Иванов И.И.txt"},                 // Windows drops a final point
      {"x  . .", "x.txt"},                               // and final spaces
      {"  Петров", "Петров.txt"},                        // a quoted cell's leading spaces
      {"../../etc/passwd", "_._.._etc_passwd.txt"},      // no folder, no way out of the folder
      {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i.txt"},  // what Windows refuses
      {".hidden", "_hidden.txt"},
      {"--help", "_-help.txt"},
      {"CON", "_CON.txt"},  // the devices of Windows, in any case and with any extension
      {"com1.txt", "_com1.txt.txt"},
      {"nul .x", "_nul .x.txt"},
      {"LPT\u00B9", "_LPT\u00B9.txt"},
      {"CONSOLE", "CONSOLE.txt"},  // only the names themselves
      {"LPT10", "LPT10.txt"},
      {"a\tb\x01"
       "c\x7F",
       "a_b_c_.txt"},  // control characters, which a terminal would obey
      {"\xC2\x9B"
       "2J",
       "_2J.txt"},                   // C1's control sequence introducer
      {"имя\xFF\xD0", "имя__.txt"},  // bytes that are not UTF-8, one "_" each
      {"\xED\xA0\x80", "___.txt"},   // a surrogate's bytes
      {"...", "_.txt"},
      {"", "_.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(reportFileName(c.name), c.file) << c.name;
  // 80 characters at most, and few enough bytes for any file system.
  EXPECT_EQ(reportFileName(std::string(300, 'x')), std::string(80, 'x') + ".txt");
  std::string cyrillic, clefs;
  for (int i = 0; i < 100; ++i) cyrillic += "Я", clefs += "\U0001D11E";
  std::string eighty;
  for (int i = 0; i < 80; ++i) eighty += "Я";
  EXPECT_EQ(reportFileName(cyrillic), eighty + ".txt");
  EXPECT_EQ(reportFileName(clefs), clefs.substr(0, 240) + ".txt");
  EXPECT_EQ(reportFileName(std::string(79, 'x') + " ."), std::string(79, 'x') + ".txt");
}

TEST(ReportFileName, FoldsCaseAsFileSystemsThatIgnoreItDo) {
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"Ivanov_ABC.txt", "iVANOV_abc.txt", true},
      {"Иванов.txt", "иВАНОВ.TXT", true},
      {"Ёжик.txt", "ёжик.txt", true},
      {"Їжак Ґ.txt", "їжак ґ.txt", true},
      {"ΩΜΈΓΑ.txt", "ωμέγα.txt", true},
      {"Ärger.txt", "ärger.txt", true},
      {"Łódź Ž.txt", "łódź ž.txt", true},
      {"ÿ.txt", "y.txt", false},
      {"Иванов.txt", "Иванова.txt", false},
      {"a\xFF.txt", "A\xFF.txt", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foldedFileName(c.a) == foldedFileName(c.b), c.same) << c.a << " " << c.b;
  }
}

TEST(AnswerKey, TableHoldsTheReportsDigitsAndTheStatusOfEachVariant) {
  const std::vector<Variant> variants = {realExample(), complexExample(), stoppingVariant()};
  std::vector<VariantRun> runs;
  for (const Variant& variant : variants) runs.push_back(runVariant(variant));
  const std::string table = keyTable(variants, runs, CsvLocale::Russian);
  EXPECT_TRUE(table.starts_with("\xEF\xBB\xBFВариант;Код завершения;D;P1;P1, j;P2;P2, j;Zab;"));
  // The cells of the report's lines, with the report's decimals.
  EXPECT_NE(table.find("\r\nreal;0;0,004;-114,922;;-435,078;;2,996;72,568;"), std::string::npos);
  EXPECT_NE(table.find("\r\ncomplex;0;-0,400000;-90,909;287,480;-90,909;-287,480;29,958;"),
            std::string::npos);
  // A variant that stops: its code and the values up to the stop.
  EXPECT_NE(table.find("\r\nstop;200;0,010;;;"), std::string::npos);
  const std::string english = keyTable(variants, runs, CsvLocale::English);
  EXPECT_NE(english.find("\r\nreal,0,0.004,-114.922,,-435.078,"), std::string::npos);
}

}  // namespace
}  // namespace toe
