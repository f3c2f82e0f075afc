/*
 * Reads again, under row locks, the rows a save is about to overwrite and puts into words how they
 * differ from an earlier read. lock fills a Rows through read_locked, group_row and point_row turn
 * records into value lists, and changes compares two such Rows by position for refusal to report.
 * Both reads must build their lists with the same row functions, or equal rows would look changed.
 * FOR UPDATE locks last only as long as the transaction around them, so lock belongs inside the
 * one that saves.
 */
#include "Spawn_Editor_stored.h"

#include "Recordset.h"
#include "loot_db.h"
#include "spawn_db.h"

#include <algorithm>
#include <optional>

namespace spawn_stored {

// The order is shared by the SELECT, the row lists and the comparison: value i of a row is column
// i here. The first column is read as text and the others as numbers, so a new text column cannot
// simply be appended.
const QStringList kGroupColumns = {"name", "spawn_limit", "dist", "max_x", "min_x", "max_y", "min_y", "delay"};
const QStringList kPointColumns = {"zone",     "x",       "y",          "z",          "heading", "respawntime",
                                   "variance", "pathgrid", "version",   "_condition", "cond_value", "enabled"};

namespace {

// Table "t" with columns a and b gives t.`a`, t.`b`: the separator closes one name and opens the
// next.
QString column_list(const QString& table, const QStringList& columns)
{
    return table + QStringLiteral(".`") + columns.join(QStringLiteral("`, ") + table + QStringLiteral(".`")) +
           QStringLiteral("`");
}

// Runs `sql` (with "%1" for the placeholders) for the ids in ascending order, a batch per statement, and hands
// each record to `take`.
template <class Take>
void read_locked(const data::ConnectionPtr& conn, const QString& sql, QList<qint64> ids, Take take)
{
    // Sorting the whole list before it is cut into batches keeps the locks ascending across
    // statements too, so two saves cannot wait for each other within a table. std::unique drops
    // only neighbours, so it needs the sort: 7, 3, 7 becomes 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    data::Recordset rs;
    for (int start = 0; start < ids.size(); start += spawn_db::kBatch) {
        QVariantList part;
        for (qint64 id : ids.mid(start, spawn_db::kBatch))
            part << id;
        // The text is built again for each batch because the last one may be shorter. With no ids
        // the loop never runs, so an empty IN () is never sent.
        rs.Open(sql.arg(loot::placeholders(part.size())), conn, data::CursorType::Static, data::LockType::ReadOnly,
                part);
        for (; !rs.Eof(); rs.MoveNext())
            take(rs);
        rs.Close();
    }
}

// How a row differs: "deleted", "added", the columns that differ, or nothing.
QString difference(const std::optional<QVariantList>& read, const std::optional<QVariantList>& now,
                   const QStringList& columns)
{
    // A key that neither read found is no difference.
    if (!read && !now)
        return {};
    if (!now)
        return QStringLiteral("deleted");
    if (!read)
        return QStringLiteral("added");
    QStringList differ;
    // Compares by position, so both lists must follow `columns`.
    for (int i = 0; i < columns.size(); ++i)
        if (read->value(i) != now->value(i))
            differ << columns[i];
    return differ.join(QStringLiteral(", "));
}

template <class Value>
std::optional<QVariantList> row_of(const QHash<qint64, Value>& rows, qint64 key)
{
    const auto it = rows.constFind(key);
    if (it == rows.constEnd())
        return std::nullopt;
    // For a QVariantList, << appends its elements, so a group row stays 8 values long; for a
    // single QVariant it appends that one value, which makes a chance a list of one to match the
    // one-column list.
    return QVariantList{} << *it;
}

template <class Value>
void add_changes(QStringList& out, const QHash<qint64, Value>& read, const QHash<qint64, Value>& now,
                 const QList<qint64>& keys, const QStringList& columns, const QString& noun)
{
    for (qint64 key : keys)
        if (const QString how = difference(row_of(read, key), row_of(now, key), columns); !how.isEmpty())
            out << QStringLiteral("%1 (%2)").arg(noun.arg(key), how);
}

}  // namespace

// Whole and fractional column types end up as the same type, so 100 and 100.0 compare equal. NULL
// stays an empty QVariant instead of turning into 0.
QVariant kept_number(const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); }

QVariantList group_row(const data::Recordset& rs, int first)
{
    QVariantList row{rs.text(first)};
    for (int i = 1; i < kGroupColumns.size(); ++i)
        row << kept_number(rs.Fields(first + i));
    return row;
}

QVariantList point_row(const data::Recordset& rs, int first)
{
    // A NULL zone is kept apart from an empty text, so a change between the two counts as a
    // difference.
    QVariantList row{rs.is_null(first) ? QVariant() : QVariant(rs.text(first))};
    for (int i = 1; i < kPointColumns.size(); ++i)
        row << kept_number(rs.Fields(first + i));
    return row;
}

Rows lock(const data::ConnectionPtr& conn, QList<qint64> groups, qint64 group, QList<qint64> points)
{
    Rows now;
    // The two-value arg replaces both markers in one pass, so the literal "%1" put in for %2
    // survives for read_locked to fill with placeholders.
    read_locked(conn,
                QStringLiteral("SELECT spawngroup.id, %1 FROM spawngroup WHERE spawngroup.id IN (%2) "
                               "ORDER BY spawngroup.id FOR UPDATE")
                    .arg(column_list(QStringLiteral("spawngroup"), kGroupColumns), QStringLiteral("%1")),
                groups, [&](const data::Recordset& rs) { now.groups.insert(rs.Fields(0).toLongLong(), group_row(rs, 1)); });
    if (group != 0)
        read_locked(conn,
                    QStringLiteral("SELECT npcID, chance FROM spawnentry WHERE spawngroupID IN (%1) "
                                   "ORDER BY spawngroupID, npcID FOR UPDATE"),
                    {group}, [&](const data::Recordset& rs) {
                        // The npcID alone is enough as key because one group at most is read here.
                        now.members.insert(rs.Fields(0).toLongLong(), kept_number(rs.Fields(1)));
                    });
    read_locked(conn,
                QStringLiteral("SELECT spawn2.id, spawn2.spawngroupID, %1 FROM spawn2 WHERE spawn2.id IN (%2) "
                               "ORDER BY spawn2.id FOR UPDATE")
                    .arg(column_list(QStringLiteral("spawn2"), kPointColumns), QStringLiteral("%1")),
                points, [&](const data::Recordset& rs) {
                    const qint64 id = rs.Fields(0).toLongLong();
                    // The owning group goes into its own hash, which is why the point columns
                    // start at field 2.
                    now.point_group.insert(id, rs.Fields(1).toLongLong());
                    now.points.insert(id, point_row(rs, 2));
                });
    return now;
}

QStringList changes(const Rows& read, const Rows& now, qint64 group, const QList<qint64>& groups,
                    const QList<qint64>& members, const QList<qint64>& points)
{
    // Groups come first, then members, then points; refusal names only the first entries, so this
    // order decides which rows get named.
    QStringList out;
    add_changes(out, read.groups, now.groups, groups, kGroupColumns, QStringLiteral("spawn group %1"));
    add_changes(out, read.members, now.members, members, {QStringLiteral("chance")},
                QStringLiteral("member NPC %1 of spawn group ") + QString::number(group));
    add_changes(out, read.points, now.points, points, kPointColumns, QStringLiteral("spawn point %1"));
    return out;
}

QString refusal(const QStringList& changes)
{
    constexpr int kNamed = 10;
    // With 13 changes, 10 are named and the text ends in "and 3 more rows".
    QString rows = changes.mid(0, kNamed).join(QStringLiteral("; "));
    if (changes.size() > kNamed)
        rows += QStringLiteral("; and %1 more rows").arg(changes.size() - kNamed);
    return QStringLiteral("Another session (another copy of the editor or a script) changed rows after the window "
                          "read them: %1. Nothing was saved, so that its changes are kept. The window now shows "
                          "what is stored; make your edits again and save.")
        .arg(rows);
}

}  // namespace spawn_stored
