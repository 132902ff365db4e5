// Exact integer arithmetic beyond 128 bits, for the conversions between decimal and binary in
// both directions, which must decide a rounding without error.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "numbers/detail/extended_arithmetic.h"
#include "numbers/detail/powers_of_five.h"
#include "numbers/run_stop.h"

namespace toe {

// An unsigned integer in 32-bit limbs, least significant first, in storage of `Capacity` limbs
// reserved once. Every growth is checked against the storage: a bound overlooked ends the run
// with an internal error, never with wrong digits.
template <int Capacity>
class BasicBigInteger {
 public:
  static constexpr int CAPACITY = Capacity;

  BasicBigInteger() = default;
  explicit BasicBigInteger(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = 2;
    trim();
  }

  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{limbs_[i]} * factor;
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) {
      grow(1);
      limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }
  }

  // *this /= divisor, which is not zero; returns the remainder.
  std::uint32_t divideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t dividend = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(dividend / divisor);
      remainder = dividend % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  void multiplyByPowerOf5(int count) {
    constexpr int IN_A_LIMB = 13;  // 5^13 is the largest power of five below 2^32
    for (; count >= IN_A_LIMB; count -= IN_A_LIMB) {
      multiplyAdd(static_cast<std::uint32_t>(POWERS_OF_5[IN_A_LIMB]), 0);
    }
    multiplyAdd(static_cast<std::uint32_t>(POWERS_OF_5[static_cast<std::size_t>(count)]), 0);
  }

  void shiftLeft(int bits) {
    if (size_ == 0 || bits <= 0) return;
    const int whole = bits / 32, part = bits % 32;
    grow(whole + 1);
    limbs_[size_ + whole] = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t moved = std::uint64_t{limbs_[i]} << part;
      limbs_[i + whole + 1] |= static_cast<std::uint32_t>(moved >> 32);
      limbs_[i + whole] = static_cast<std::uint32_t>(moved);
    }
    for (int i = 0; i < whole; ++i) limbs_[i] = 0;
    size_ += whole + 1;
    trim();
  }

  // *this = floor(*this / 2^bits).
  void shiftRight(int bits) {
    const int whole = bits / 32, part = bits % 32;
    if (whole >= size_) {
      size_ = 0;
      return;
    }
    for (int i = 0; i + whole < size_; ++i) {
      const std::uint64_t pair = limb(i + whole) | (std::uint64_t{limb(i + whole + 1)} << 32);
      limbs_[i] = static_cast<std::uint32_t>(pair >> part);
    }
    size_ -= whole;
    trim();
  }

  void add(const BasicBigInteger& other) {
    const int longer = std::max(size_, other.size_);
    std::uint64_t carry = 0;
    for (int i = 0; i < longer; ++i) {
      carry += std::uint64_t{limb(i)} + other.limb(i);
      if (i == size_) {
        grow(1);
        ++size_;
      }
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) {
      grow(1);
      limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }
  }

  friend BasicBigInteger product(const BasicBigInteger& a, const BasicBigInteger& b) {
    BasicBigInteger result;
    if (a.size_ == 0 || b.size_ == 0) return result;
    result.grow(a.size_ + b.size_);
    result.size_ = a.size_ + b.size_;
    std::fill(result.limbs_, result.limbs_ + result.size_, 0u);
    for (int i = 0; i < a.size_; ++i) {
      std::uint64_t carry = 0;
      for (int j = 0; j < b.size_; ++j) {
        carry += std::uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j];
        result.limbs_[i + j] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
      }
      result.limbs_[i + b.size_] = static_cast<std::uint32_t>(carry);
    }
    result.trim();
    return result;
  }

  void shiftRightByOne() {
    for (int i = 0; i < size_; ++i) {
      const std::uint32_t above = i + 1 < size_ ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> 1) | (above << 31);
    }
    trim();
  }

  // *this -= other, which is not larger.
  void subtract(const BasicBigInteger& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.size_) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim();
  }

  bool isZero() const { return size_ == 0; }
  int bitLength() const {
    return size_ == 0 ? 0 : 32 * size_ - std::countl_zero(limbs_[size_ - 1]);
  }

  // The top 128 bits, the leading one at bit 127, with the bits below folded into bit 0.
  extended::Unsigned128 leadingBits() const {
    const int lowest = std::max(bitLength() - 128, 0);
    const auto significand =
        (extended::Unsigned128{bitsFrom(lowest + 64)} << 64) | bitsFrom(lowest);
    bool below = (limb(lowest / 32) & ((std::uint32_t{1} << (lowest % 32)) - 1)) != 0;
    for (int i = 0; i < lowest / 32 && !below; ++i) below = limbs_[i] != 0;
    return (significand << std::clamp(128 - bitLength(), 0, 127)) | (below ? 1 : 0);
  }

  friend int compare(const BasicBigInteger& a, const BasicBigInteger& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  // Room for `limbs` more limbs, or the run ends here.
  void grow(int limbs) const {
    checkInternal(size_ + limbs <= CAPACITY, "a big integer outgrew its storage");
  }
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }
  std::uint32_t limb(int i) const { return i < size_ ? limbs_[i] : 0; }
  // The 64 bits from bit `lowest` up.
  std::uint64_t bitsFrom(int lowest) const {
    const int at = lowest / 32;
    const extended::Unsigned128 window = limb(at) | (std::uint64_t{limb(at + 1)} << 32) |
                                         (extended::Unsigned128{limb(at + 2)} << 64);
    return static_cast<std::uint64_t>(window >> (lowest % 32));
  }
  std::uint32_t limbs_[CAPACITY];
  int size_ = 0;
};

// Long division by restoring, a bit of the quotient at a time from the top: `divisor`, already
// shifted up by `topBit`, is taken from `dividend` wherever it fits and halved after each bit
// (so it is used up); `takeBit` gets each bit, the most significant first, and the remainder
// stays in `dividend`.
template <int Capacity, typename TakeBit>
void longDivision(BasicBigInteger<Capacity>& dividend, BasicBigInteger<Capacity>& divisor,
                  int topBit, TakeBit takeBit) {
  for (int bit = topBit; bit >= 0; --bit) {
    const bool one = compare(dividend, divisor) >= 0;
    if (one) dividend.subtract(divisor);
    takeBit(one);
    divisor.shiftRightByOne();
  }
}

// The conversions between decimal and binary. Their largest value is the exact decimal value
// of the smallest denormal, an odd 64-bit significand times 5^16445: 64 + 16445 * log2(5) =
// 38249 bits, 1196 limbs. (Reading a typed number stays under 10^4934, 16391 bits.)
using BigInteger = BasicBigInteger<1200>;

}  // namespace toe
