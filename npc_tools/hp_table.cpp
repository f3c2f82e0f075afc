/*
 * Evaluates four growth formulas for each level in one loop and appends them as a row to a single
 * string; fractions are cut only when a value is printed.
 */
#include "hp_table.h"

#include <cmath>

namespace {

long long down(double v) { return static_cast<long long>(std::floor(v)); }

}  // namespace

QString hp_table()
{
    QString out = QStringLiteral("NORMAL:BOSS  NORMAL2:BOSS2\r\nLVL\tHP\tHP\tHP\tHP\r\n");
    for (int level = 1; level <= 70; ++level) {
        const double L = level;
        // At level 1 the four values are 21.12, 30.6, 32.76 and 30.6, so the row prints 21, 30, 32
        // and 30.
        const double normal = std::pow(L, 2.0) * 1.12 + 25.0 * L - 5.0;
        const double boss = std::pow(L, 2.0) * 0.6 + 80.0 * L - 50.0;
        const double normal2 = std::pow(L, 2.1) * 1.16 + 31.6 * L;
        const double boss2 = std::pow(L, 2.4) * 0.6 + 80.0 * L - 50.0;
        out += QStringLiteral("@%1\t%2\t%3\t%4\t%5\r\n")
                   .arg(level)
                   .arg(down(normal))
                   .arg(down(boss))
                   .arg(down(normal2))
                   .arg(down(boss2));
    }
    return out;
}
