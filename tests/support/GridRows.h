#pragma once

#include "IGrid.h"

#include <QList>
#include <QStringList>

// The texts of columns 1 to `cols` of every row of a grid, row by row.
inline QList<QStringList> grid_rows(const qv::IGrid& g, int cols)
{
    QList<QStringList> out;
    for (int r = 1; r <= g.RowCount(); ++r) {
        QStringList row;
        for (int c = 1; c <= cols; ++c)
            row << g.CellText(r, c);
        out << row;
    }
    return out;
}
