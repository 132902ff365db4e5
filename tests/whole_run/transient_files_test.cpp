// The graph and the table of the transient, through the built program as a user gets them:
// the table's form, the physics of its samples over generated circuits of both kinds of
// roots, the picture as librsvg renders it, and the ways a file is left unwritten.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/unprivileged_place.h"

namespace fs = std::filesystem;

namespace toe {
namespace {

const fs::path TRANSCRIPTS = TOE_TRANSCRIPTS;

using testing::readFile;
using testing::writeFile;

// The program with `arguments` and `keys` on its input, in the folder `work`; as nobody, from
// the copy in `asNobody`, when that is given.
testing::ProgramResult runProgram(const fs::path& keys, const std::vector<std::string>& arguments,
                                  const fs::path& work,
                                  const testing::UnprivilegedPlace* asNobody = nullptr) {
  testing::ProgramCall call;
  call.program = asNobody ? asNobody->program() : fs::path(TOE_PROGRAM);
  call.asNobody = asNobody != nullptr;
  call.arguments = arguments;
  call.input = testing::Stream::file(keys);
  call.folder = work;
  return testing::runProgram(call);
}

// Another program the test needs, with `arguments`, in the folder `work` when that is given.
testing::ProgramResult runTool(const fs::path& tool, const std::vector<std::string>& arguments,
                               const fs::path& work = {}) {
  testing::ProgramCall call;
  call.program = tool;
  call.arguments = arguments;
  call.folder = work;
  call.timeLimit = std::chrono::minutes(2);
  return testing::runProgram(call);
}

// A fresh empty folder for one test, in this build's folder: another build's tests may run at
// the same time, with the same names.
fs::path workFolder(const std::string& name) {
  return testing::freshFolder(fs::path(TOE_BINARY_DIR) / "transient-files", name);
}

// The columns of the table in their order: t, e, i1, i2, i3, uc, ul.
enum Column { T, E, I1, I2, I3, UC, UL, COLUMNS };

struct Table {
  std::array<std::vector<double>, COLUMNS> column;
  // Each row's time in whole units of 10^-timeDecimals s, read from its digits exactly.
  std::vector<long long> timeUnits;
  int timeDecimals = 0;

  const std::vector<double>& operator[](Column c) const {
    return column[static_cast<std::size_t>(c)];
  }
  std::size_t rows() const { return timeUnits.size(); }
  double step(std::size_t k) const { return (*this)[T][k + 1] - (*this)[T][k]; }
};

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view HEADER = "t, с;e, В;i1, А;i2, А;i3, А;uc, В;ul, В";
constexpr std::string_view ENGLISH_HEADER =
    "\"t, с\",\"e, В\",\"i1, А\",\"i2, А\",\"i3, А\",\"uc, В\",\"ul, В\"";

// A cell as a spreadsheet reads it: a plain decimal, "-" and digits, the decimal sign and
// digits after it, no exponent. Its count of decimals, or -1 when it is not such a number.
int decimalsOf(const std::string& cell, char decimalSign) {
  std::size_t at = cell.starts_with('-') ? 1 : 0;
  const std::size_t whole = cell.find_first_not_of("0123456789", at);
  if (whole == at) return -1;
  if (whole == std::string::npos) return 0;
  if (cell[whole] != decimalSign || whole + 1 == cell.size()) return -1;
  if (cell.find_first_not_of("0123456789", whole + 1) != std::string::npos) return -1;
  return static_cast<int>(cell.size() - whole - 1);
}

// The significant digits of a plain decimal.
std::size_t significantDigits(const std::string& cell) {
  std::string digits;
  for (const char c : cell) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t lead = digits.find_first_not_of('0');
  return lead == std::string::npos ? 0 : digits.size() - lead;
}

// The table, each departure from its promised form a failure of the test: one number of
// decimals to a column, TABLE_DIGITS significant digits in a value column's largest cell, the
// times exact.
Table readTable(const std::string& text, bool english = false) {
  const char separator = english ? ',' : ';', decimalSign = english ? '.' : ',';
  Table table;
  EXPECT_TRUE(text.starts_with(BYTE_ORDER_MARK)) << "a byte-order mark first";
  std::size_t position = text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
  bool header = true;
  std::array<int, COLUMNS> decimals;
  decimals.fill(-1);
  std::array<std::string, COLUMNS> largestCell;
  while (position < text.size()) {
    const std::size_t end = text.find("\r\n", position);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at the end of the table";
      break;
    }
    const std::string line = text.substr(position, end - position);
    position = end + 2;
    if (header) {
      EXPECT_EQ(line, english ? ENGLISH_HEADER : HEADER);
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string cell;
    std::size_t column = 0;
    for (; std::getline(fields, cell, separator); ++column) {
      const int places = decimalsOf(cell, decimalSign);
      if (column >= COLUMNS || places < 0) {
        ADD_FAILURE() << "not a cell of the table: \"" << cell << "\" in \"" << line << "\"";
        return table;
      }
      if (decimals[column] < 0) decimals[column] = places;
      if (places != decimals[column]) {
        ADD_FAILURE() << "column " << column << " has " << decimals[column] << " decimals and "
                      << places << " in \"" << line << "\"";
        return table;
      }
      std::string number = cell;
      std::replace(number.begin(), number.end(), decimalSign, '.');
      const double value = std::strtod(number.c_str(), nullptr);
      if (largestCell[column].empty() ||
          std::fabs(value) > std::fabs(std::strtod(largestCell[column].c_str(), nullptr))) {
        largestCell[column] = number;
      }
      table.column[column].push_back(value);
      if (column == T) {
        std::string units = cell;
        units.erase(std::remove(units.begin(), units.end(), decimalSign), units.end());
        table.timeUnits.push_back(std::stoll(units));
      }
    }
    if (column != COLUMNS) {
      ADD_FAILURE() << "a row of " << column << " cells: " << line;
      return table;
    }
  }
  table.timeDecimals = decimals[T];
  for (std::size_t c = E; c < COLUMNS; ++c) {
    const std::size_t digits = significantDigits(largestCell[c]);
    EXPECT_TRUE(digits == 12 || digits == 0)
        << "the largest cell of column " << c << ", " << largestCell[c] << ", has " << digits
        << " significant digits";
  }
  return table;
}

double largest(const std::vector<double>& values) {
  double most = 0;
  for (const double x : values) most = std::max(most, std::fabs(x));
  return most;
}

struct Circuit {
  double L = 0, C = 0, R1 = 0, R2 = 0, A = 0, B = 0;
};

// The element values as typed: the lines after the title key.
Circuit circuitOf(const fs::path& keys) {
  std::istringstream lines(readFile(keys));
  std::string line;
  std::getline(lines, line);
  std::array<double, 6> values{};
  for (double& value : values) {
    std::getline(lines, line);
    value = std::strtod(line.c_str(), nullptr);
  }
  return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// The line of the report that starts with `label`, from just after the label.
std::string reportLine(const std::string& report, const std::string& label) {
  const std::size_t at = report.find("\n" + label);
  if (at == std::string::npos) return "";
  const std::size_t from = at + 1 + label.size();
  return report.substr(from, report.find('\r', from) - from);
}

// The number that the report prints after `label` at the start of a line.
double reported(const std::string& report, const std::string& label) {
  const std::string line = reportLine(report, label);
  if (line.empty()) {
    ADD_FAILURE() << "the report has no line " << label;
    return NAN;
  }
  return std::strtod(line.c_str(), nullptr);
}

// The times are round: every step 1, 2 or 5 times a power of ten, every row's time a whole
// multiple of the step that leads to it, and the rows in order from t = 0.
void checkTimes(const Table& x, const std::string& which) {
  ASSERT_FALSE(x.timeUnits.empty()) << which;
  EXPECT_EQ(x.timeUnits[0], 0) << which << ": the table starts at the switching";
  for (std::size_t k = 1; k < x.rows(); ++k) {
    const long long step = x.timeUnits[k] - x.timeUnits[k - 1];
    long long mantissa = step;
    while (mantissa > 0 && mantissa % 10 == 0) mantissa /= 10;
    if (step <= 0 || (mantissa != 1 && mantissa != 2 && mantissa != 5) ||
        x.timeUnits[k] % step != 0) {
      ADD_FAILURE() << which << ": the step to row " << k << " (t = " << x[T][k]
                    << ") is not round: " << step << " units of 1e-" << x.timeDecimals;
      return;
    }
  }
}

// Each law of the circuit at each sample, to rounding, and the element laws by central
// differences where three steps on either side are equal, to the accuracy of the difference
// formula at that sample (estimated from the next higher difference, so that a fast root that
// the step does not resolve is no failure).
void checkPhysics(const Table& x, const Circuit& c, const std::string& report,
                  const std::string& which) {
  const std::size_t n = x.rows();
  ASSERT_GE(n, 1001u) << which;
  const double currents = std::max({largest(x[I1]), largest(x[I2]), largest(x[I3])});
  const double voltages = std::max({largest(x[E]), largest(x[UC]), largest(x[UL])});
  // The stored angles of the forced terms keep 40 bits of a phase that may be many turns,
  // so that their rounding grows with the source's phase.
  const double ROUNDING = 1e-9 + 2e-13 * std::fabs(c.B);
  int failures = 0;
  const auto expectNear = [&](double actual, double expected, double tolerance, const char* law,
                              std::size_t k) {
    if (std::fabs(actual - expected) <= tolerance || ++failures > 3) return;
    ADD_FAILURE() << which << ": " << law << " at t = " << x[T][k] << ": " << actual << " vs "
                  << expected << " (tolerance " << tolerance << ")";
  };
  for (std::size_t k = 0; k < n; ++k) {
    expectNear(x[I1][k], x[I2][k] + x[I3][k], ROUNDING * currents, "i1 = i2 + i3", k);
    expectNear(x[E][k], c.R1 * x[I1][k] + x[UC][k] + x[UL][k],
               ROUNDING * (voltages + std::fabs(c.R1) * currents), "e = R1*i1 + uc + ul", k);
    expectNear(x[UL][k], c.R2 * x[I2][k], ROUNDING * (voltages + std::fabs(c.R2) * currents),
               "ul = R2*i2", k);
  }
  const auto evenAround = [&](std::size_t k) {
    for (std::size_t j = k - 3; j < k + 3; ++j) {
      if (x.timeUnits[j + 1] - x.timeUnits[j] != x.timeUnits[k + 1] - x.timeUnits[k]) return false;
    }
    return true;
  };
  const auto derivativeLaw = [&](Column current, Column voltage, double factor, bool currentOfC,
                                 const char* law) {
    // i = C*duc/dt, or ul = L*di3/dt: `voltage` and `current` are the law's two sides.
    const Column derived = currentOfC ? voltage : current;
    const Column result = currentOfC ? current : voltage;
    const std::vector<double>& y = x[derived];
    const double scale = largest(y), resultScale = largest(x[result]);
    for (std::size_t k = 3; k + 3 < n; ++k) {
      if (!evenAround(k)) continue;
      const double step = x.step(k);
      // The error of the central difference at k is about step^2/6 times the third
      // derivative, estimated from the five samples around k; where that derivative passes
      // through zero the next term takes over, which the estimates beside k bound.
      const auto errorEstimate = [&](std::size_t j) {
        return std::fabs(y[j + 2] - 2 * y[j + 1] + 2 * y[j - 1] - y[j - 2]) / (12 * step);
      };
      const double slope = (y[k + 1] - y[k - 1]) / (2 * step);
      const double error = std::max({errorEstimate(k - 1), errorEstimate(k), errorEstimate(k + 1)});
      const double tolerance =
          std::fabs(factor) * (2 * error + 1e-10 * scale / step) + ROUNDING * resultScale;
      expectNear(x[result][k], factor * slope, tolerance, law, k);
    }
  };
  derivativeLaw(I1, UC, c.C, true, "i1 = C*duc/dt");
  derivativeLaw(I3, UL, c.L, false, "ul = L*di3/dt");

  // The circuit holds no energy at the switching: uc and i3 start from exactly zero, which the
  // rounding of their terms' sum must not make a signed residue.
  EXPECT_EQ(x[UC][0], 0) << which << ": uc(0)";
  EXPECT_EQ(x[I3][0], 0) << which << ": i3(0)";
  // Switched at a zero of the source, every quantity starts from zero: i1 = i2 = e/(R1 + R2).
  if (std::fmod(c.B, 180) == 0) {
    for (const Column column : {E, I1, I2, UL}) {
      EXPECT_EQ(x[column][0], 0) << which << ": column " << column << " at t = 0";
    }
  }
  // The report prints i1(0) and i2(0) with four decimals, ul(0) with three.
  expectNear(x[I1][0], reported(report, "i1(0)="), 0.5e-4 + ROUNDING * currents, "i1(0)", 0);
  expectNear(x[I2][0], reported(report, "i2(0)="), 0.5e-4 + ROUNDING * currents, "i2(0)", 0);
  expectNear(x[UL][0], reported(report, "ul(0)="), 0.5e-3 + ROUNDING * voltages, "ul(0)", 0);

  EXPECT_LE(x[T][n - 1], 50 * (1 + 1e-12)) << which << ": at most 50 s";
  EXPECT_LE(n, 100'001u) << which << ": a bounded table";
}

// A printed number and half a unit of its last printed digit.
struct Printed {
  double value = 0, error = 0;
};

// The numbers of a printed line in their order, with the rounding of each.
std::vector<Printed> printedNumbers(std::string line) {
  // "ep1t" and "ep2t" name the roots; the rest of the words hold no digits.
  for (const char* word : {"ep1t", "ep2t"}) {
    for (std::size_t at; (at = line.find(word)) != std::string::npos;) line.replace(at, 4, " ");
  }
  std::vector<Printed> numbers;
  const std::regex number(R"(-?[0-9]+\.([0-9]+))");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), number);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back({std::stod(it->str()), 0.5 * std::pow(10.0, -double(it->length(1)))});
  }
  return numbers;
}

constexpr double PI = 3.14159265358979323846;
double radians(double degrees) { return std::fmod(degrees, 360.0) * PI / 180; }

// The report's time functions, as it prints them: the roots, and for each quantity the
// line's coefficients and angles, each with its printed rounding.
struct PrintedFunctions {
  bool complex = false;
  Printed P1, P2, b, wfree;
  // Real roots: A1, A2, Xm, psi; complex roots: M, fi (degrees), Xm, psi.
  std::array<std::vector<Printed>, COLUMNS> terms;
};

PrintedFunctions printedFunctions(const std::string& report, const Circuit& c) {
  PrintedFunctions f;
  f.complex = report.find("ctg(fi)") != std::string::npos;
  if (f.complex) {
    const std::vector<Printed> root =
        printedNumbers(reportLine(report, "Первое комплексное решение:P1="));
    if (root.size() == 2) {
      f.b = {-root[0].value, root[0].error};
      f.wfree = root[1];
    }
  } else {
    f.P1 = printedNumbers(reportLine(report, "Первое действительное решение:P1=")).at(0);
    f.P2 = printedNumbers(reportLine(report, "Второе действительное решение:P2=")).at(0);
  }
  const std::array<std::pair<Column, const char*>, 5> lines =
      f.complex
          ? std::array<std::pair<Column, const char*>, 5>{{{I3, "i3(t)="},
                                                           {UL, "Ul(t)="},
                                                           {UC, "Uc(t)="},
                                                           {I1, "I1(t)="},
                                                           {I2, "I2(t)="}}}
          : std::array<std::pair<Column, const char*>, 5>{
                {{I3, "i3(t)="}, {UL, "ul(t)="}, {UC, "Uc(t)="}, {I1, "i1(t)="}, {I2, "I2(t)="}}};
  for (const auto& [column, label] : lines) {
    f.terms[column] = printedNumbers(reportLine(report, label));
    EXPECT_EQ(f.terms[column].size(), 4u) << label << reportLine(report, label);
  }
  // The typed A and B are stored in 40 bits.
  f.terms[E] = {{0, 0}, {0, 0}, {c.A, 1e-12 * std::fabs(c.A)}, {c.B, 1e-12 * std::fabs(c.B)}};
  return f;
}

// A printed time function at t, and a bound of its error from the rounding of what it prints.
struct Estimate {
  double value, error;
};

Estimate evaluate(const PrintedFunctions& f, Column column, double t) {
  const std::vector<Printed>& p = f.terms[column];
  if (p.size() != 4) return {NAN, 0};
  const double phase = 314 * t + radians(p[3].value);
  Estimate e{p[2].value * std::sin(phase),
             p[2].error + std::fabs(p[2].value) * radians(p[3].error)};
  if (column == E) return e;
  if (f.complex) {
    const double decay = std::exp(-f.b.value * t);
    const double angle = f.wfree.value * t + radians(p[1].value);
    e.value += p[0].value * decay * std::sin(angle);
    e.error += p[0].error * decay + std::fabs(p[0].value) * decay *
                                        (t * f.b.error + t * f.wfree.error + radians(p[1].error));
    return e;
  }
  for (const auto& [coefficient, root] : {std::pair{p[0], f.P1}, std::pair{p[1], f.P2}}) {
    const double growth = std::exp(root.value * t);
    e.value += coefficient.value * growth;
    e.error += coefficient.error * growth + std::fabs(coefficient.value) * t * growth * root.error;
  }
  return e;
}

// Every row against the time functions that the report prints, evaluated at the row's t: the
// table holds the report's transient at the times its t column names.
void checkAgainstPrintedFunctions(const Table& x, const PrintedFunctions& f,
                                  const std::string& which) {
  int failures = 0;
  for (const Column column : {E, I1, I2, I3, UC, UL}) {
    const double cellRounding = 1e-11 * largest(x[column]);
    for (std::size_t k = 0; k < x.rows() && failures < 3; ++k) {
      const Estimate expected = evaluate(f, column, x[T][k]);
      // The first-order bound, with room for the terms of second order.
      const double tolerance = 1.5 * expected.error + cellRounding + 1e-12;
      if (!(std::fabs(x[column][k] - expected.value) <= tolerance)) {
        ADD_FAILURE() << which << ": column " << column << " at t = " << x[T][k] << ": "
                      << x[column][k] << ", the printed function gives " << expected.value << " ± "
                      << tolerance;
        ++failures;
      }
    }
  }
}

// What a table must resolve, from the printed roots: no step coarser than a twentieth of the
// source's period; while the free oscillation is above 1% of its start, none coarser than a
// twentieth of its period; within the first five time constants of every exponential term
// that is plainly 1% of its line or more, none coarser than a twentieth of that course. Each
// bound is taken on the side that a correct table meets whatever the printed digits hide.
// The fewest samples to a free period found, for the record.
double checkNoAliasing(const Table& x, const PrintedFunctions& f, const std::string& which) {
  struct Need {
    double step, until;
    const char* what;
  };
  std::vector<Need> needs = {{2 * PI / 314 / 20, INFINITY, "the source's period"}};
  double freePeriod = 0;
  if (f.complex && f.wfree.value > f.wfree.error) {
    freePeriod = 2 * PI / (f.wfree.value - f.wfree.error);
    const double lasts = f.b.value > 0 ? std::log(100) / (f.b.value + f.b.error) : INFINITY;
    needs.push_back({freePeriod / 20, lasts, "the free period"});
  }
  const auto matters = [&](const Printed& coefficient, const std::vector<Printed>& line) {
    double largestTerm = 0;
    for (std::size_t i = 0; i < 3; i += f.complex ? 2 : 1) {
      largestTerm = std::max(largestTerm, std::fabs(line[i].value) + line[i].error);
    }
    return std::fabs(coefficient.value) - coefficient.error >= 0.01 * largestTerm;
  };
  const auto addCourse = [&](const Printed& rate, std::size_t term) {
    const double slowest = std::fabs(rate.value) - rate.error;
    if (!(slowest > 0) || rate.value > 0) return;
    for (const Column column : {I1, I2, I3, UC, UL}) {
      const std::vector<Printed>& line = f.terms[column];
      if (line.size() == 4 && matters(line[term], line)) {
        needs.push_back({5 / slowest / 20, 5 / (std::fabs(rate.value) + rate.error),
                         "an exponential's course"});
        return;
      }
    }
  };
  if (f.complex) {
    addCourse({-f.b.value, f.b.error}, 0);
  } else {
    addCourse(f.P1, 0);
    addCourse(f.P2, 1);
  }
  double fewestPerPeriod = INFINITY;
  for (std::size_t k = 0; k + 1 < x.rows(); ++k) {
    for (const Need& need : needs) {
      if (x[T][k] >= need.until) continue;
      if (freePeriod > 0 && need.step == needs[1].step) {
        fewestPerPeriod = std::min(fewestPerPeriod, freePeriod / x.step(k));
      }
      if (x.step(k) > need.step * (1 + 1e-9)) {
        ADD_FAILURE() << which << ": the step after t = " << x[T][k] << " is " << x.step(k)
                      << ", coarser than a twentieth of " << need.what << " (" << need.step * 20
                      << " s)";
        return fewestPerPeriod;
      }
    }
  }
  return fewestPerPeriod;
}

// The picture must render without a word from librsvg, into a picture of at least `leastBytes`
// (a graph's lines and texts take more).
void expectRenders(const fs::path& svg, const fs::path& png, std::uintmax_t leastBytes = 10000) {
  const testing::ProgramResult render = runTool("rsvg-convert", {svg.string(), "-o", png.string()});
  EXPECT_EQ(render.status, 0) << svg;
  EXPECT_EQ(render.error, "") << svg;
  EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, leastBytes) << svg << ": a picture";
}

TEST(TransientFiles, GeneratedCircuitsObeyTheCircuitLaws) {
  const fs::path work = workFolder("physics");
  ASSERT_EQ(runTool(TOE_SOURCE_DIR "/tests/whole_run/generate_circuits.sh", {"300", work.string()})
                .status,
            0);
  int realRoots = 0, complexRoots = 0, drawn = 0;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", i);
    const fs::path keys = work / (std::string(name) + ".keys");
    const testing::ProgramResult run =
        runProgram(keys, {"--csv", "t.csv", "--plot", "g.svg"}, work);
    const std::string which = "circuit " + std::string(name) + " (" + readFile(keys) + ")";
    if (run.status != 0) {
      EXPECT_FALSE(fs::exists(work / "t.csv")) << which << ": no table after a stop";
      continue;
    }
    const bool complex = run.output.find("ctg(fi)") != std::string::npos;
    ++(complex ? complexRoots : realRoots);
    const Table table = readTable(readFile(work / "t.csv"));
    checkTimes(table, which);
    checkPhysics(table, circuitOf(keys), run.output, which);
    const PrintedFunctions printed = printedFunctions(run.output, circuitOf(keys));
    checkAgainstPrintedFunctions(table, printed, which);
    checkNoAliasing(table, printed, which);
    // Rendering costs more than the rest: one picture in ten is enough to meet every kind.
    if (i % 10 == 0) {
      expectRenders(work / "g.svg", work / "g.png");
      ++drawn;
    }
    fs::remove(work / "t.csv");
    fs::remove(work / "g.svg");
    if (HasFailure()) break;
  }
  EXPECT_GT(realRoots, 20) << "the real-root path is met";
  EXPECT_GT(complexRoots, 20) << "the complex-root path is met";
  EXPECT_GT(drawn, 0);
  if (!HasFailure()) fs::remove_all(work);
}

// The keys of a circuit: the title key, the six values, Enter at both pauses.
std::string keysOf(const Circuit& c) {
  std::ostringstream keys;
  keys.precision(17);
  keys << "\n"
       << c.L << "\n"
       << c.C << "\n"
       << c.R1 << "\n"
       << c.R2 << "\n"
       << c.A << "\n"
       << c.B << "\n\n\n";
  return keys.str();
}

// What the picture holds that only some renderers draw as meant: text shifted from its line
// and font changes within a line.
void expectPlainText(const std::string& svg, const std::string& which) {
  for (const char* shift : {" dy=", " dx=", "baseline-shift", "<tspan", "xml:space"}) {
    EXPECT_EQ(svg.find(shift), std::string::npos) << which << ": " << shift;
  }
}

// The dash pattern of each curve's colour among the full-width lines: the three currents have
// three patterns, and so have the three voltages, so that a print in grey tells them apart.
void expectPatternsApart(const std::string& svg, const std::string& which) {
  const std::regex line(
      R"re(<polyline points="[^"]*" stroke="(#[0-9A-F]{6})" stroke-width="([0-9.]+)"(?: stroke-dasharray="([^"]*)")?)re");
  std::map<std::string, std::string> patterns;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
       ++it) {
    if (std::stod((*it)[2]) >= 2) patterns[(*it)[1]] = (*it)[3];
  }
  for (const auto& kind : {std::array<const char*, 3>{"#0072B2", "#C25400", "#009E73"},
                           std::array<const char*, 3>{"#000000", "#B0468A", "#9A6A00"}}) {
    std::set<std::string> distinct;
    for (const char* colour : kind) {
      EXPECT_TRUE(patterns.count(colour)) << which << ": no curve of " << colour;
      distinct.insert(patterns[colour]);
    }
    EXPECT_EQ(distinct.size(), 3u) << which << ": the patterns of " << kind[0] << " and its kind";
  }
}

// The picture's texts in their order, each line of a paragraph joined to the next by a space.
std::string pictureText(const std::string& svg) {
  const std::regex text(R"(<text [^>]*>([^<]*)</text>)");
  std::string joined;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    joined += (*it)[1].str() + " ";
  }
  return joined;
}

// How light a colour prints in grey: its luma (ITU-R BT.601) as a part of white.
double greyLevel(const std::string& colour) {
  const auto channel = [&](std::size_t at) {
    return static_cast<double>(std::stoi(colour.substr(at, 2), nullptr, 16));
  };
  return (0.299 * channel(1) + 0.587 * channel(3) + 0.114 * channel(5)) / 255;
}

// Every curve dark enough for a laser print: a thick line, or a band's edge, at most half way
// to white in grey; a thin pale forced part at most 65% of the way.
void expectPrintableGreys(const std::string& svg, const std::string& which) {
  const std::regex line(
      R"re(<polyline points="[^"]*" stroke="(#[0-9A-F]{6})" stroke-width="([0-9.]+)")re");
  int curves = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
       ++it) {
    ++curves;
    const bool pale = (*it)[2] == "1.3";
    EXPECT_LE(greyLevel((*it)[1]), pale ? 0.65 : 0.5)
        << which << ": a " << (pale ? "pale" : "thick") << " line of " << (*it)[1];
  }
  EXPECT_GT(curves, 12) << which;
}

// Circuits over the course's range, the slow and the fast, each whose picture or table once
// hid or misdrew its transient among them: the table holds the printed time functions at every
// row, with no oscillation or exponential coarser than its share of samples, and the picture
// is plain text that librsvg draws.
TEST(TransientFiles, CircuitsOfTheCoursesRangeAreNeverAliased) {
  const struct {
    const char* name;
    Circuit circuit;
    bool twoWindows;
  } cases[] = {
      {"ringing_at_5_MHz", {1e-6, 1e-9, 0.1, 1e4, 100, 30}, true},
      {"ringing_at_1.6_MHz", {1e-5, 1e-9, 0.5, 1e4, 100, 30}, true},
      {"a_thousand_source_periods", {1, 0.01, 1000, 1000, 100, 30}, true},
      {"slow_and_fast_roots", {0.1, 1e-3, 1000, 1000, 100, 30}, true},
      {"a_capacitance_with_a_power_of_ten", {0.01, 2e-5, 10, 100, 100, 30}, false},
      {"a_slow_circuit_of_100001_samples", {0.1, 1e-6, 0.1, 1e6, 100, 30}, true},
      {"a_transient_of_40_microseconds", {1e-4, 1e-7, 100, 100, 100, 30}, false},
      {"a_root_of_minus_1e-4", {0.01, 10, 1000, 1, 100, 30}, true},
      {"a_ringing_too_long_for_the_table", {1e-6, 1e-9, 0.001, 1e7, 100, 30}, true},
      {"the_real_roots_example", {0.01, 0.001, 10, 10, 100, 30}, false},
      {"the_complex_roots_example", {0.1, 0.0001, 10, 100, 100, 30}, false},
      {"a_free_part_beside_a_slow_source_band", {3, 1e-2, 1000, 1e4, 300, 180}, true},
      {"a_band_a_little_above_its_curve", {2, 1e-3, 100, 10, 10, 0}, true},
      {"ringing_of_45_periods", {0.01, 1e-7, 1, 1e4, 100, 0}, true},
      {"ringing_of_45_periods_of_2_ms", {0.1, 1e-6, 1, 1e4, 100, 30}, true},
      {"a_course_of_300_ms", {0.5, 1e-5, 500, 5, 100, 45}, false},
      {"a_fast_circuit_switched_at_a_zero_of_the_source", {1e-6, 1e-9, 1000, 0.1, 100, 0}, false},
      {"the_longest_table", {0.1, 1e-6, 0.1, 1e6, 100, 0}, true},
      {"i3_starting_from_zero", {0.1, 2e-5, 10, 100, 100, 30}, false},
      {"near_equal_roots", {1, 0.01105, 23.3, 23.3, 100, 30}, true},
      {"a_spike_of_6_A",
       {0.00163633, 3.04005e-06, 4.614545494, 0.748741817631, 33.15765, 12860.7784},
       true},
  };
  const fs::path pictures = fs::path(TOE_BINARY_DIR) / "graphs";
  fs::create_directories(pictures);
  for (const auto& c : cases) {
    const fs::path work = workFolder(c.name);
    writeFile(work / "keys", keysOf(c.circuit));
    const testing::ProgramResult run =
        runProgram(work / "keys", {"--csv", "t.csv", "--plot", "g.svg"}, work);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.error;
    const Table table = readTable(readFile(work / "t.csv"));
    checkTimes(table, c.name);
    checkPhysics(table, c.circuit, run.output, c.name);
    const PrintedFunctions printed = printedFunctions(run.output, c.circuit);
    checkAgainstPrintedFunctions(table, printed, c.name);
    const double perPeriod = checkNoAliasing(table, printed, c.name);
    RecordProperty(std::string(c.name) + ".rows", static_cast<int>(table.rows()));
    if (std::isfinite(perPeriod)) {
      RecordProperty(std::string(c.name) + ".samples_per_free_period", std::to_string(perPeriod));
    }

    const std::string svg = readFile(work / "g.svg");
    expectPlainText(svg, c.name);
    expectPatternsApart(svg, c.name);
    expectPrintableGreys(svg, c.name);
    // The caption gives the time constants, or the damping and the free period, and how long
    // the transient lasts, whose end the graph marks.
    const std::string text = pictureText(svg);
    const bool complex = run.output.find("ctg(fi)") != std::string::npos;
    EXPECT_NE(text.find(complex ? "1/b\u00A0=" : "τ2\u00A0=\u00A01/|P2|"), std::string::npos)
        << c.name;
    if (complex) {
      EXPECT_NE(text.find("2π/wfree"), std::string::npos) << c.name;
    }
    // Every one of them dies out, within the drawing or beyond it.
    EXPECT_NE(text.find("Переходный процесс длится"), std::string::npos) << c.name;
    const bool endShown = text.find("показаны первые") == std::string::npos;
    EXPECT_EQ(svg.find("stroke-dasharray=\"5 3\"") != std::string::npos, endShown)
        << c.name << ": the mark of the end";
    EXPECT_EQ(svg.find("Начало процесса") != std::string::npos, c.twoWindows)
        << c.name << ": a window for the start";
    fs::copy_file(work / "g.svg", pictures / (std::string(c.name) + ".svg"),
                  fs::copy_options::overwrite_existing);
    expectRenders(work / "g.svg", pictures / (std::string(c.name) + ".png"));
    if (!HasFailure()) fs::remove_all(work);
  }
}

// The cells of a table's lines after its header, each line split at the separator.
std::vector<std::vector<std::string>> cellsOf(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string>& cells = rows.emplace_back();
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ';');) cells.push_back(cell);
  }
  return rows;
}

double cellValue(std::string cell) {
  std::replace(cell.begin(), cell.end(), ',', '.');
  return std::strtod(cell.c_str(), nullptr);
}

// The table a student asks for: a step of their own over a span of their own, which obeys the
// circuit's laws and the printed functions as the transient's own table does; some of its
// columns in their order; a step too coarse for the ringing, written with a warning that names
// it and the largest step that resolves it; and tables of too many rows, refused after the
// report, which is whole, with the least step that fits.
TEST(TransientFiles, TheTableAStudentAsksFor) {
  const fs::path work = workFolder("asked");
  const Circuit ringing{0.01, 1e-7, 1, 1e4, 100, 0};  // 5 kHz, for 10 ms
  writeFile(work / "ringing", keysOf(ringing));
  const fs::path example = TRANSCRIPTS / "real_roots_example.keys";
  const std::string report = readFile(TRANSCRIPTS / "real_roots_example.screen");

  const testing::ProgramResult fine = runProgram(
      work / "ringing", {"--csv", "fine.csv", "--csv-step", "5e-6", "--csv-span", "0.005"}, work);
  ASSERT_EQ(fine.status, 0) << fine.error;
  EXPECT_EQ(fine.error, "") << "a step that resolves every part";
  const Table table = readTable(readFile(work / "fine.csv"));
  ASSERT_EQ(table.rows(), 1001u);
  checkTimes(table, "a fine step");
  for (std::size_t k = 0; k + 1 < table.rows(); ++k) {
    ASSERT_EQ(table.timeUnits[k + 1] - table.timeUnits[k], 5) << "one step throughout, at " << k;
  }
  EXPECT_EQ(table[T].back(), 0.005);
  checkPhysics(table, ringing, fine.output, "a fine step");
  checkAgainstPrintedFunctions(table, printedFunctions(fine.output, ringing), "a fine step");

  // The columns asked for, in their order, the same numbers as in the whole table.
  ASSERT_EQ(
      runProgram(example, {"--csv", "all.csv", "--csv-step", "1e-4", "--csv-span", "0.05"}, work)
          .status,
      0);
  const testing::ProgramResult some = runProgram(
      example,
      {"--csv", "some.csv", "--csv-step", "1e-4", "--csv-span", "0.05", "--csv-columns", "t,i1,uc"},
      work);
  ASSERT_EQ(some.status, 0) << some.error;
  EXPECT_EQ(some.output, report);
  const std::string someText = readFile(work / "some.csv");
  EXPECT_TRUE(someText.starts_with(std::string(BYTE_ORDER_MARK) + "t, с;i1, А;uc, В\r\n"))
      << someText.substr(0, 40);
  const Table all = readTable(readFile(work / "all.csv"));
  const std::vector<std::vector<std::string>> cells = cellsOf(someText);
  ASSERT_EQ(cells.size(), 501u);
  ASSERT_EQ(all.rows(), 501u);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    ASSERT_EQ(cells[k].size(), 3u) << k;
    EXPECT_EQ(cellValue(cells[k][0]), all[T][k]) << k;
    EXPECT_NEAR(cellValue(cells[k][1]), all[I1][k], 1e-11 * largest(all[I1])) << k;
    EXPECT_NEAR(cellValue(cells[k][2]), all[UC][k], 1e-11 * largest(all[UC])) << k;
  }

  // Too coarse for the ringing: the student's choice, with a warning.
  const testing::ProgramResult coarse =
      runProgram(work / "ringing", {"--csv", "coarse.csv", "--csv-step", "1e-4"}, work);
  EXPECT_EQ(coarse.status, 0);
  for (const char* words : {"«coarse.csv» записана с шагом 0.0001 с", "свободных колебаний",
                            "период 198.7\u00A0мкс", "наибольший подходящий шаг — 5e-6 с"}) {
    EXPECT_NE(coarse.error.find(words), std::string::npos) << words << " in " << coarse.error;
  }
  EXPECT_FALSE(std::regex_search(coarse.error, std::regex("[0-9],[0-9]")))
      << "the decimal point of the step typed, throughout: " << coarse.error;
  EXPECT_EQ(coarse.error.find('\n'), coarse.error.size() - 1) << "one line";
  EXPECT_EQ(cellsOf(readFile(work / "coarse.csv")).size(), 101u) << "0.1 ms to 10 ms";

  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    std::vector<std::string> words;
  } refused[] = {
      {"a step of ten million rows over the whole course",
       {"--csv", "many.csv", "--plot", "g.svg", "--csv-step", "1e-9"},
       {"«many.csv» не записана", "10 000 001 строка", "наименьший шаг для него — 1e-7 с"}},
      {"a span too long for the rules' steps",
       {"--csv", "many.csv", "--plot", "g.svg", "--csv-span", "200"},
       {"«many.csv» не записана", "промежуток 200 с", "«--csv-step»"}},
  };
  for (const auto& c : refused) {
    const testing::ProgramResult run = runProgram(work / "ringing", c.arguments, work);
    EXPECT_EQ(run.status, 64) << c.reason;
    EXPECT_FALSE(fs::exists(work / "many.csv")) << c.reason;
    EXPECT_TRUE(fs::exists(work / "g.svg")) << c.reason << ": the graph is written";
    EXPECT_EQ(run.output, fine.output) << c.reason << ": the report is whole";
    for (const std::string& words : c.words) {
      EXPECT_NE(run.error.find(words), std::string::npos) << c.reason << ": " << run.error;
    }
    fs::remove(work / "g.svg");
  }

  // A span of its own with the rules' steps: every part resolved, as in the transient's own.
  ASSERT_EQ(runProgram(example, {"--csv", "span.csv", "--csv-span", "0.1"}, work).status, 0);
  const Table spanned = readTable(readFile(work / "span.csv"));
  EXPECT_EQ(spanned[T].back(), 0.1);
  checkTimes(spanned, "a span of its own");
  const PrintedFunctions printed = printedFunctions(report, circuitOf(example));
  checkAgainstPrintedFunctions(spanned, printed, "a span of its own");
  checkNoAliasing(spanned, printed, "a span of its own");
  if (!HasFailure()) fs::remove_all(work);
}

// The table for a spreadsheet set up for English, read by Python's standard CSV reader: every
// cell a number with a decimal point, the same numbers as the Russian table's.
TEST(TransientFiles, TheEnglishTableReadsAsNumbers) {
  const fs::path work = workFolder("english");
  const fs::path keys = TRANSCRIPTS / "complex_roots_example.keys";
  ASSERT_EQ(runProgram(keys, {"--csv", "ru.csv"}, work).status, 0);
  const testing::ProgramResult run =
      runProgram(keys, {"--csv", "en.csv", "--csv-locale", "en"}, work);
  ASSERT_EQ(run.status, 0) << run.error;
  const Table russian = readTable(readFile(work / "ru.csv"));
  const Table english = readTable(readFile(work / "en.csv"), true);
  EXPECT_EQ(english.column, russian.column);

  writeFile(work / "read.py", R"(import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as table:
    rows = list(csv.reader(table))
assert rows[0] == ["t, с", "e, В", "i1, А", "i2, А", "i3, А", "uc, В", "ul, В"], rows[0]
values = [[float(cell) for cell in row] for row in rows[1:]]
assert all(len(row) == 7 for row in values)
print(len(values), sum(row[3] for row in values))
)");
  const testing::ProgramResult python = runTool("python3", {"read.py", "en.csv"}, work);
  EXPECT_EQ(python.status, 0) << python.error;
  std::istringstream read(python.output);
  std::size_t rows = 0;
  double sum = NAN;
  read >> rows >> sum;
  EXPECT_EQ(rows, russian.rows());
  double expected = 0;
  for (const double x : russian[I2]) expected += x;
  EXPECT_NEAR(sum, expected, 1e-9 * std::fabs(expected));
  if (!HasFailure()) fs::remove_all(work);
}

// The two examples of the report, kept as pictures in the build folder to be looked at.
TEST(TransientFiles, TheExamplesRenderAndTheReportStaysTheSame) {
  const fs::path pictures = fs::path(TOE_BINARY_DIR) / "graphs";
  fs::create_directories(pictures);
  for (const std::string example : {"real_roots_example", "complex_roots_example"}) {
    const fs::path work = workFolder(example);
    const fs::path keys = TRANSCRIPTS / (example + ".keys");
    const testing::ProgramResult plain = runProgram(keys, {}, work);
    const testing::ProgramResult run =
        runProgram(keys, {"--plot", "g.svg", "--csv", "t.csv", "--schematic", "s.svg"}, work);
    EXPECT_EQ(run.status, 0) << example;
    EXPECT_EQ(run.output, readFile(TRANSCRIPTS / (example + ".screen"))) << example;
    EXPECT_EQ(run.output, plain.output) << example;
    EXPECT_EQ(run.error, "") << example;
    EXPECT_EQ(testing::namesIn(work), (std::vector<std::string>{"g.svg", "s.svg", "t.csv"}))
        << example;

    // The schematic holds the circuit's values beside its elements, and librsvg draws it.
    const std::string schematic = readFile(work / "s.svg");
    expectPlainText(schematic, example + " schematic");
    for (const char* text :
         {">R1<", ">10\u00A0Ом<", ">A = 100\u00A0В<", ">B = 30°<", ">i3<", ">ul<"}) {
      EXPECT_NE(schematic.find(text), std::string::npos) << example << ": " << text;
    }
    fs::copy_file(work / "s.svg", pictures / (example + "_schematic.svg"),
                  fs::copy_options::overwrite_existing);
    expectRenders(work / "s.svg", pictures / (example + "_schematic.png"), 4000);

    const std::string svg = readFile(work / "g.svg");
    for (const char* text : {"t, мс", "i, А", "u, В", "L = 0,", "B = 30°", "штриховые"}) {
      EXPECT_NE(svg.find(text), std::string::npos) << example << ": " << text;
    }
    fs::copy_file(work / "g.svg", pictures / (example + ".svg"),
                  fs::copy_options::overwrite_existing);
    expectRenders(work / "g.svg", pictures / (example + ".png"));
    fs::remove_all(work);
  }
}

TEST(TransientFiles, AFileThatCannotBeWrittenLeavesTheReportWhole) {
  // Root may write a read-only file, as `>` may: the program runs as nobody then.
  std::string whyNot;
  const auto place = testing::UnprivilegedPlace::make(TOE_PROGRAM, whyNot);
  if (testing::runningAsRoot() && !place) GTEST_SKIP() << whyNot;
  const fs::path work = place ? place->folder("bad-paths") : workFolder("bad-paths");
  const auto giveToNobody = [&place](const fs::path& path) {
    if (place) {
      EXPECT_EQ(lchown(path.c_str(), testing::NOBODY, testing::NOBODY), 0) << path;
    }
  };
  const fs::path keys = TRANSCRIPTS / "real_roots_example.keys";
  const std::string report = readFile(TRANSCRIPTS / "real_roots_example.screen");
  writeFile(work / "locked.csv", "kept");
  fs::permissions(work / "locked.csv", fs::perms::owner_read | fs::perms::group_read);
  writeFile(work / "old.svg", "an older picture");
  fs::create_directory(work / "folder.svg");
  for (const char* name : {".", "locked.csv", "old.svg", "folder.svg"}) giveToNobody(work / name);
  const struct {
    const char* reason;
    std::vector<std::string> arguments;
    std::string failing;  // the file named in the message
  } cases[] = {
      {"a folder that does not exist", {"--csv", "no-such-folder/t.csv"}, "no-such-folder/t.csv"},
      {"a read-only file", {"--csv", "locked.csv"}, "locked.csv"},
      {"a folder in the file's place", {"--plot", "folder.svg"}, "folder.svg"},
      {"a folder in the schematic's place", {"--schematic", "folder.svg"}, "folder.svg"},
      {"one good file, one bad: the good one is written",
       {"--plot", "old.svg", "--csv", "no-such-folder/t.csv"},
       "no-such-folder/t.csv"},
  };
  for (const auto& c : cases) {
    const testing::ProgramResult run = runProgram(keys, c.arguments, work, place.get());
    EXPECT_EQ(run.status, 73) << c.reason;
    EXPECT_EQ(run.output, report) << c.reason << ": the report is whole";
    EXPECT_NE(run.error.find("«" + c.failing + "» не записан"), std::string::npos)
        << c.reason << ": " << run.error;
    EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << c.reason << ": one line";
  }
  EXPECT_EQ(readFile(work / "locked.csv"), "kept");
  EXPECT_TRUE(readFile(work / "old.svg").starts_with("<?xml")) << "replaced by the new picture";
  EXPECT_EQ(testing::namesIn(work),
            (std::vector<std::string>{"folder.svg", "locked.csv", "old.svg"}))
      << "no temporary file is left";
  fs::permissions(work / "locked.csv", fs::perms::owner_all);
  fs::remove_all(work);
}

TEST(TransientFiles, AStopWritesNoFile) {
  const fs::path work = workFolder("stops");
  const struct {
    const char* reason;
    const char* transcript;
    int status;
  } cases[] = {
      {"a text that is not a number", "comma_decimal_sign", 106},
      {"the division by zero of equal roots", "equal_roots", 200},
      {"the invalid operation of a zero source", "complex_roots_zero_source", 207},
  };
  for (const auto& c : cases) {
    const fs::path keys = TRANSCRIPTS / (std::string(c.transcript) + ".keys");
    const testing::ProgramResult run =
        runProgram(keys, {"--plot", "g.svg", "--csv", "t.csv"}, work);
    EXPECT_EQ(run.status, c.status) << c.reason;
    EXPECT_EQ(run.output, readFile(TRANSCRIPTS / (std::string(c.transcript) + ".screen")))
        << c.reason << ": the report up to the stop, as without the options";
    EXPECT_EQ(run.error,
              "toe-transient: файлы «g.svg» и «t.csv» не записаны: отчёт не завершён (код " +
                  std::to_string(c.status) + ")\n")
        << c.reason;
    EXPECT_TRUE(testing::namesIn(work).empty()) << c.reason;
  }
  fs::remove_all(work);
}

// The schematic is a file of the run like the graph: none after a stop, and one line says so,
// with the other files of the run when there are any.
TEST(TransientFiles, AStopWritesNoSchematic) {
  const fs::path work = workFolder("stopped-schematic");
  const fs::path keys = TRANSCRIPTS / "zero_inductance.keys";
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {{"--schematic", "s.svg"}, "файл «s.svg» не записан"},
      {{"--plot", "g.svg", "--csv", "t.csv", "--schematic", "s.svg"},
       "файлы «g.svg», «t.csv» и «s.svg» не записаны"},
  };
  for (const auto& c : cases) {
    const testing::ProgramResult run = runProgram(keys, c.arguments, work);
    EXPECT_EQ(run.status, 200);
    EXPECT_EQ(run.output, readFile(TRANSCRIPTS / "zero_inductance.screen"));
    EXPECT_EQ(run.error, "toe-transient: " + c.said + ": отчёт не завершён (код 200)\n");
    EXPECT_TRUE(testing::namesIn(work).empty());
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace toe
