/*
 * Turns the rows of the main grid into a list of NPCs and their loot tables, and checks that list
 * against the database before a loot tool writes. The list from listed feeds both tables, which
 * reduces it to distinct table ids, and stored_differs, which compares it row by row with what is
 * stored. Nothing is kept between calls, and a mismatch comes back as text for the caller to
 * report.
 */
#include "ListedLoot.h"

#include "IGrid.h"
#include "Module1.h"
#include "NpcIdShares.h"
#include "StaysChanged.h"
#include "loot_cells.h"

#include <QHash>
#include <QSet>

namespace listed_loot {

namespace {

// The stored loot table of each NPC in `ids` that is still stored (NULL reads 0), read with a shared lock by
// ascending id. Runs of consecutive ids go as ranges, so a listed zone or level range takes a statement or two.
QHash<qint64, qint32> stored_tables(const QList<qint64>& ids)
{
    const auto shares = npc_ids::id_shares(npc_ids::ascending_unique({ids.begin(), ids.end()}),
                                           [] { return npc_ids::has_json_table(Module1::db_conn); });
    QHash<qint64, qint32> stored;
    const QHash<qint64, QVariant> read = npc_ids::stored_column(Module1::db_conn, QStringLiteral("loottable_id"),
                                                                shares, QStringLiteral(" LOCK IN SHARE MODE"));
    // An NPC without a stored row gets no entry, which is how stored_differs tells a deleted NPC
    // from one whose table is 0.
    for (auto it = read.constBegin(); it != read.constEnd(); ++it)
        stored.insert(it.key(), qint32(it->toLongLong()));
    return stored;
}

}  // namespace

QList<Npc> listed(const qv::IGrid& grid, int table_col)
{
    QList<Npc> out;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        double id = 0;
        // A fractional id fails the round trip through qint64: 1201.5 becomes 1201 and the row is
        // skipped. With a table_col of 0 or less, every table is 0.
        if (loot::cell_number(grid, r, 1, id) && id == qint64(id))
            out << Npc{qint64(id), table_col > 0 ? loot::cell_int(grid, r, table_col) : 0};
    }
    return out;
}

QVector<qint32> tables(const QList<Npc>& npcs)
{
    QVector<qint32> out;
    QSet<qint32> seen;
    // Tables 12, 0, 7, 12 give 12, 7.
    for (const Npc& n : npcs)
        if (n.table != 0 && !seen.contains(n.table)) {
            seen.insert(n.table);
            out << n.table;
        }
    return out;
}

QString stored_differs(const QList<Npc>& npcs, const QString& action)
{
    QList<qint64> ids;
    for (const Npc& n : npcs)
        ids << n.id;
    const QHash<qint64, qint32> stored = stored_tables(ids);
    QStringList differ;
    QSet<qint64> named;
    for (const Npc& n : npcs) {
        const auto now = stored.constFind(n.id);
        // An NPC may be listed in several rows. Each row is compared, but the NPC is named once,
        // at its first differing row: listed with 5 and then 6 while 5 is stored, it is reported
        // for the 6.
        if ((now != stored.constEnd() && *now == n.table) || named.contains(n.id))
            continue;
        named.insert(n.id);
        differ << (now == stored.constEnd()
                       ? QStringLiteral("NPC %1 (no longer in the database, listed with %2)").arg(n.id).arg(n.table)
                       : QStringLiteral("NPC %1 (stored %2, listed %3)").arg(n.id).arg(*now).arg(n.table));
    }
    if (differ.isEmpty())
        return {};
    const bool one = differ.size() == 1;
    return QStringLiteral("%1 stopped: the loot %2 stored for %3 %4 not the one listed: another session changed %5; "
                          "nothing was changed; search again.")
        .arg(action, one ? QStringLiteral("table") : QStringLiteral("tables"), stays_changed::listed(differ),
             one ? QStringLiteral("is") : QStringLiteral("are"), one ? QStringLiteral("it") : QStringLiteral("them"));
}

}  // namespace listed_loot
