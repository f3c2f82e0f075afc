#pragma once

#include "ColumnTypes.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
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

// Whole-number ids in ascending order, the order every tool locks NPC rows in; other ids after them.
void sort_ids(QVariantList& ids);

struct Change {
    int row;        // grid row
    double value;   // its new value, or what the tool computes it from
};

// How a row's new value is made from the NPC's stored value (null for NULL), read with a lock inside the
// write's transaction; none when the stored value is no number to compute from.
using FromStored = std::function<std::optional<double>(const QVariant& stored, const Change& change)>;

// Writes the new values of one column into npc_types, rows named by the id in column 1 (rows without an id
// are left out). With `from_stored`, the listed NPCs' stored values are first read with locks (ascending id)
// inside the transaction and each new value is computed from its NPC's stored value, so that a change another
// session committed since the grid was read is built on, never undone; NPCs no longer stored are left out.
// Every value is checked against the column as the server reports it (`types`): one that does not fit is
// refused with a message naming its row, and nothing is sent. Then the values go at most 1000 rows per
// statement. When the database accepts them the cells show what it stores (an integer column rounds 3.5 to 4);
// when it refuses, the reason is shown under the action's name, nothing is changed on tables with transactions,
// and the changed rows' cells show what the database then holds. Messages are shown once the transaction has
// ended. The shared connection must be open. Returns whether the values were written.
bool write_column(qv::IGrid& grid, int col, const std::vector<Change>& changes, const QString& action,
                  column_types::ColumnTypes& types, const FromStored& from_stored = {});

// Reads a typed number of a tool's box that decides what is written. A text that is not wholly a number (or not
// a whole one, with `whole`) is refused: the message names the box (`where`: "The Min box") and says that
// nothing was changed, and none is returned. An empty box gives `empty`, or is refused likewise without one.
std::optional<double> box_number(const QString& where, const QString& text, bool whole,
                                 std::optional<double> empty = std::nullopt);

// Whether the npc_types column holds whole numbers only, as the server reports its type; none (the reason shown
// under the tool's name `action`) when its type could not be read.
std::optional<bool> whole_column(column_types::ColumnTypes& types, const QString& column, const QString& action);

// The main window, created when it is not loaded.
NPC_EDIT& main_window();

}  // namespace bulk
