#include "FreeIds.h"

#include "Recordset.h"

#include <QStringList>

namespace id_kinds {

const IdKind loottable{"loottable", "id", {{"loottable_entries", "loottable_id"}, {"npc_types", "loottable_id"}}};
const IdKind lootdrop{"lootdrop", "id", {{"lootdrop_entries", "lootdrop_id"}, {"loottable_entries", "lootdrop_id"}}};
const IdKind spell_list{"npc_spells",
                        "id",
                        {{"npc_spells_entries", "npc_spells_id"}, {"npc_types", "npc_spells_id"}, {"npc_spells", "parent_list"}}};
const IdKind spell_entry{"npc_spells_entries", "id", {}};
const IdKind spawngroup{"spawngroup", "id", {{"spawnentry", "spawngroupID"}, {"spawn2", "spawngroupID"}}};
const IdKind merchant_list{"merchantlist", "merchantid", {{"npc_types", "merchant_id"}}};
const IdKind npc{"npc_types", "id", {{"spawnentry", "npcID"}}};

IdKind of(const QString& table, const QString& column)
{
    for (const IdKind* kind : {&loottable, &lootdrop, &spell_list, &spell_entry, &spawngroup, &merchant_list, &npc})
        if (kind->table.compare(table, Qt::CaseInsensitive) == 0 && kind->column.compare(column, Qt::CaseInsensitive) == 0)
            return *kind;
    return {table, column, {}};
}

}  // namespace id_kinds

namespace {

QList<std::pair<QString, QString>> sources(const IdKind& kind)
{
    return QList<std::pair<QString, QString>>{{kind.table, kind.column}} + kind.references;
}

// The taken ids from `from` to `to` of every column of the kind, and 0, each once, as one derived table of
// column v; appends its bound values to `params`.
QString taken(const IdKind& kind, qint64 from, qint64 to, QVariantList& params)
{
    QString sql = QStringLiteral("(SELECT 0 AS v");
    for (const auto& [table, column] : sources(kind)) {
        sql += QStringLiteral(" UNION SELECT `%2` FROM `%1` WHERE `%2` BETWEEN ? AND ?").arg(table, column);
        params << from << to;
    }
    return sql + u')';
}

// The free ids from `from` to `to` that start a run of free ids: `from` itself, and each id after a taken one,
// when it is free; as a derived table of column c (repeats possible).
QString run_starts(const IdKind& kind, qint64 from, qint64 to, QVariantList& params)
{
    params << from;
    QString sql = QStringLiteral("(SELECT k.c FROM (SELECT ? AS c UNION ALL SELECT a.v + 1 FROM ") +
                  taken(kind, from, to, params) + QStringLiteral(" a) k LEFT JOIN ");
    sql += taken(kind, from, to, params) + QStringLiteral(" b ON b.v = k.c WHERE k.c BETWEEN ? AND ? AND b.v IS NULL)");
    params << from << to;
    return sql;
}

// The first taken id after each run start g.c (to + 1 past the last one): where the run ends.
QString run_end(const IdKind& kind, qint64 to, QVariantList& params)
{
    // Id 0 is taken too.
    QStringList ends{QStringLiteral("?"), QStringLiteral("IF(g.c < 0, 0, ?)")};
    params << to + 1 << to + 1;
    for (const auto& [table, column] : sources(kind)) {
        ends << QStringLiteral("COALESCE((SELECT MIN(`%2`) FROM `%1` WHERE `%2` > g.c), ?)").arg(table, column);
        params << to + 1;
    }
    return QStringLiteral("LEAST(") + ends.join(QStringLiteral(", ")) + u')';
}

}  // namespace

QList<qint64> smallest_free_ids(const data::ConnectionPtr& conn, const IdKind& kind, int n, qint64 from, qint64 to)
{
    QList<qint64> ids;
    if (n <= 0 || to < from)
        return ids;
    QVariantList params;
    QString sql;
    if (n == 1) {
        sql = QStringLiteral("SELECT MIN(g.c), NULL FROM ") + run_starts(kind, from, to, params) + QStringLiteral(" g");
    } else {
        // Each run holds at least one free id: n runs are enough.
        const QString end = run_end(kind, to, params);
        sql = QStringLiteral("SELECT g.c, ") + end + QStringLiteral(" FROM (SELECT DISTINCT s.c FROM ") +
              run_starts(kind, from, to, params) + QStringLiteral(" s ORDER BY s.c LIMIT %1) g ORDER BY g.c").arg(n);
    }
    data::Recordset rs;
    rs.Open(sql, conn, data::CursorType::Static, data::LockType::ReadOnly, params);
    for (; !rs.Eof() && ids.size() < n; rs.MoveNext()) {
        if (rs.is_null(0))
            break;
        const qint64 start = rs.Fields(0).toLongLong();
        const qint64 end = rs.is_null(1) ? start + 1 : rs.Fields(1).toLongLong();
        for (qint64 id = start; ids.size() < n && id < end; ++id)
            ids << id;
    }
    rs.Close();
    return ids;
}

QString largest_used_id(const IdKind& kind)
{
    QStringList largest;
    for (const auto& [table, column] : sources(kind))
        largest << QStringLiteral("(SELECT COALESCE(MAX(`%2`), 0) FROM `%1`)").arg(table, column);
    return QStringLiteral("GREATEST(0, ") + largest.join(QStringLiteral(", ")) + u')';
}

qint64 free_id_count(const data::ConnectionPtr& conn, const IdKind& kind, qint64 from, qint64 to)
{
    if (to < from)
        return 0;
    QVariantList params;
    const QString sql = QStringLiteral("SELECT COUNT(DISTINCT t.v) FROM ") + taken(kind, from, to, params) +
                        QStringLiteral(" t WHERE t.v BETWEEN ? AND ?");
    params << from << to;
    data::Recordset rs;
    rs.Open(sql, conn, data::CursorType::Static, data::LockType::ReadOnly, params);
    const qint64 used = rs.Fields(0).toLongLong();
    rs.Close();
    return to - from + 1 - used;
}
