// The six quantities of the transient that are drawn and tabulated: the source's e(t) and the
// five time functions of the report, in the order of the table's columns.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace toe {

enum class Quantity { E, I1, I2, I3, Uc, Ul };

inline constexpr std::array<Quantity, 6> QUANTITIES = {Quantity::E,  Quantity::I1, Quantity::I2,
                                                       Quantity::I3, Quantity::Uc, Quantity::Ul};

constexpr std::size_t indexOf(Quantity q) { return static_cast<std::size_t>(q); }

// The name as the report writes it, and the unit, in Russian.
constexpr std::string_view nameOf(Quantity q) {
  constexpr std::array<std::string_view, 6> NAMES = {"e", "i1", "i2", "i3", "uc", "ul"};
  return NAMES[indexOf(q)];
}

constexpr bool isCurrent(Quantity q) {
  return q == Quantity::I1 || q == Quantity::I2 || q == Quantity::I3;
}

constexpr std::string_view unitOf(Quantity q) { return isCurrent(q) ? "А" : "В"; }

// Holds one T for each quantity.
template <typename T>
struct PerQuantity {
  std::array<T, QUANTITIES.size()> values{};

  T& operator[](Quantity q) { return values[indexOf(q)]; }
  const T& operator[](Quantity q) const { return values[indexOf(q)]; }
};

}  // namespace toe
