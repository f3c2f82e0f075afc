/*
 * Reads a grid row's NPC id, refusing fractions and numbers too near the qint64 limit to cast.
 */
#include "ListedNpcs.h"

#include "IGrid.h"
#include "numbers.h"

#include <cmath>

namespace bulk {

std::optional<qint64> row_npc(const qv::IGrid& grid, int row)
{
    double id = 0;
    if (!text::whole_number(grid.CellText(row, 1), id) || std::floor(id) != id || std::fabs(id) >= 9.2e18)
        return std::nullopt;
    return qint64(id);
}

}  // namespace bulk
