#include "ListedLoot.h"

#include "IGrid.h"
#include "Module1.h"
#include "Recordset.h"
#include "StaysChanged.h"
#include "loot_cells.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace listed_loot {

namespace {

constexpr int kValuesPerStatement = 1000;  // bound values per locking read

// The stored loot table of each NPC in `ids` that is still stored (NULL reads 0), read with a shared lock. Runs of
// consecutive ids go as ranges, so a listed zone or level range takes a statement or two.
QHash<qint64, qint32> stored_tables(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QHash<qint64, qint32> stored;
    data::Recordset rs;
    const auto read = [&](const QStringList& ranges, const QVariantList& bounds) {
        rs.Open(QStringLiteral("SELECT id, loottable_id FROM npc_types WHERE %1 ORDER BY id LOCK IN SHARE MODE")
                    .arg(ranges.join(QStringLiteral(" OR "))),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, bounds);
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(rs.Fields(0).toLongLong(), qint32(rs.Fields(1).toLongLong()));
        rs.Close();
    };
    QStringList ranges;
    QVariantList bounds;
    for (qsizetype i = 0; i < ids.size();) {
        qsizetype j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        ranges << QStringLiteral("id BETWEEN ? AND ?");
        bounds << ids[i] << ids[j];
        i = j + 1;
        if (bounds.size() >= kValuesPerStatement || i == ids.size()) {
            read(ranges, bounds);
            ranges.clear();
            bounds.clear();
        }
    }
    return stored;
}

}  // namespace

QList<Npc> listed(const qv::IGrid& grid, int table_col)
{
    QList<Npc> out;
    for (int r = 1; r <= grid.RowCount(); ++r) {
        double id = 0;
        if (loot::cell_number(grid, r, 1, id) && id == qint64(id))
            out << Npc{qint64(id), table_col > 0 ? loot::cell_int(grid, r, table_col) : 0};
    }
    return out;
}

QVector<qint32> tables(const QList<Npc>& npcs)
{
    QVector<qint32> out;
    QSet<qint32> seen;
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
