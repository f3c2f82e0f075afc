/*
 * Uses the grid's per-cell setting as a mark for NULL, so that a cell can show 0 or nothing while
 * a copy still yields NULL.
 */
#include "spell_cells.h"

#include "IGrid.h"
#include "loot_cells.h"

#include <cmath>

namespace spell_cells {

namespace {
constexpr int kReadAsNull = 1;
}

void put_read(qv::IGrid& grid, int row, int col, const QVariant& value, const QVariant& shown_for_null)
{
    grid.setCellValue(row, col, value.isNull() ? shown_for_null : value);
    // Written for other values too, as the cell may still carry the mark of an earlier read.
    grid.setCellSetting(row, col, value.isNull() ? kReadAsNull : 0);
}

void unmark(qv::IGrid& grid, int row, int col) { grid.setCellSetting(row, col, 0); }

bool read_as_null(const qv::IGrid& grid, int row, int col) { return grid.CellSetting(row, col) == kReadAsNull; }

QVariant copy_of(const qv::IGrid& grid, int row, int col)
{
    return read_as_null(grid, row, col) ? QVariant() : grid.CellValue(row, col);
}

bool whole_number(const qv::IGrid& grid, int row, int col, qint64& out)
{
    double v = 0;
    // The bound keeps the cast within qint64, whose largest value is about 9.22e18; 2.5 fails the
    // floor test.
    if (!loot::cell_number(grid, row, col, v) || v != std::floor(v) || std::abs(v) > 9.2e18)
        return false;
    out = static_cast<qint64>(v);
    return true;
}

}  // namespace spell_cells
