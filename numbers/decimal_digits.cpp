#include "numbers/decimal_digits.h"

#include <algorithm>
#include <cstdint>

#include "numbers/detail/big_integer.h"
#include "numbers/detail/eighteen_digits.h"
#include "numbers/detail/fast_decimal_digits.h"
#include "numbers/detail/sixteen_digits.h"
#include "numbers/run_stop.h"

namespace toe {
namespace {

// An integer's decimal digits in limbs of nine, least significant first: what the leading
// digits are read from. Its room is that of the largest exact decimal value, the smallest
// denormal's (38249 bits, 11515 digits).
class DecimalLimbs {
 public:
  static constexpr std::uint32_t BASE = 1'000'000'000;
  static constexpr int DIGITS_PER_LIMB = 9;
  static constexpr int CAPACITY = 1280;

  // Takes `integer`'s digits, leaving it zero.
  explicit DecimalLimbs(BigInteger& integer) {
    do {
      checkInternal(size_ < CAPACITY, "a decimal value outgrew its digits' storage");
      limbs_[size_++] = integer.divideBy(BASE);
    } while (!integer.isZero());
  }

  int size() const { return size_; }
  std::uint32_t limb(int i) const { return limbs_[i]; }  // 0 is the least significant

 private:
  std::uint32_t limbs_[CAPACITY];
  int size_ = 0;
};

// The lowest `width` decimal digits of a limb, most significant first, written from the last
// place back so that no digit is moved twice.
void writeLimb(std::uint32_t limb, int width, char* out) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + limb % 10);
    limb /= 10;
  }
}

}  // namespace

bool carryThroughNines(std::span<char> digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  return true;
}

bool addUnitInLastPlace(std::string& digits) {
  if (!carryThroughNines(digits)) return false;
  digits.insert(digits.begin(), '1');
  return true;
}

DecimalDigits roundedToEighteenDigits(std::span<const char> leading, int exponent,
                                      bool restNonZero) {
  constexpr std::size_t COUNT = DecimalDigits::COUNT;
  DecimalDigits result;
  result.zero = false;
  result.exponent = exponent;
  result.digits.fill('0');
  std::copy_n(leading.begin(), std::min(leading.size(), COUNT), result.digits.begin());
  if (leading.size() <= COUNT) return result;
  for (std::size_t i = COUNT + 1; i < leading.size() && !restNonZero; ++i) {
    restNonZero = leading[i] != '0';
  }
  const char next = leading[COUNT];
  const bool lastOdd = (result.digits.back() - '0') % 2 == 1;
  if ((next > '5' || (next == '5' && (restNonZero || lastOdd))) &&
      carryThroughNines(result.digits)) {
    result.digits.front() = '1';  // all nines: the next power of ten
    ++result.exponent;
  }
  return result;
}

DecimalDigits toDecimalDigits(Ext x) {
  if (const std::optional<DecimalDigits> fast = fastDecimalDigits(x)) return *fast;
  return exactDecimalDigits(x);
}

DecimalDigits exactDecimalDigits(Ext x) {
  if (x.significand() == 0) return DecimalDigits{};
  const auto [significand, binaryExponent] = oddSignificandOf(x);

  // Exactly: x = integer * 10^decimalShift, since 2^-k = 5^k * 10^-k.
  BigInteger exact(significand);
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    exact.shiftLeft(binaryExponent);
  } else {
    exact.multiplyByPowerOf5(-binaryExponent);
    decimalShift = binaryExponent;
  }
  const DecimalLimbs integer(exact);

  // The leading digits, one limb at a time until the digit after the 18th is there; of the
  // rest only whether any is nonzero matters.
  constexpr int WANTED = DecimalDigits::COUNT + 1;
  char leading[WANTED + DecimalLimbs::DIGITS_PER_LIMB];
  int top = integer.size() - 1;
  int count = digitCount(integer.limb(top));
  writeLimb(integer.limb(top), count, leading);
  const int totalDigits = count + DecimalLimbs::DIGITS_PER_LIMB * top;
  int next = top - 1;
  for (; count < WANTED && next >= 0; --next) {
    writeLimb(integer.limb(next), DecimalLimbs::DIGITS_PER_LIMB, leading + count);
    count += DecimalLimbs::DIGITS_PER_LIMB;
  }
  bool restNonZero = false;
  for (; next >= 0 && !restNonZero; --next) restNonZero = integer.limb(next) != 0;
  return roundedToEighteenDigits({leading, static_cast<std::size_t>(count)},
                                 totalDigits - 1 + decimalShift, restNonZero);
}

}  // namespace toe
