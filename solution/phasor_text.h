// A phasor as the report prints it: the magnitude, "*ej" (the factor e^(j*angle)) and the
// angle, each in the same fixed-point field.
#pragma once

#include "circuit/phasor.h"
#include "report/run_context.h"

namespace toe {

// Prints the magnitude, "*ej" and the angle, each as width:decimals.
void writePhasor(RunContext& run, const Phasor& x, int width, int decimals);

}  // namespace toe
