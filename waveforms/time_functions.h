// The report's time functions as functions of t. Each is the formula of its printed line,
// over the stored values that the line prints (the roots or b and wfree, the constants, the
// forced magnitudes and angles), so that a curve drawn from it is the printed formula.
//
// The values are doubles: a stored value converts to a double exactly, and a graph or a
// table of 12 digits needs neither the extended format's precision nor its range, while
// thousands of samples in the extended arithmetic would be slow for nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "circuit/circuit_state.h"
#include "circuit/root_kind.h"
#include "waveforms/quantity.h"

namespace toe {

// The largest magnitude that the graph and the table show: an axis's range and headroom beyond
// it stay within the doubles. Only a free response that grows (an element of negative value)
// goes further, or to an infinity.
inline constexpr double LARGEST_SHOWN = 1e300;
constexpr bool shown(double x) { return x <= LARGEST_SHOWN && x >= -LARGEST_SHOWN; }

// A1*e^(P1*t) + A2*e^(P2*t): the free response with real roots.
struct AperiodicResponse {
  double A1 = 0, P1 = 0, A2 = 0, P2 = 0;

  // The value given e^(P1*t) and e^(P2*t).
  double at(double e1, double e2) const { return A1 * e1 + A2 * e2; }
};

// M*e^(-b*t)*sin(wfree*t + theta), theta in radians: the free response with complex roots.
struct DampedOscillation {
  double M = 0, b = 0, wfree = 0, theta = 0;

  // The value at t given e^(-b*t).
  double at(double t, double decay) const;
};

// Xm*sin(w*t + psi) at the source's frequency, psi in radians.
struct ForcedSinusoid {
  double Xm = 0, psi = 0;

  // The value at the source's phase w*t, which all the quantities share.
  double at(double sourcePhase) const;
};

struct TimeFunction {
  std::variant<AperiodicResponse, DampedOscillation> free;
  ForcedSinusoid forced;
  // The inductor's current and the capacitor's voltage pass through the switching from zero,
  // as the circuit holds no energy before it, and every quantity does when the source is
  // switched at a zero of its own: their value at t = 0 is exactly 0, which the sum of their
  // rounded terms only comes near.
  bool startsAtZero = false;

  double freeAt(double t) const;
  double forcedAt(double t) const;
  double at(double t) const { return startsAtZero && t == 0 ? 0 : freeAt(t) + forcedAt(t); }
};

// The values of all the quantities at one time after another, each functions[q].at(t) to the
// bit: the quantities share their roots (or b), so the exponential of each distinct rate is
// computed once a time, and none for a rate of zero (the source's), whose argument is a zero.
class TransientValues {
 public:
  explicit TransientValues(const PerQuantity<TimeFunction>& functions);

  void at(double t, PerQuantity<double>& values) const;
  // The same, with each quantity's forced part as well.
  void at(double t, PerQuantity<double>& values, PerQuantity<double>& forced) const;

 private:
  // Two rates a quantity: P1 and P2, or -b twice.
  static constexpr std::size_t MOST_RATES = 2 * QUANTITIES.size();

  // keepForced(q, x) is given each forced part: one loop for both, with no test in it for
  // the table, which does not keep them.
  template <typename KeepForced>
  void evaluate(double t, PerQuantity<double>& values, KeepForced keepForced) const;

  PerQuantity<TimeFunction> functions_;
  std::array<double, MOST_RATES> rates_{};
  std::size_t rateCount_ = 0;
  PerQuantity<std::array<std::size_t, 2>> rateIndex_{};  // each quantity's rates in rates_
  double ofZero_, ofMinusZero_;                          // e^0 and e^-0
};

// The time functions of a finished report on the path its roots took, and the source's
// e(t) = A*sin(wt + B), which has no free part.
PerQuantity<TimeFunction> transientFunctions(const CircuitState& s, RootKind roots);

}  // namespace toe
