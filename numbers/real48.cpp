#include "numbers/real48.h"

#include <cmath>

#include "numbers/run_stop.h"

namespace toe {
namespace {

constexpr int EXPONENT_BIAS = 129;
constexpr int FRACTION_BITS = 39;
constexpr int SIGNIFICANT_BITS = FRACTION_BITS + 1;
constexpr int LARGEST_EXPONENT = 255 - EXPONENT_BIAS;  // of the leading bit, 2^126
constexpr int SMALLEST_EXPONENT = 1 - EXPONENT_BIAS;   // 2^-128
constexpr std::uint64_t FRACTION_MASK = (std::uint64_t{1} << FRACTION_BITS) - 1;
constexpr std::uint8_t SIGN_BIT = 0x80;

Real48::Bytes pack(bool negative, int exponent, std::uint64_t fraction) {
  Real48::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent + EXPONENT_BIAS);
  for (int i = 1; i < 6; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (negative) bytes[5] |= SIGN_BIT;
  return bytes;
}

// A nonzero stored value is (-1)^negative * significand * 2^exponent.
struct Unpacked {
  bool negative;
  std::uint64_t significand;  // the 40 bits, the hidden one set
  int exponent;               // of the lowest bit
};

Unpacked unpack(const Real48::Bytes& bytes) {
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[static_cast<std::size_t>(i)];
  return {(bytes[5] & SIGN_BIT) != 0,
          (fraction & FRACTION_MASK) | (std::uint64_t{1} << FRACTION_BITS),
          bytes[0] - EXPONENT_BIAS - FRACTION_BITS};
}

}  // namespace

Real48 Real48::store(long double x) {
  countStep();
  const long double magnitude = std::fabs(x);
  if (!(magnitude >= std::ldexp(1.0L, SMALLEST_EXPONENT))) return Real48();

  // magnitude = significand64 * 2^(exponent - 63), with the leading bit of significand64 set.
  int exponent = 0;
  const long double mantissa = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  --exponent;
  const auto significand64 = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));

  constexpr int DROPPED_BITS = 64 - SIGNIFICANT_BITS;
  std::uint64_t kept = significand64 >> DROPPED_BITS;
  if ((significand64 >> (DROPPED_BITS - 1)) & 1) ++kept;  // only the 41st bit is looked at
  if (kept >> SIGNIFICANT_BITS) {                         // carried out: 1.0 at the next power
    kept >>= 1;
    ++exponent;
  }
  if (exponent > LARGEST_EXPONENT) runtimeStop(StopCode::Overflow);
  return Real48(pack(std::signbit(x), exponent, kept & FRACTION_MASK));
}

long double Real48::load() const {
  if (bytes_[0] == 0) return 0.0L;
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes_[static_cast<std::size_t>(i)];
  fraction &= FRACTION_MASK;
  const std::uint64_t significand = fraction | (std::uint64_t{1} << FRACTION_BITS);
  const long double magnitude =
      std::ldexp(static_cast<long double>(significand), bytes_[0] - EXPONENT_BIAS - FRACTION_BITS);
  return (bytes_[5] & SIGN_BIT) ? -magnitude : magnitude;
}

double Real48::toDouble() const {
  if (bytes_[0] == 0) return 0.0;
  const Unpacked x = unpack(bytes_);
  const double magnitude = std::ldexp(static_cast<double>(x.significand), x.exponent);
  return x.negative ? -magnitude : magnitude;
}

}  // namespace toe
