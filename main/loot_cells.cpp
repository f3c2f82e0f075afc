/*
 * Reads grid cells as numbers, strictly in cell_number, which reports failure, and leniently in
 * cell_int and round_int, which fall back to 0.
 */
#include "loot_cells.h"

#include "IGrid.h"
#include "numbers.h"

#include <cmath>

namespace loot {

bool cell_number(const qv::IGrid& grid, int row, int col, double& out)
{
    if (grid.CellIsNumber(row, col)) {
        out = grid.CellNumber(row, col);
        // Infinity and NaN count as no number.
        return std::isfinite(out);
    }
    return text::whole_number(grid.CellText(row, col), out);
}

qint32 round_int(double v)
{
    qint32 out = 0;
    return text::to_int32(v, out) ? out : 0;
}

qint32 cell_int(const qv::IGrid& grid, int row, int col) { return round_int(grid.CellNumber(row, col)); }

}  // namespace loot
