#pragma once

#include "grid_check.h"

#include <QList>
#include <QString>

namespace qv {
class IGrid;
}

// Texts typed into the number cells of a row, judged as the server reads them before the row is read: a text
// that is not wholly a number, a fraction for a whole-number column and more decimals than a decimal column
// keeps are refused (never rounded), the text quoted so that characters one cannot see are named. Empty when
// every typed text of the row is fine; number and empty cells are left to grid_check::read_row.
namespace typed_cells {

QString problem(const qv::IGrid& grid, const QString& list, int row, const QList<grid_check::Column>& cols);

}  // namespace typed_cells
