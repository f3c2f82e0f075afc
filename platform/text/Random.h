#pragma once

#include <QtGlobal>

// The program's one pseudo-random generator, seeded from the clock at start.
namespace qv_random {

void seed(quint32 s);
// Uniform in [0, 1).
double rnd();
// Uniform whole number from lo to hi, both included (the bounds may come in either order).
int between(int lo, int hi);

}  // namespace qv_random
