#include "loot_cells.h"

#include "IGrid.h"
#include "numbers.h"

#include <QLocale>
#include <cmath>

namespace loot {

bool cell_number(const qv::IGrid& grid, int row, int col, double& out)
{
    if (grid.CellIsNumber(row, col)) {
        out = grid.CellNumber(row, col);
        return std::isfinite(out);
    }
    static const QLocale c_locale = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    out = c_locale.toDouble(grid.CellText(row, col).trimmed(), &ok);
    return ok && std::isfinite(out);
}

qint32 round_int(double v)
{
    qint32 out = 0;
    return text::to_int32(v, out) ? out : 0;
}

qint32 cell_int(const qv::IGrid& grid, int row, int col) { return round_int(grid.CellNumber(row, col)); }

}  // namespace loot
