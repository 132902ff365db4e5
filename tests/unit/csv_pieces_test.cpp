// The table handed over in pieces: together they are the whole table, each about the piece's
// size, and a writer that refuses one gets no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "waveforms/csv_table.h"
#include "waveforms/table_grid.h"
#include "waveforms/time_scales.h"

namespace toe {
namespace {

// A long table: a slow exponential beside a fast one, under the source's sinusoid.
PerQuantity<TimeFunction> slowAndFast() {
  PerQuantity<TimeFunction> functions;
  for (TimeFunction& f : functions.values) {
    f = {AperiodicResponse{-0.5, -2, 0.25, -40000}, ForcedSinusoid{1.5, 0.3}};
  }
  functions[Quantity::E] = {AperiodicResponse{}, ForcedSinusoid{100, 0.5}};
  return functions;
}

TEST(CsvPieces, ThePiecesMakeTheWholeTableAndAreOfTheirSize) {
  const PerQuantity<TimeFunction> functions = slowAndFast();
  const TableGrid grid = chooseTableGrid(timeScalesOf(functions), spanOf(timeScalesOf(functions)));
  const std::optional<CsvTable> table = CsvTable::prepare(functions, grid, CsvLocale::Russian);
  ASSERT_TRUE(table);
  std::vector<std::string> pieces;
  ASSERT_TRUE(table->writeTo([&](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  }));
  ASSERT_GT(pieces.size(), 3u) << "a table of " << grid.rows() << " rows in more than a few";
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    joined += pieces[i];
    // Each piece ends a row, and all but the last reach the piece's size by less than a row.
    EXPECT_EQ(pieces[i].substr(pieces[i].size() - 2), "\r\n") << "piece " << i;
    if (i + 1 < pieces.size()) {
      EXPECT_GE(pieces[i].size(), CsvTable::PIECE_SIZE) << "piece " << i;
      EXPECT_LT(pieces[i].size(), CsvTable::PIECE_SIZE + 200) << "piece " << i;
    }
  }
  // No row lost or split at a piece's end: the header and every row, each with all its cells.
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = joined.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, grid.rows() + 1);
  std::size_t start = 0;
  for (std::size_t row = 0; row <= grid.rows(); ++row) {
    const std::size_t end = joined.find("\r\n", start);
    const std::string_view line(joined.data() + start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 6) << "line " << row << ": " << line;
    start = end + 2;
  }
}

TEST(CsvPieces, AWriterThatRefusesGetsNoMore) {
  const PerQuantity<TimeFunction> functions = slowAndFast();
  const TableGrid grid = chooseTableGrid(timeScalesOf(functions), spanOf(timeScalesOf(functions)));
  const std::optional<CsvTable> table = CsvTable::prepare(functions, grid, CsvLocale::English);
  ASSERT_TRUE(table);
  int calls = 0;
  EXPECT_FALSE(table->writeTo([&](std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2) << "the refused second piece is the last one asked";
}

TEST(CsvPieces, ATableBeyondTheShownValuesIsNotPrepared) {
  PerQuantity<TimeFunction> functions = slowAndFast();
  functions[Quantity::I1] = {AperiodicResponse{1, 5000, 0, 0}, ForcedSinusoid{1, 0}};
  const TableGrid grid = chooseTableGrid(timeScalesOf(functions), spanOf(timeScalesOf(functions)));
  EXPECT_FALSE(CsvTable::prepare(functions, grid, CsvLocale::Russian)) << "e^(5000 t) grows";
}

// A person's text in a cell is shown, never run: what starts as a formula does and is no number
// gets the apostrophe that spreadsheets read as "text".
TEST(CsvTextCell, KeepsFormulasFromRunning) {
  const CsvDialect russian = csvDialectOf(CsvLocale::Russian);
  const CsvDialect english = csvDialectOf(CsvLocale::English);
  const struct {
    const char* text;
    const CsvDialect& dialect;
    const char* cell;
  } cases[] = {
      {"=HYPERLINK(\"http://x\";\"y\")", russian, "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
      {"=1+2", russian, "'=1+2"},
      {"+7 999 123", russian, "'+7 999 123"},
      {"-cmd|' /C calc'!A0", russian, "'-cmd|' /C calc'!A0"},
      {"@SUM(A1)", english, "'@SUM(A1)"},
      {"\tx", russian, "'\tx"},
      {"-5", russian, "-5"},
      {"-5,5", russian, "-5,5"},  // numbers stay numbers
      {"+2.5e3", english, "+2.5e3"},
      {"-", russian, "'-"},
      {"Иванов", russian, "Иванов"},
      {"a=b", russian, "a=b"},  // only at the start
      {"", russian, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(csvTextCell(c.text, c.dialect), c.cell) << c.text;
}

}  // namespace
}  // namespace toe
