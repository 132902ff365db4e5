// The x87 unit as the reference of the extended arithmetic, on x86-64 only: its long double
// is the same format, so a value crosses between the two by its bytes. Used by the tests,
// the fuzz targets and the benchmark; the program itself has no long double.
#pragma once

#if !defined(__x86_64__)
#error "the x87 reference exists on x86-64 only"
#endif

#include <cstdint>
#include <cstring>
#include <optional>

#include "numbers/extended.h"
#include "numbers/run_stop.h"

namespace toe::x87 {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double is the x87 double-extended format here");

inline long double toHardware(Ext x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.significand();
  const auto top = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline Ext fromHardware(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::uint16_t top;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  return Ext::fromFields((top & 0x8000) != 0, static_cast<std::uint16_t>(top & 0x7FFF),
                         significand);
}

// The unit's own operations, through volatile operands so that the compiler computes nothing
// ahead.
inline Ext add(Ext a, Ext b) {
  volatile long double x = toHardware(a), y = toHardware(b);
  return fromHardware(x + y);
}
inline Ext subtract(Ext a, Ext b) {
  volatile long double x = toHardware(a), y = toHardware(b);
  return fromHardware(x - y);
}
inline Ext multiply(Ext a, Ext b) {
  volatile long double x = toHardware(a), y = toHardware(b);
  return fromHardware(x * y);
}
inline Ext divide(Ext a, Ext b) {
  volatile long double x = toHardware(a), y = toHardware(b);
  return fromHardware(x / y);
}
inline Ext squareRoot(Ext a) {
  long double x = toHardware(a);
  __asm__ volatile("fsqrt" : "+t"(x));
  return fromHardware(x);
}
// An operation together with the exception flags it raised on the unit: the status word's
// invalid, zero-divide and overflow bits (and the others, which no run stops on). Operands
// and result go through volatile memory between two status instructions that also touch
// memory, so that the operation can be moved neither before the clearing nor after the reading.
inline constexpr std::uint16_t INVALID_FLAG = 0x01;
inline constexpr std::uint16_t ZERO_DIVIDE_FLAG = 0x04;
inline constexpr std::uint16_t OVERFLOW_FLAG = 0x08;

struct Flagged {
  Ext value;
  std::uint16_t flags;
};

enum class Operation { Add, Subtract, Multiply, Divide, SquareRoot };

inline Flagged withFlags(Operation operation, Ext a, Ext b) {
  volatile long double x = toHardware(a), y = toHardware(b), result;
  __asm__ volatile("fnclex" ::: "memory");
  switch (operation) {
    case Operation::Add:
      result = x + y;
      break;
    case Operation::Subtract:
      result = x - y;
      break;
    case Operation::Multiply:
      result = x * y;
      break;
    case Operation::Divide:
      result = x / y;
      break;
    case Operation::SquareRoot: {
      long double radicand = x;
      __asm__ volatile("fsqrt" : "+t"(radicand));
      result = radicand;
      break;
    }
  }
  std::uint16_t status;
  __asm__ volatile("fnstsw %0" : "=m"(status)::"memory");
  return {fromHardware(result), status};
}

// The stop that the flags of one operation call for: an invalid operation wins over a
// division by zero, and that over an overflow; underflow, denormal operands and inexact
// results stop nothing.
inline std::optional<StopCode> stopFor(std::uint16_t flags) {
  if (flags & INVALID_FLAG) return StopCode::InvalidOperation;
  if (flags & ZERO_DIVIDE_FLAG) return StopCode::DivisionByZero;
  if (flags & OVERFLOW_FLAG) return StopCode::Overflow;
  return std::nullopt;
}

// fpatan: arctan(st1 / st0), here arctan(x / 1), as the C library's atanl does it on x86-64.
inline Ext arctangent(Ext a) {
  long double x = toHardware(a), result;
  __asm__ volatile("fld1\n\tfpatan" : "=t"(result) : "0"(x));
  return fromHardware(result);
}

}  // namespace toe::x87
