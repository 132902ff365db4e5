// The greatest magnitude that each quantity reaches over the whole course of the transient,
// and when: the switching overvoltage and the peak currents that a student is asked for, from
// the time functions themselves.
#pragma once

#include <optional>

#include "waveforms/time_functions.h"

namespace toe {

// A peak within this part of the forced amplitude is the steady state's: the transient brings
// no more than the rounding of three digits beyond it, and the moment is where it ends.
inline constexpr double STEADY_EXCESS = 0.005;

struct Peak {
  double value = 0;  // signed: the value of the greatest magnitude
  double t = 0;      // s, a moment at which it is taken
  // Not beyond the forced amplitude by more than STEADY_EXCESS of it.
  bool steady = false;
};

// The peak of f over [0, span]; nothing for a function of more oscillations there than any
// circuit's course has, or beyond the doubles.
std::optional<Peak> peakOf(const TimeFunction& f, double span);

}  // namespace toe
