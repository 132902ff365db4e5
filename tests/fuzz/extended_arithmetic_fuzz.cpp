// Fuzzes the software extended arithmetic against the x87 unit: two operands of 80 bits each,
// any pattern; each of + - * / and the square roots must give the unit's bits, and, for
// finite operands, the checked operator must stop where the unit's flags say, with their code.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/support/extended_operations.h"
#include "tests/support/extended_values.h"
#include "tests/support/stop_code.h"
#include "tests/support/x87.h"

namespace {

using toe::Ext;
using toe::x87::Operation;

Ext operand(const std::uint8_t* bytes) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  return Ext::fromFields((signAndExponent & 0x8000) != 0,
                         static_cast<std::uint16_t>(signAndExponent & Ext::MAX_EXPONENT),
                         significand);
}

bool isFinite(Ext x) { return !x.isNaN() && !x.isInfinity(); }

void compare(Operation operation, Ext a, Ext b) {
  const toe::x87::Flagged hardware = toe::x87::withFlags(operation, a, b);
  if (!toe::testing::sameBits(toe::testing::inSoftware(operation, a, b), hardware.value)) {
    std::abort();
  }
  if (!isFinite(a) || (operation != Operation::SquareRoot && !isFinite(b))) return;
  const auto stop = toe::testing::stopCodeOf([&] { toe::testing::checked(operation, a, b); });
  if (stop != toe::x87::stopFor(hardware.flags)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 20) return 0;
  const Ext a = operand(data), b = operand(data + 10);
  for (Operation operation :
       {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
    compare(operation, a, b);
    compare(operation, b, a);
  }
  compare(Operation::SquareRoot, a, b);
  compare(Operation::SquareRoot, b, a);
  return 0;
}
