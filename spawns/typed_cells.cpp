/*
 * Checks the typed text in a row's number cells, column by column, and returns a message for the
 * first one that does not fit. Nothing is changed or converted in the grid.
 */
#include "typed_cells.h"

#include "IGrid.h"
#include "numbers.h"

#include <cmath>

namespace typed_cells {

QString problem(const qv::IGrid& grid, const QString& list, int row, const QList<grid_check::Column>& cols)
{
    for (const grid_check::Column& c : cols) {
        if (c.kind == grid_check::Kind::Text || grid.CellIsEmpty(row, c.col) || grid.CellIsNumber(row, c.col))
            continue;
        const QString where =
            QStringLiteral("Row %1 of the %2 list: \"%3\"").arg(row).arg(list, grid.ColHeaderText(c.col));
        const QString typed = grid.CellText(row, c.col);
        double v = 0;
        if (!text::whole_number(typed, v))
            return QStringLiteral("%1 must hold a number, not %2.").arg(where, text::quoted(typed)) +
                   grid_check::nothing_saved();
        // A known server type decides alone. Without one, only Integer columns are tested further:
        // 2.5 differs from its floor 2 and is refused, while "1e3" passes as 1000.
        QString why = c.type ? column_types::misfit(*c.type, typed) : QString();
        if (!c.type && c.kind == grid_check::Kind::Integer && v != std::floor(v))
            why = QStringLiteral("it holds whole numbers");
        if (!why.isEmpty())
            return QStringLiteral("%1 cannot hold %2: %3.").arg(where, text::quoted(typed), why) +
                   grid_check::nothing_saved();
    }
    return {};
}

}  // namespace typed_cells
