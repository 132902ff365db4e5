// Exact comparison of a decimal number D * 10^k with a binary one q * 2^f, by big integers:
// an independent judge of whether a conversion chose the nearest extended value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace toe::fuzzing {

// Unsigned integer of any length, held as 32-bit limbs with the least significant first. No zero
// limb stays at the top, so zero is an empty vector and compare can judge by limb count first.
// compareDecimalWithBinary builds both sides from these, clears negative powers of five and two by
// scaling the opposite side, and compares whole numbers without rounding.
class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t value = 0) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  // hi * 2^64 + lo.
  BigUnsigned(std::uint64_t hi, std::uint64_t lo) : BigUnsigned(lo) {
    // Pads the low half to two limbs so that hi starts at bit 64 even when lo is small; trim then
    // drops the zeros if hi is small.
    limbs_.resize(4, 0);
    limbs_[2] = static_cast<std::uint32_t>(hi);
    limbs_[3] = static_cast<std::uint32_t>(hi >> 32);
    trim();
  }
  static BigUnsigned fromDecimal(std::string_view digits) {
    BigUnsigned result;
    for (char c : digits) {
      result.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    }
    return result;
  }
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
  }
  void multiplyByPowerOf5(int count) {
    // 5^13 is the largest power of five that fits a limb. A count of 30 multiplies by it twice,
    // then by 5^4 = 625.
    for (; count >= 13; count -= 13) multiplyAdd(1'220'703'125u);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= 5;
    multiplyAdd(rest);
  }
  void shiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const int whole = bits / 32, part = bits % 32;
    std::vector<std::uint32_t> shifted(static_cast<std::size_t>(whole), 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      // A whole-limb shift is handled apart, since shifting a 32-bit limb by 32 is undefined.
      shifted.push_back(part ? (limb << part) | carry : limb);
      carry = part ? limb >> (32 - part) : 0;
    }
    if (carry != 0) shifted.push_back(carry);
    limbs_ = std::move(shifted);
  }
  friend int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// Sign of digits * 10^decimalExponent - significand * 2^binaryExponent.
inline int compareDecimalWithBinary(std::string_view digits, int decimalExponent,
                                    BigUnsigned significand, int binaryExponent) {
  BigUnsigned left = BigUnsigned::fromDecimal(digits);
  BigUnsigned right = std::move(significand);
  // 10^k = 5^k * 2^k: move the powers of five to whichever side keeps them integral.
  if (decimalExponent >= 0) {
    left.multiplyByPowerOf5(decimalExponent);
  } else {
    right.multiplyByPowerOf5(-decimalExponent);
  }
  // Taking out the smaller power of two leaves both shifts non-negative. For 5 * 10^-1 against 1 *
  // 2^-1, both sides become 5 with no shift, and the result is 0.
  const int lowest = std::min(decimalExponent, binaryExponent);
  left.shiftLeft(decimalExponent - lowest);
  right.shiftLeft(binaryExponent - lowest);
  return compare(left, right);
}

}  // namespace toe::fuzzing
