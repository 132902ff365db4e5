#include "numbers/real48.h"

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/double_conversion.h"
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
// The extended significand's bits below the 40 kept ones.
constexpr int DROPPED_BITS = 64 - SIGNIFICANT_BITS;

Real48::Bytes pack(bool negative, int exponent, std::uint64_t fraction) {
  Real48::Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent + EXPONENT_BIAS);
  for (int i = 1; i < 6; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (negative) bytes[5] |= SIGN_BIT;
  return bytes;
}

// A nonzero stored value is (-1)^negative * significand * 2^(exponent - FRACTION_BITS).
struct StoredFields {
  bool negative;
  std::uint64_t significand;  // the 40 bits, the hidden one set
  int exponent;               // of the leading bit
};

StoredFields unpackStored(const Real48::Bytes& bytes) {
  // The fraction's five bytes, least significant first, written out: every load of a field
  // comes here.
  const std::uint64_t fraction = std::uint64_t{bytes[1]} | (std::uint64_t{bytes[2]} << 8) |
                                 (std::uint64_t{bytes[3]} << 16) | (std::uint64_t{bytes[4]} << 24) |
                                 (std::uint64_t{bytes[5]} << 32);
  return {(bytes[5] & SIGN_BIT) != 0,
          (fraction & FRACTION_MASK) | (std::uint64_t{1} << FRACTION_BITS),
          bytes[0] - EXPONENT_BIAS};
}

}  // namespace

Real48 Real48::store(Ext x) {
  countStep();
  // Zero, and a NaN, which is not at least 2^-128 either (the program never makes one).
  if (x.isZero() || x.isNaN()) return Real48();
  // |x| = significand64 * 2^(exponent - 63), with the leading bit of significand64 set.
  const extended::Unpacked u = extended::unpack(x);
  int exponent = u.exponent - Ext::EXPONENT_BIAS;
  if (exponent < SMALLEST_EXPONENT) return Real48();

  std::uint64_t kept = u.significand >> DROPPED_BITS;
  if ((u.significand >> (DROPPED_BITS - 1)) & 1) ++kept;  // only the 41st bit is looked at
  if (kept >> SIGNIFICANT_BITS) {                         // carried out: 1.0 at the next power
    kept >>= 1;
    ++exponent;
  }
  if (exponent > LARGEST_EXPONENT) runtimeStop(StopCode::Overflow);
  return Real48(pack(u.negative, exponent, kept & FRACTION_MASK));
}

Ext Real48::load() const {
  if (bytes_[0] == 0) return Ext(0);
  const StoredFields x = unpackStored(bytes_);
  return Ext::fromFields(x.negative, static_cast<std::uint16_t>(x.exponent + Ext::EXPONENT_BIAS),
                         x.significand << DROPPED_BITS);
}

double Real48::toDouble() const { return nearestDouble(load()); }

}  // namespace toe
