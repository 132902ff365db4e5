#include "dialogue/dialogue_flow.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "circuit/circuit_state.h"
#include "console/utf8_character.h"
#include "numbers/run_stop.h"
#include "report/number_input.h"
#include "report/run_context.h"
#include "solution/program_unit.h"
#include "solution/roots.h"
#include "solution/steady_state.h"
#include "transient_complex/capacitor.h"
#include "transient_complex/current_i2.h"
#include "transient_complex/inductor.h"
#include "transient_real/capacitor.h"
#include "transient_real/current_i2.h"
#include "transient_real/inductor.h"

namespace toe {
namespace {

constexpr std::string_view TITLE_LINES[] = {
    "  ------------------------Программа расчёта по ТОЭ-------------------------",
    "  ---------------Переходные процессы в цепях переменного тока--------------",
};
// The maker's lines: the program with the version whose report this is, so that a report handed
// in names the program that printed it, then where its help is and how to report a fault. The
// report is the same bytes on every system, so these name only what each one has: the option,
// and the README and SUPPORT texts that every release file carries.
constexpr std::string_view MAKER_LINES[] = {
    "toe-transient " TOE_VERSION,
    "Справка: toe-transient --help и README",
    "Как сообщить об ошибке: SUPPORT",
};
constexpr std::size_t TITLE_WIDTH = 75;  // characters, the two leading spaces included
constexpr std::string_view TITLE_PRESS_ANY_KEY =
    "  -------------------Для продолжения нажмите любую клавишу-----------------";
constexpr std::string_view SOLUTION_HEADER =
    "-----------------------------Решение--------------------------------";
constexpr std::string_view PAUSE_LINE = "Для продолжения нажмите inter";
constexpr std::string_view CLOSING_LINE = "Для завершения работы нажмите inter";

void writeLine(RunContext& run, std::string_view text) {
  run.writeText(text);
  run.writeLineEnd();
}

void writeEmptyLines(RunContext& run, int count) {
  for (int i = 0; i < count; ++i) run.writeLineEnd();
}

// The typed value goes straight into its field: a number beyond the Real48 range stops the
// run there, one too small becomes zero.
void readInput(RunContext& run, std::string_view prompt, Real48& field, NumberInput& input) {
  run.writeText(prompt);
  field = input.readReal();
  input.skipLine();
}

// A title line in the frame of the others: two spaces, dashes, the text, dashes, the text a
// little left of the middle as the fixed lines have it.
std::string framedTitleLine(std::string_view text) {
  // Characters, not bytes: the title is Cyrillic.
  const std::size_t dashes = TITLE_WIDTH - 2 - utf8CharacterCount(text);
  const std::size_t left = dashes / 2;
  return "  " + std::string(left, '-') + std::string(text) + std::string(dashes - left, '-');
}

void showTitleScreen(RunContext& run) {
  Console& console = run.console();
  console.clearScreen();
  writeEmptyLines(run, 3);
  for (std::string_view line : TITLE_LINES) writeLine(run, line);
  for (std::string_view text : MAKER_LINES) writeLine(run, framedTitleLine(text));
  writeEmptyLines(run, 3);
  writeLine(run, TITLE_PRESS_ANY_KEY);
  console.waitForKey();
  console.clearScreen();
}

void readInputs(RunContext& run, CircuitState& s, NumberInput& input) {
  enterUnit(run, Unit::Dialogue);
  readInput(run, "Введите значение индуктивности L, Гн  ", s.L, input);
  readInput(run, "Введите значение ёмкости C, Ф  ", s.C, input);
  readInput(run, "Введите значение сопротивления R1, Ом  ", s.R1, input);
  readInput(run, "Введите значение сопротивления R2, Ом  ", s.R2, input);
  writeLine(run, "Значение ЭДС представлено в след. виде: e(t)=A*sin(wt+B)");
  readInput(run, "Введите значение A для e(t)  ", s.A, input);
  readInput(run, "Введите значение B для e(t)  ", s.B, input);
}

// Waits for a whole new line (Enter) and discards what was typed on it.
void waitForEnter(NumberInput& input) { input.skipLine(); }

// Fills `report` as the report goes, and `typed` once the six values are read; returns whether
// the run ended waiting for Enter.
bool runReport(RunContext& run, FinishedReport& report, std::optional<TypedValues>& typed) {
  CircuitState& s = report.state;
  NumberInput input(run.console());
  showTitleScreen(run);
  readInputs(run, s, input);
  typed = TypedValues{s.L, s.C, s.R1, s.R2, s.A, s.B};
  writeLine(run, SOLUTION_HEADER);
  report.roots = solveCharacteristicEquation(run, s);
  computeSteadyState(run, s);
  writeLine(run, PAUSE_LINE);
  waitForEnter(input);

  if (report.roots == RootKind::Real) {
    reportInductorRealRoots(run, s);
    reportCapacitorRealRoots(run, s);
    reportCurrentI2RealRoots(run, s);
    writeLine(run, CLOSING_LINE);
    waitForEnter(input);
    return true;
  }
  // The oscillatory report ends with its last line: no closing prompt, no wait.
  reportInductorComplexRoots(run, s);
  reportCapacitorComplexRoots(run, s);
  reportCurrentI2ComplexRoots(run, s);
  return false;
}

RunOutcome consoleLost() {
  return RunOutcome{RunEnd::ConsoleLost, statusCode(ExitStatus::ConsoleLost), {}, false, {}, {}};
}

// Puts the last words of a stopped run on the screen, whatever else happens meanwhile.
RunOutcome finishWith(Console& console, RunEnd end, std::string lastWords, int status) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      console.write(lastWords + "\r\n");
      console.flush();
      break;
    } catch (const BreakKeyPressed&) {
      // Pressed again while ending: the run is ending anyway, so write the text once more.
    } catch (const ConsoleLost&) {
      return consoleLost();
    }
  }
  return RunOutcome{end, status, std::move(lastWords), false, {}, {}};
}

}  // namespace

void holdTheLastScreen(Console& console) {
  try {
    console.write("Для выхода нажмите любую клавишу");
    console.waitForKey();
  } catch (const BreakKeyPressed&) {
    // The person wants out: that is what the key was waited for.
  } catch (const ConsoleLost&) {
  }
}

RunOutcome runDialogue(Console& console, std::vector<PrintedNumber>* record) {
  RunContext run(console, record);
  std::optional<TypedValues> typed;
  RunOutcome outcome;
  try {
    FinishedReport report;
    const bool endedWaitingForEnter = runReport(run, report, typed);
    console.flush();
    outcome = RunOutcome{RunEnd::Complete,
                         statusCode(ExitStatus::Normal),
                         {},
                         endedWaitingForEnter,
                         std::move(report),
                         {}};
  } catch (const RunStop& stop) {
    outcome = finishWith(console, RunEnd::Stopped, stopMessage(stop), static_cast<int>(stop.code));
  } catch (const InternalFault& fault) {
    outcome = finishWith(console, RunEnd::Stopped, internalFaultMessage(fault),
                         statusCode(ExitStatus::InternalError));
  } catch (const BreakKeyPressed&) {
    outcome = finishWith(console, RunEnd::BreakKey, "^C", statusCode(ExitStatus::BreakKey));
  } catch (const ConsoleLost&) {
    outcome = consoleLost();
  }
  outcome.typed = typed;
  return outcome;
}

}  // namespace toe
