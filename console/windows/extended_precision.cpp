#include "console/windows/extended_precision.h"

#include <cstdint>

namespace toe {
namespace {

// Bits 8 and 9 of the control word: 00 rounds to 24 bits, 10 to 53, 11 to 64.
constexpr std::uint16_t PRECISION_CONTROL = 0x0300;
constexpr std::uint16_t PRECISION_64_BITS = 0x0300;
constexpr std::uint16_t PRECISION_53_BITS = 0x0200;

// The control word is read and loaded directly: the runtime's _control87 on x64 may ignore
// the precision field, and the instructions do exactly what is asked.
std::uint16_t controlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

}  // namespace

void useFullExtendedPrecision() {
  const auto word =
      static_cast<std::uint16_t>((controlWord() & ~PRECISION_CONTROL) | PRECISION_64_BITS);
  __asm__ volatile("fldcw %0" : : "m"(word));
}

int x87SignificandBits() {
  switch (controlWord() & PRECISION_CONTROL) {
    case PRECISION_64_BITS:
      return 64;
    case PRECISION_53_BITS:
      return 53;
    default:
      return 24;  // 00, and the reserved 01
  }
}

}  // namespace toe
