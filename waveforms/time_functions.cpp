#include "waveforms/time_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numbers/double_conversion.h"
#include "numbers/double_functions.h"

namespace toe {
namespace {

// A report angle in degrees, as radians. The whole turns go first, exactly, so that an angle
// of many turns keeps its digits.
double radiansOf(double degrees) { return remainderOf(degrees, 360.0) * (std::numbers::pi / 180); }

double value(const Real48& field) { return field.toDouble(); }

ForcedSinusoid forced(double magnitude, double degrees) { return {magnitude, radiansOf(degrees)}; }

ForcedSinusoid forced(const Phasor& phasor) { return forced(value(phasor.mag), value(phasor.deg)); }

// The lines "i3(t)=", "ul(t)=", "Uc(t)=", "i1(t)=" and "I2(t)=" of real roots: two
// coefficients of e^(P1*t) and e^(P2*t), then the forced term.
PerQuantity<TimeFunction> realRootFunctions(const CircuitState& s) {
  const double P1 = value(s.P1), P2 = value(s.P2);
  const auto aperiodic = [&](double A1, double A2) { return AperiodicResponse{A1, P1, A2, P2}; };
  PerQuantity<TimeFunction> f;
  f[Quantity::I3] = {aperiodic(value(s.A1L), value(s.A2L)), forced(s.I3pr)};
  // ul = L*di3/dt: the coefficients times their roots, printed unrounded.
  f[Quantity::Ul] = {aperiodic(value(s.P1L) * value(s.A1L), value(s.P2L) * value(s.A2L)),
                     forced(value(s.I3pr.mag) * value(s.L) * SOURCE_OMEGA, value(s.I3pr.deg) + 90)};
  f[Quantity::Uc] = {aperiodic(value(s.A1C), value(s.A2C)), forced(s.Ucpr)};
  // i1 = C*duc/dt, in the same way.
  f[Quantity::I1] = {aperiodic(value(s.P1C) * value(s.A1C), value(s.P2C) * value(s.A2C)),
                     forced(value(s.Ucpr.mag) * value(s.C) * SOURCE_OMEGA, value(s.Ucpr.deg) + 90)};
  // i2 = i1 - i3, from the stored coefficients of i1.
  f[Quantity::I2] = {aperiodic(value(s.i1A1) - value(s.A1L), value(s.i1A2) - value(s.A2L)),
                     forced(s.I2f)};
  return f;
}

// The same lines of complex roots: an amplitude and an angle of e^(-b*t)*sin(wfree*t + angle)
// (the report writes the free term with "wt" too), then the forced term. The angles fiL and
// fiC are stored in radians, every other angle in degrees.
PerQuantity<TimeFunction> complexRootFunctions(const CircuitState& s) {
  const double b = value(s.b), wfree = value(s.wfree);
  const auto damped = [&](double M, double theta) { return DampedOscillation{M, b, wfree, theta}; };
  const auto dampedPhasor = [&](const Phasor& free) {
    return damped(value(free.mag), radiansOf(value(free.deg)));
  };
  PerQuantity<TimeFunction> f;
  // fiL and fiC are taken as stored, already in radians: not through radiansOf.
  f[Quantity::I3] = {damped(value(s.Afree), value(s.fiL)), forced(s.I3pr)};
  f[Quantity::Ul] = {dampedPhasor(s.UlFree), forced(value(s.UlfMag), value(s.I3pr.deg) + 90)};
  f[Quantity::Uc] = {damped(value(s.Bfree), value(s.fiC)), forced(s.Ucpr)};
  f[Quantity::I1] = {dampedPhasor(s.I1Free), forced(value(s.I1fMag), value(s.Ucpr.deg) + 90)};
  f[Quantity::I2] = {dampedPhasor(s.I2Free), forced(s.I2f)};
  return f;
}

}  // namespace

double DampedOscillation::at(double t, double decay) const {
  return M * decay * sine(wfree * t + theta);
}

double TimeFunction::freeAt(double t) const {
  if (const auto* a = std::get_if<AperiodicResponse>(&free)) {
    return a->at(exponential(a->P1 * t), exponential(a->P2 * t));
  }
  const auto& d = std::get<DampedOscillation>(free);
  return d.at(t, exponential(-d.b * t));
}

TransientValues::TransientValues(const PerQuantity<TimeFunction>& functions)
    : functions_(functions), ofZero_(exponential(0.0)), ofMinusZero_(exponential(-0.0)) {
  // A rate is known by its bits, so that 0 and -0 stay apart.
  const auto indexOfRate = [&](double rate) {
    for (std::size_t i = 0; i < rateCount_; ++i) {
      if (bitsOfDouble(rates_[i]) == bitsOfDouble(rate)) return i;
    }
    rates_[rateCount_] = rate;
    return rateCount_++;
  };
  for (const Quantity q : QUANTITIES) {
    if (const auto* a = std::get_if<AperiodicResponse>(&functions[q].free)) {
      rateIndex_[q] = {indexOfRate(a->P1), indexOfRate(a->P2)};
    } else {
      const std::size_t decay = indexOfRate(-std::get<DampedOscillation>(functions[q].free).b);
      rateIndex_[q] = {decay, decay};
    }
  }
}

template <typename KeepForced>
void TransientValues::evaluate(double t, PerQuantity<double>& values, KeepForced keepForced) const {
  std::array<double, MOST_RATES> exponentials;
  for (std::size_t i = 0; i < rateCount_; ++i) {
    const double argument = rates_[i] * t;
    if (argument != 0) {
      exponentials[i] = exponential(argument);
    } else {
      exponentials[i] = std::signbit(argument) ? ofMinusZero_ : ofZero_;
    }
  }
  const double sourcePhase = SOURCE_OMEGA * t;
  for (const Quantity q : QUANTITIES) {
    const TimeFunction& f = functions_[q];
    const std::array<std::size_t, 2>& rate = rateIndex_[q];
    const auto* a = std::get_if<AperiodicResponse>(&f.free);
    const double free = a ? a->at(exponentials[rate[0]], exponentials[rate[1]])
                          : std::get<DampedOscillation>(f.free).at(t, exponentials[rate[0]]);
    const double forcedPart = f.forced.at(sourcePhase);
    values[q] = free + forcedPart;
    keepForced(q, forcedPart);
  }
  if (t == 0) {
    for (const Quantity q : QUANTITIES) {
      if (functions_[q].startsAtZero) values[q] = 0;
    }
  }
}

void TransientValues::at(double t, PerQuantity<double>& values) const {
  evaluate(t, values, [](Quantity, double) {});
}

void TransientValues::at(double t, PerQuantity<double>& values, PerQuantity<double>& forced) const {
  evaluate(t, values, [&](Quantity q, double x) { forced[q] = x; });
}

double ForcedSinusoid::at(double sourcePhase) const { return Xm * sine(sourcePhase + psi); }

double TimeFunction::forcedAt(double t) const { return forced.at(SOURCE_OMEGA * t); }

PerQuantity<TimeFunction> transientFunctions(const CircuitState& s, RootKind roots) {
  PerQuantity<TimeFunction> f =
      roots == RootKind::Real ? realRootFunctions(s) : complexRootFunctions(s);
  f[Quantity::E] = {AperiodicResponse{}, forced(value(s.A), value(s.B))};
  f[Quantity::I3].startsAtZero = true;
  f[Quantity::Uc].startsAtZero = true;
  // Switched at a zero of the source, the circuit has nothing to drive at t = 0: with uc and i3
  // at zero, i1 = i2 = e/(R1 + R2) and ul = R2*i2 are zero too, and e itself.
  if (remainderOf(value(s.B), 180) == 0) {
    for (TimeFunction& function : f.values) function.startsAtZero = true;
  }
  return f;
}

}  // namespace toe
