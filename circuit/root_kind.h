// Which of the two report paths a circuit takes: the roots of its characteristic equation are
// real (an aperiodic transient) or a complex pair (a damped oscillation).
#pragma once

namespace toe {

// Real for a stored discriminant of zero or more (a double root included), else Complex.
enum class RootKind { Real, Complex };

}  // namespace toe
