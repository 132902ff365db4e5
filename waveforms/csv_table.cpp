#include "waveforms/csv_table.h"

#include "waveforms/decimal_text.h"

namespace toe {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";
constexpr char SEPARATOR = ';';

}  // namespace

std::string csvTable(const TransientSamples& samples) {
  std::string table(BYTE_ORDER_MARK);
  table += "t, с";
  for (const Quantity q : QUANTITIES) {
    table += SEPARATOR;
    table += std::string(nameOf(q)) + ", " + std::string(unitOf(q));
  }
  table += LINE_END;
  for (std::size_t k = 0; k < samples.time.size(); ++k) {
    table += exponentText(samples.time[k], TABLE_DIGITS);
    for (const Quantity q : QUANTITIES) {
      table += SEPARATOR;
      table += exponentText(samples.curves[q].total[k], TABLE_DIGITS);
    }
    table += LINE_END;
  }
  return table;
}

}  // namespace toe
