// Fuzzes the reading and judging of a student's answer file against two circuits, one of real
// and one of complex roots (the first byte chooses), with the tolerance the second byte draws.
// Whatever a file in UTF-8 holds, the check never fails, counts each given value once, and its
// section is lines of at most the console's width, each ending in CR LF, with no control character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/utf8_character.h"
#include "grading/answer_key.h"
#include "grading/check_text.h"
#include "grading/solution_check.h"
#include "grading/text_encoding_guess.h"

namespace {

[[noreturn]] void fail() { std::abort(); }

void check(bool holds) {
  if (!holds) fail();
}

const toe::VariantRun& runOf(bool complexRoots) {
  static const toe::VariantRun real =
      toe::runVariant({1, "real", {"0.01", "0.001", "10", "10", "100", "30"}});
  static const toe::VariantRun complex =
      toe::runVariant({2, "complex", {"0.1", "0.0001", "10", "100", "100", "30"}});
  return complexRoots ? complex : real;
}

// Each line of the section: CR LF at its end, no other control character, at most the width.
void checkLines(std::string_view section) {
  while (!section.empty()) {
    const std::size_t end = section.find("\r\n");
    check(end != std::string_view::npos);
    std::string_view line = section.substr(0, end);
    section.remove_prefix(end + 2);
    std::size_t columns = 0;
    while (!line.empty()) {
      const std::optional<toe::Utf8Character> character = toe::firstUtf8Character(line);
      check(character.has_value());
      const auto lead = static_cast<unsigned char>(line[0]);
      check(lead >= 0x20 && lead != 0x7F);
      line.remove_prefix(character->size);
      ++columns;
    }
    check(columns <= toe::CHECK_LINE_WIDTH);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const toe::VariantRun& run = runOf((data[0] & 1) != 0);
  static const char* const PERCENTS[] = {"1", "0.2", "5", "10"};
  const std::optional<toe::CheckSettings> settings = toe::checkSettings(PERCENTS[data[1] % 4]);
  check(settings.has_value());
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  // A file in another code page is refused before it is read.
  if (toe::notUtf8Problem(text)) return 0;
  const toe::AnswerFile answers = toe::readAnswerFile(text);
  const toe::SolutionCheck result =
      toe::checkSolution(answers, run.printed, run.inputs, run.lastWords, *settings);
  const toe::CheckCounts counts = toe::countsOf(result);
  check(static_cast<std::size_t>(counts.right + counts.rightByOwnData + counts.wrong) ==
        result.verdicts.size());
  check(result.verdicts.size() <= answers.values.size());
  check((counts.wrong == 0) == (toe::firstWrong(result) == nullptr));
  checkLines(toe::checkSectionText(result));
  return 0;
}
