// Fuzzes the check of a student's answers: a file of any bytes checked against the runs of the
// report's two examples and of a run that stops, with a tolerance the input's first byte draws.
//
// The section that the check writes (to a terminal, and into the key's folder) holds no byte
// that a terminal obeys (only the CR LF of its lines), is UTF-8 throughout and has no line wider
// than a console; every line of the file that holds more than a comment, and no other, is
// judged, or not reached by a run that stopped, or of the other kind of solution, or named as a
// line not read; and the status is the run's stop, 0 or 1.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "console/utf8_character.h"
#include "grading/answer_file.h"
#include "grading/answer_key.h"
#include "grading/check_text.h"
#include "grading/solution_check.h"
#include "grading/text_of_file.h"
#include "tests/fuzz/fuzz_property.h"

namespace {

const toe::VariantRun& runOf(std::uint8_t which) {
  static const toe::VariantRun runs[] = {
      toe::runVariant({1, "real", {"0.01", "0.001", "10", "10", "100", "30"}}),
      toe::runVariant({1, "complex", {"0.1", "0.0001", "10", "100", "100", "30"}}),
      toe::runVariant({1, "stop", {"0", "0.001", "10", "10", "100", "30"}}),
  };
  return runs[which % 3];
}

// Whether each line of the section is at most the console's width, in characters.
bool fitsTheConsole(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      columns = 0;
      ++i;
      continue;
    }
    const std::optional<toe::Utf8Character> character = toe::firstUtf8Character(text.substr(i));
    if (!character) return false;
    if (++columns > toe::CHECK_LINE_WIDTH) return false;
    i += character->size;
  }
  return true;
}

// Whether the text is UTF-8 whose only controls are the CR LF that end its lines.
bool shownSafely(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<toe::Utf8Character> character = toe::firstUtf8Character(text.substr(i));
    if (!character) return false;
    const char32_t code = character->code;
    if (code == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      i += 2;
      continue;
    }
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
    i += character->size;
  }
  return true;
}

// The numbers of the lines that hold more than a comment and blanks, as the reader sees lines.
std::set<int> linesWithText(std::string_view text) {
  std::set<int> lines;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) lines.insert(number);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const toe::VariantRun& run = runOf(data[0]);
  static const char* const TOLERANCES[] = {"1", "0", "0.2", "5", "100"};
  const toe::CheckSettings settings = *toe::checkSettings(TOLERANCES[(data[0] / 3) % 5]);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const toe::AnswerFile answers = toe::readAnswerFile(bytes);
  const toe::SolutionCheck check = toe::checkSolution(
      answers, run.printed, run.inputs,
      run.status == 0 ? std::string_view() : std::string_view(run.lastWords), settings);
  const std::string text = toe::checkSectionText(check);
  REQUIRE(shownSafely(text));
  REQUIRE(fitsTheConsole(text));

  // A line may hold several values ("A1 = -3.44, A2 = 1.28"), each judged or named.
  std::set<int> accounted;
  for (const toe::ValueVerdict& verdict : check.verdicts) accounted.insert(verdict.given.line);
  for (const toe::GivenValue& given : check.notReached) accounted.insert(given.line);
  for (const toe::OtherKindLine& line : check.otherKind) accounted.insert(line.line);
  for (const toe::UnreadLine& line : check.unread) accounted.insert(line.line);
  REQUIRE(accounted == linesWithText(toe::textOfFile(bytes)));

  const int status = toe::checkStatus(check, run.status);
  REQUIRE(status == run.status || (run.status == 0 && (status == 0 || status == 1)));
  REQUIRE(status != 0 || !toe::nothingGiven(check));
  return 0;
}
