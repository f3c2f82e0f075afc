#pragma once

#include "grid_check.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace qv {
class IGrid;
}

// Reading and checking what a spell list save writes, before anything is sent: every value against the
// column it goes into, as the server reports that column's type. Each reader returns the message for the first
// problem found (naming the row and the column), or an empty text.
namespace spell_save {

// The written columns of both tables with the server's types (read once per `types`; throws data::DbError
// when they cannot be read).
struct Columns {
    QList<grid_check::Column> entries;  // spellid, type, minlevel, maxlevel, manacost, recast_delay, priority,
                                        // resist_adjust
    QList<grid_check::Column> list;     // name, parent_list, attack_proc, proc_chance
};
Columns server_columns(column_types::ColumnTypes& types);

// One entry to write per row not in `skipped`: the values of the entry columns in their order (NULL where it
// was read as NULL or left empty). Rows whose spell is 0 are checked but not returned.
QString read_entries(const qv::IGrid& NPCspell, const Columns& columns, const QSet<int>& skipped,
                     QList<QVariantList>& entries);

// The list's own columns from master_list's row: name, parent_list, attack_proc, proc_chance.
QString read_list(const qv::IGrid& master_list, int row, const Columns& columns, QVariantList& list);

}  // namespace spell_save
