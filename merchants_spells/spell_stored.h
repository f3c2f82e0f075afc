#pragma once

#include "StaysChanged.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <optional>

// The rows of one spell list as stored, read with locks (FOR UPDATE): inside the save's transaction a change
// another session has not committed yet is waited for and then seen, and no other session changes the rows read
// (nor adds entries to the list) until the save ends.
namespace spell_stored {

// The list's entries: every column name by position, the values of the columns the grid does not show for each
// spell's entry (kept for spells that stay), the entries whose spell is unknown (kept unless replaced), and
// every entry's values but its id, by spell (to tell what a save that stopped part-way left).
struct Entries {
    QStringList columns;
    QHash<qint64, QVariantList> unshown_of_spell;
    QHash<qint64, qint64> unknown_entry_of_spell;  // spellid -> entry id
    stays_changed::KeyedRows by_spell;
};

// The columns of npc_spells_entries that the grid shows, by position: id, npc_spells_id and the entry columns.
constexpr int kShownColumns = 10;

// The list's npc_spells row, every column; none when the list is no longer stored.
std::optional<QVariantList> lock_list(const QVariant& list_id);

Entries lock_entries(const QVariant& list_id);

// What stays changed of the list on tables without transactions, compared with `row` and `entries` as read
// before the save wrote; empty when nothing does.
QString stays_changed_since(const QVariant& list_id, const std::optional<QVariantList>& row,
                            const stays_changed::KeyedRows& entries);

}  // namespace spell_stored
