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

// The listed ids as conditions: runs of consecutive ids as ranges, the others in IN lists; at most
// kValuesPerStatement bound values a condition.
QList<std::pair<QString, QVariantList>> id_conditions(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QList<std::pair<QString, QVariantList>> out;
    QVariantList single;
    const auto flush_single = [&] {
        if (single.isEmpty())
            return;
        out.append({QStringLiteral("id IN (%1)").arg(QStringList(single.size(), QStringLiteral("?")).join(u',')),
                    single});
        single.clear();
    };
    for (qsizetype i = 0; i < ids.size();) {
        qsizetype j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1)
            ++j;
        if (j > i) {
            flush_single();  // the conditions stay in ascending order: rows are locked so across statements too
            out.append({QStringLiteral("id BETWEEN ? AND ?"), {ids[i], ids[j]}});
        } else {
            single << ids[i];
        }
        if (single.size() == kValuesPerStatement)
            flush_single();
        i = j + 1;
    }
    flush_single();
    return out;
}

// The stored loot table of each NPC in `ids` that is still stored (NULL reads 0), read with a shared lock. Runs of
// consecutive ids go as ranges, so a listed zone or level range takes a statement or two.
QHash<qint64, qint32> stored_tables(const QList<qint64>& ids)
{
    QHash<qint64, qint32> stored;
    QStringList where;
    QVariantList bounds;
    const auto read = [&] {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT id, loottable_id FROM npc_types WHERE %1 LOCK IN SHARE MODE")
                    .arg(where.join(QStringLiteral(" OR "))),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, bounds);
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(rs.Fields(0).toLongLong(), qint32(rs.Fields(1).toLongLong()));
        rs.Close();
        where.clear();
        bounds.clear();
    };
    for (const auto& [condition, values] : id_conditions(ids)) {
        if (!where.isEmpty() && bounds.size() + values.size() > kValuesPerStatement)
            read();
        where << condition;
        bounds << values;
    }
    if (!where.isEmpty())
        read();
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
