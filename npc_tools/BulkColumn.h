#pragma once

#include "ColumnTypes.h"

#include <QString>
#include <QVariant>
#include <vector>

class NPC_EDIT;

namespace qv {
class IGrid;
}

// What the two bulk column tools (add_sub_field, Random_Field) share: the per-row chance test, the checks of
// the column, and the write of the new values.
namespace bulk {

// One draw of the shared generator: d = floor(r x 100) + 1 (1 to 100); the row changes when chance >= d.
bool chance_hit(float chance);

// The column of the grid's current cell, when a bulk tool may change it. The id column is refused with a
// message (the tool would rename rows behind the grid's back); a caption that is not a known column gives
// an empty name silently.
QString changeable_column(const qv::IGrid& grid, int col);

// A computed value as a bound parameter: whole numbers go as integers, others as real numbers.
QVariant number_param(double v);

// The NPC id in column 1 of a row as a bound value: a whole number goes as an integer, so that the server
// compares numbers with the id column (a text would be converted at every comparison).
QVariant id_param(const qv::IGrid& grid, int row);

struct Change {
    int row;        // grid row
    double value;   // its new value
};

// Writes the new values of one column into npc_types, rows named by the id in column 1 (rows without an id
// are left out). Every value is first checked against the column as the server reports it (`types`): one that
// does not fit is refused with a message naming its row, and nothing is sent. Then the values go in one
// transaction, at most 1000 rows per statement. When the database accepts them the cells show what it stores
// (an integer column rounds 3.5 to 4); when it refuses, the reason is shown under the action's name, nothing is
// changed on tables with transactions, and the changed rows' cells show what the database then holds.
// The shared connection must be open. Returns whether the values were written.
bool write_column(qv::IGrid& grid, int col, const std::vector<Change>& changes, const QString& action,
                  column_types::ColumnTypes& types);

// The main window, created when it is not loaded.
NPC_EDIT& main_window();

}  // namespace bulk
