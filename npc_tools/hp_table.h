#pragma once

#include <QString>

// The hit points by level, L = 1 to 70: two heading lines, then "@" L TAB normal TAB boss TAB normal2
// TAB boss2, every line ending with CR LF. Each value is computed in double precision, every step
// rounded to a double (this file is built without floating-point contraction), then rounded down.
QString hp_table();
