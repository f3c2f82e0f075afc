#pragma once

#include <QString>
#include <QtGlobal>

namespace qv {
class IGrid;
}

// Reading the loot grids' cells as the loot panel needs them.
namespace loot {

// The number a cell holds wholly: a number, or a text that reads entirely as one (blanks around allowed).
// False for an empty cell or a text such as "12abc".
bool cell_number(const qv::IGrid& grid, int row, int col, double& out);

// A cell as a 32-bit integer: the number it starts with, rounded halves to even; 0 when there is none or
// it does not fit.
qint32 cell_int(const qv::IGrid& grid, int row, int col);

// A number rounded halves to even, as the grids' integer cells are read; 0 when it does not fit.
qint32 round_int(double v);

}  // namespace loot
