/*
 * Turns two reads of the stored loot, before and after a save that stopped, into one part for each
 * table the save writes. stays_changed has parts_of build that list, then hands it with the names
 * of the tables without transactions to the shared ::stays_changed::message, which makes the text.
 */
#include "loot_stays_changed.h"

#include "StaysChanged.h"

namespace loot {

namespace {

QString link_text(const QVariant& link)
{
    return link.isNull() ? QStringLiteral("no row") : QStringLiteral("loot table %1").arg(link.toLongLong());
}

using ::stays_changed::Part;
using ::stays_changed::row_changes;
using ::stays_changed::rows_part;

QList<Part> parts_of(const StoredLoot& was, const StoredLoot& now, qint32 npc_id, qint32 loottable_id,
                     qint32 lootdrop_id, bool with_table)
{
    // A save of the items alone gives just this part; the others join when with_table is set.
    QList<Part> parts{rows_part(QStringLiteral("lootdrop_entries"), QStringLiteral("the items of lootdrop %1").arg(lootdrop_id),
                                row_changes(was.items, now.items, QStringLiteral("item")))};
    if (!with_table)
        return parts;
    parts << rows_part(QStringLiteral("loottable_entries"), QStringLiteral("the lootdrops of loot table %1").arg(loottable_id),
                       row_changes(was.drops, now.drops, QStringLiteral("lootdrop")));
    // The optionals are compared whole, so a loot table row that appeared or vanished counts as a
    // change too.
    parts << Part{QStringLiteral("loottable"), QStringLiteral("the name and coin of loot table %1").arg(loottable_id),
                  was.table != now.table, QString()};
    // With npc_id 0 there is no NPC whose link could have changed.
    if (npc_id != 0)
        parts << Part{QStringLiteral("npc_types"), QStringLiteral("the loot table of NPC %1").arg(npc_id),
                      was.link != now.link, QStringLiteral("now %1").arg(link_text(now.link))};
    return parts;
}

}  // namespace

QStringList saved_tables()
{
    return {QStringLiteral("lootdrop_entries"), QStringLiteral("loottable_entries"), QStringLiteral("loottable"),
            QStringLiteral("npc_types")};
}

QString stays_changed(const StoredLoot& was, const StoredLoot& now, const QStringList& without_transactions,
                      qint32 npc_id, qint32 loottable_id, qint32 lootdrop_id, bool with_table)
{
    return ::stays_changed::message(parts_of(was, now, npc_id, loottable_id, lootdrop_id, with_table),
                                  without_transactions);
}

}  // namespace loot
