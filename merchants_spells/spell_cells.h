#pragma once

#include <QVariant>

namespace qv {
class IGrid;
}

// Cells of the spell list grids that were read as NULL: they show a stand-in (0, or nothing) and are
// written back as NULL until the user edits them; the mark travels with copied rows.
namespace spell_cells {

// Writes a value read from the database: NULL shows `shown_for_null` and marks the cell.
void put_read(qv::IGrid& grid, int row, int col, const QVariant& value, const QVariant& shown_for_null);
// Forgets the mark (the user edited the cell).
void unmark(qv::IGrid& grid, int row, int col);
bool read_as_null(const qv::IGrid& grid, int row, int col);
// The cell as a copy takes it: a null QVariant for a marked cell, else its value.
QVariant copy_of(const qv::IGrid& grid, int row, int col);

// The whole number a cell holds (a number, or a text that reads wholly as one); false otherwise.
bool whole_number(const qv::IGrid& grid, int row, int col, qint64& out);

}  // namespace spell_cells
