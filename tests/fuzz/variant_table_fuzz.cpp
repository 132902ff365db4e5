// Fuzzes the teacher's table of variants and the names of the files made from it. The input's
// first byte draws what the key writes (whether each variant's check goes beside its report,
// and how long a name the folder takes), the rest is the table's bytes.
//
// A table without problems gives as many variants as it says, each with a name in NFC of
// UTF-8 with no control character, six numbers the dialogue reads, and files whose names are
// safe on every system (no character Windows refuses, no control character, not hidden, not an
// option, not a device of Windows, no end Windows drops), within the folder's limit and apart
// from each other and from the key's own file in any case of their letters. A table with
// problems lists at most the first few of them, by row. And any name at all, the table's or
// not, makes a safe name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "console/line_buffer.h"
#include "console/nfc.h"
#include "console/utf8_character.h"
#include "grading/report_file_name.h"
#include "grading/variant_table.h"
#include "numbers/number_parser.h"
#include "tests/fuzz/fuzz_property.h"

namespace {

bool isUtf8WithoutControls(std::string_view text) {
  while (!text.empty()) {
    const std::optional<toe::Utf8Character> character = toe::firstUtf8Character(text);
    if (!character || toe::isControlCharacter(text.substr(0, character->size))) return false;
    text.remove_prefix(character->size);
  }
  return true;
}

// A report's or a check's name: the ending, and before it a name that is safe.
void requireSafeName(const std::string& file, std::string_view ending) {
  REQUIRE(file.size() > ending.size() && file.ends_with(ending));
  const std::string_view name = std::string_view(file).substr(0, file.size() - ending.size());
  REQUIRE(isUtf8WithoutControls(file));
  REQUIRE(name.find_first_of("\\/:*?\"<>|") == std::string_view::npos);
  REQUIRE(!name.starts_with('.') && !name.starts_with('-'));
  REQUIRE(!toe::isWindowsDeviceName(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // Any bytes at all as a name.
  const std::string anyName = toe::reportFileName(bytes.substr(0, 300));
  requireSafeName(anyName, ".txt");
  REQUIRE(!anyName.ends_with(" .txt") && !anyName.ends_with("..txt"));

  toe::VariantFiles files;
  files.withChecks = (settings & 1) != 0;
  constexpr std::size_t LIMITS[] = {255, 143, 40, 12};
  files.longestName = LIMITS[(settings >> 1) % std::size(LIMITS)];
  files.reservedNames = {"key.incomplete.txt"};
  const toe::VariantTable table(bytes, files);

  REQUIRE(table.problems().size() <= toe::VariantTable::PROBLEMS_KEPT);
  REQUIRE(table.problems().size() <= table.problemCount());
  REQUIRE(table.problems().empty() == (table.problemCount() == 0));
  long lastRow = 0;
  for (const std::string& problem : table.problems()) {
    REQUIRE(problem.starts_with("строка ") || problem == "в таблице нет ни одного варианта");
    if (!problem.starts_with("строка ")) continue;
    const long row = std::strtol(problem.c_str() + std::string_view("строка ").size(), nullptr, 10);
    REQUIRE(row >= lastRow && row > 0);
    lastRow = row;
  }
  if (table.problemCount() > 0) return 0;

  std::set<std::string> folded = {toe::foldedFileName("key.incomplete.txt")};
  std::size_t count = 0;
  int lastVariantRow = 0;
  REQUIRE(table.forEach([&](const toe::Variant& variant) {
    ++count;
    REQUIRE(variant.row > lastVariantRow);
    lastVariantRow = variant.row;
    REQUIRE(!variant.name.empty() && isUtf8WithoutControls(variant.name));
    REQUIRE(toe::nfcOf(variant.name) == variant.name);
    for (const std::string& key : variant.keys) REQUIRE(!toe::parseNumber(key).error);
    const std::string report = toe::reportFileName(variant.name);
    requireSafeName(report, ".txt");
    REQUIRE(report.size() <= files.longestName);
    REQUIRE(folded.insert(toe::foldedFileName(report)).second);
    if (files.withChecks) {
      const std::string check = toe::checkFileName(variant.name);
      requireSafeName(check, ".check.txt");
      REQUIRE(check.size() <= files.longestName);
    }
    return true;
  }));
  REQUIRE(count == table.size() && count > 0);
  // No check lies on another's report.
  if (files.withChecks) {
    table.forEach([&](const toe::Variant& variant) {
      REQUIRE(folded.count(toe::foldedFileName(toe::checkFileName(variant.name))) == 0);
      return true;
    });
  }
  return 0;
}
