#pragma once

#include "ColumnTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace qv {
class IGrid;
}

// What the loot panel read of the stored loot it writes over, so that "Save Loot" can tell whether the
// database changed since (a tool, another operator, the server) before it writes the panel's older values.
// Numbers are kept as doubles (NULL stays NULL), texts as texts, so reads of different shape compare alike.
namespace loot {

struct StoredLoot {
    QVariant link;                      // the panel NPC's loottable_id; null when the NPC has no row
    std::optional<QVariantList> table;  // name, mincash, maxcash of the loot table; none when it has no row
    QList<QVariantList> drops;          // lootdrop_id, multiplier, probability, droplimit, mindrop
    QList<QVariantList> items;          // item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level,
                                        // multiplier
};

// What the panel remembers: the stored rows it read, and the panel as it showed them, to tell unsaved edits.
struct PanelMemory {
    StoredLoot read;
    QStringList shown_table;  // lootid and the cash boxes as loaded
    QStringList shown_items;  // lootstuff as loaded
    column_types::ColumnTypes types{
        {QStringLiteral("lootdrop_entries"), QStringLiteral("loottable_entries"), QStringLiteral("loottable"),
         QStringLiteral("npc_types")}};
};

// A value as StoredLoot keeps it: a number column's as a double, a text column's as a text; NULL stays NULL.
QVariant kept_number(const QVariant& v);
QVariant kept_text(const QVariant& v);

// The stored rows of the NPC's link, the loot table and its entries (when `with_table`) and the lootdrop's
// items, in one statement on the shared connection. The reads lock (FOR UPDATE): inside a transaction they see
// the latest committed rows, wait for a change another session has not committed yet, and keep the rows read
// (and the gaps between them) from changing until the transaction ends.
StoredLoot read_stored(qint32 npc_id, qint32 loottable_id, qint32 lootdrop_id, bool with_table);

// What differs between two reads, in words ("the items of lootdrop 10"); the link and the loot table's parts
// only when `with_table`: also a stored link that is not the loot table the panel shows (a list row older than
// the link when the NPC was selected). Rows compare as sets.
QStringList changes(const StoredLoot& was, const StoredLoot& now, qint32 npc_id, qint32 loottable_id,
                    qint32 lootdrop_id, bool with_table);

// Every cell of a grid as shown, row by row, to tell whether the user changed it.
QStringList shown_cells(const qv::IGrid& grid);
// The lootdrop grid and the cash boxes as shown.
QStringList shown_table(const qv::IGrid& lootid, const QString& mincash, const QString& maxcash);

}  // namespace loot
