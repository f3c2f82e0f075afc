/*
 * Saves the listed spawn groups with the shown group's members and spawn points, and makes and
 * deletes groups. save_Click first reads and checks the grids into a SpawnSave without writing;
 * inside the transaction check_stored then locks and compares the stored rows, and write sends the
 * changes. The comparison rests on read_, the snapshot of what the window loaded, so code that
 * changes stored rows and keeps them on show must renew it. After a refused or partial save the
 * window is reloaded, the snapshot is renewed, or saving is blocked until FIND. New and Delete run
 * their own statements outside SpawnSave.
 */
#include "Spawn_Editor.h"

#include "DbFailure.h"
#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "SharedDb.h"
#include "grid_check.h"
#include "loot_db.h"
#include "new_rows.h"
#include "numbers.h"
#include "spawn_db.h"
#include "Working.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <cmath>

using grid_check::Column;
using grid_check::Empty;
using grid_check::Kind;
using grid_check::kInt32Hi;
using grid_check::kInt32Lo;
using spawn_db::server_checked;

namespace {

// The columns the save writes, each cell checked against its column as the server reports it.
using spawn_stored::kGroupColumns;
using spawn_stored::kPointColumns;
// The first number is the grid column; column 1, the id, is read apart. The order must follow
// spawn_stored::kGroupColumns, because the values are collected in this order and write sends them
// under those column names.
const QList<Column> kGroupCells = {
    server_checked(2, Kind::Text, Empty::Blank), server_checked(3, Kind::Integer), server_checked(4, Kind::Real),
    server_checked(5, Kind::Real),               server_checked(6, Kind::Real),    server_checked(7, Kind::Real),
    server_checked(8, Kind::Real),               server_checked(9, Kind::Integer)};

// Runs in the order of spawn_stored::kPointColumns. read_points counts on x, y, z and heading
// sitting in grid columns 2 to 5, right after one text column, so that the value of column 2 + k
// is found at index 1 + k.
const QList<Column> kPointCells = {
    server_checked(1, Kind::Text, Empty::Null), server_checked(2, Kind::Real),     server_checked(3, Kind::Real),
    server_checked(4, Kind::Real),              server_checked(5, Kind::Real),     server_checked(6, Kind::Integer),
    server_checked(7, Kind::Integer),           server_checked(8, Kind::Integer),  server_checked(9, Kind::Integer),
    server_checked(10, Kind::Integer),          server_checked(11, Kind::Integer), server_checked(12, Kind::Integer)};

const QString kGroupList = QStringLiteral("spawn group");
const QString kMemberList = QStringLiteral("spawn entry");
const QString kPointList = QStringLiteral("spawn location");

// A member id cell: a whole number that the column holds.
QString read_member_id(const qv::IGrid& grid, const Column& c, int row, qint64& id)
{
    if (!spawn_db::whole_number(grid.CellText(row, 1), LLONG_MIN / 2, LLONG_MAX / 2, id))
        return QStringLiteral("Row %1 of the %2 list: \"npcID\" must be a whole NPC id, not %3.")
                   .arg(row)
                   .arg(kMemberList, text::quoted(grid.CellText(row, 1))) +
               grid_check::nothing_saved();
    QVariant value;
    return grid_check::read_cell(grid, kMemberList, row, c, value);
}

// Two member rows naming the same NPC: ids compare as numbers, two empty cells count as the same.
bool has_duplicate_members(const qv::IGrid& grid)
{
    QSet<QString> seen;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        const QString text = grid.CellText(row, 1).trimmed();
        qint64 id = 0;
        // A whole number is keyed by its digits, another number by its 17-digit form, so "1.5" and
        // "1.50" meet as 1.5, and other text by itself. Cells that are no valid id are thus
        // compared too, before read_members gets to refuse them.
        const QString key = spawn_db::whole_number(text, LLONG_MIN / 2, LLONG_MAX / 2, id)
                                ? QString::number(id)
                                : (spawn_db::is_number(text) ? QString::number(text.toDouble(), 'g', 17) : text);
        if (seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

void beep_twice()
{
    QApplication::beep();
    QApplication::beep();
}

quint32 seed_from_clock() { return static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace

// What one save writes, read and checked from the grids before anything is sent.
struct SpawnSave {
    QList<QVariantList> groups;      // id, then the group columns
    QList<int> group_rows;           // the grid row of each
    // The last distinct group read, in grid order; 0 until one is read. save_Click selects it when
    // no members were written.
    qint32 last_group = 0;
    // True when a group is shown and its member grid has rows. False leaves the stored members and
    // spawn points alone.
    bool with_members = false;
    QList<QVariantList> members;     // npcID, chance
    QVariantList gone_members;
    bool with_points = false;
    QList<QVariantList> kept_points; // id, then the 12 columns
    QList<QVariantList> new_points;  // the 12 columns
    QVariantList gone_points;

    // Returns the first problem as a message for the user, or an empty string when the save may go
    // on; the methods it calls and check_stored follow the same rule.
    QString read(Spawn_Editor& w);
    QString read_groups(Spawn_Editor& w);
    QString read_members(Spawn_Editor& w);
    QString read_points(Spawn_Editor& w);
    QString check_names(Spawn_Editor& w) const;
    QList<qint64> group_ids() const;
    QList<qint64> member_ids() const;
    QList<qint64> point_ids() const;
    QString check_stored(const spawn_stored::Rows& read, qint32 target) const;
    QList<spawn_db::TouchedPart> touched(qint32 target) const;
    void write(qint32 target) const;
};

QString SpawnSave::read_groups(Spawn_Editor& w)
{
    const qv::IGrid& g = *w.spawngroup_grid;
    const QList<Column> cells =
        grid_check::with_server_types(kGroupCells, w.types_, QStringLiteral("spawngroup"), kGroupColumns);
    QHash<qint64, int> index_of_id;
    for (int row = 1; row <= g.RowCount(); ++row) {
        if (g.CellText(row, 1).trimmed().isEmpty())
            continue;  // a listed group without a row to write
        qint64 id = 0;
        if (!spawn_db::whole_number(g.CellText(row, 1), kInt32Lo, kInt32Hi, id))
            return QStringLiteral("Row %1 of the %2 list: \"id\" must be a whole number, not %3.")
                       .arg(row)
                       .arg(kGroupList, text::quoted(g.CellText(row, 1))) +
                   grid_check::nothing_saved();
        QVariantList values{id};
        QString problem = grid_check::read_row(g, kGroupList, row, cells, values);
        if (!problem.isEmpty())
            return problem;
        // A group listed more than once (FIND lists it once per member) is written once.
        if (index_of_id.contains(id)) {
            const int first = index_of_id.value(id);
            // Writing one of the rows would silently lose the edit in the other: if group 7 stands
            // in rows 1 and 2 and only row 2 was renamed, the save stops and names both rows.
            if (groups[first] != values)
                return QStringLiteral("Rows %1 and %2 of the %3 list show group %4 with different values; make "
                                      "them the same.")
                           .arg(group_rows[first])
                           .arg(row)
                           .arg(kGroupList)
                           .arg(id) +
                       grid_check::nothing_saved();
            continue;
        }
        index_of_id.insert(id, groups.size());
        groups << values;
        group_rows << row;
        last_group = static_cast<qint32>(id);
    }
    return {};
}

// The new names (those that differ from the names read) against every group's name and each other, compared as
// the name column compares them (its collation: case, trailing blanks), in one query: a name the unique key
// would refuse is refused here, before anything is written.
QString SpawnSave::check_names(Spawn_Editor& w) const
{
    // Stored names count as they stand before the save, so two groups cannot swap names in one
    // save.
    QList<QVariantList> renamed;  // id, name, position in `groups` + 1
    QVariantList names;
    for (int i = 0; i < groups.size(); ++i) {
        const qint64 id = groups[i][0].toLongLong();
        const QString name = groups[i][1].toString();
        // The comparison is exact, so a change from "Orc" to "orc" counts as a new name and is
        // checked. A group without a snapshot entry is checked as well.
        if (w.read_.groups.contains(id) && w.read_.groups.value(id).value(0).toString() == name)
            continue;
        renamed << QVariantList{id, name, i + 1};
        names << name;
    }
    if (renamed.isEmpty())
        return {};
    column_types::Type name_type;
    if (const auto t = w.types_.of(Module1::db_conn, QStringLiteral("spawngroup"), QStringLiteral("name")))
        name_type = *t;
    QVariantList values = names;
    QStringList selects;
    for (const QVariantList& r : renamed) {
        selects << QStringLiteral("SELECT ?, %1, ?")
                       .arg(spawn_db::collated(QStringLiteral("CAST(? AS CHAR)"), name_type));
        values << r;
    }
    auto& rs = *Module1::db_rs;
    // Stored rows enter with pos 0 and renamed ones with their position. One name under two ids,
    // at least one of them renamed, is a conflict; NULLIF keeps the zeros out of MIN. Example:
    // group 5, second in the list, takes the name of stored group 9. That name gathers (9, pos 0)
    // and (5, pos 2), giving first_pos 2 and the ids "5,9". A group's own old name carries its own
    // id, so changing just the case passes.
    rs.Open(QStringLiteral("SELECT MIN(NULLIF(u.pos, 0)) AS first_pos, GROUP_CONCAT(DISTINCT u.id ORDER BY u.id) FROM "
                           "(SELECT id, %1 AS n, 0 AS pos FROM spawngroup WHERE name IN (%2) UNION ALL %3) u "
                           "GROUP BY u.n HAVING COUNT(DISTINCT u.id) > 1 AND MAX(u.pos) > 0 ORDER BY first_pos LIMIT 1")
                .arg(spawn_db::collated(QStringLiteral("name"), name_type), loot::placeholders(names.size()),
                     selects.join(QStringLiteral(" UNION ALL "))),
            Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, values);
    if (rs.Eof()) {
        rs.Close();
        return {};
    }
    const int first = rs.Fields(0).toInt() - 1;
    QStringList others = rs.text(1).split(u',');
    rs.Close();
    const QString id = groups[first][0].toString();
    others.removeAll(id);
    return QStringLiteral("Row %1 of the %2 list: group %3 cannot take the name \"%4\": group %5 has it, in the "
                          "database or in this list, as the database compares names (case and trailing blanks may "
                          "not count). Each group needs a name of its own.")
               .arg(group_rows[first])
               .arg(kGroupList, id, groups[first][1].toString(), others.join(QStringLiteral(", "))) +
           grid_check::nothing_saved();
}

QString SpawnSave::read_members(Spawn_Editor& w)
{
    const qv::IGrid& g = *w.spawnentry_grid;
    const QList<Column> cells = grid_check::with_server_types(
        {server_checked(1, Kind::Integer), server_checked(3, Kind::Integer)}, w.types_, QStringLiteral("spawnentry"),
        {QStringLiteral("npcID"), QStringLiteral("chance")});
    QSet<qint64> kept;
    for (int row = 1; row <= g.RowCount(); ++row) {
        // Passed over, not refused: blanking the id of a stored member therefore removes that
        // member.
        if (g.CellText(row, 1).trimmed().isEmpty())
            continue;
        qint64 id = 0;
        QString problem = read_member_id(g, cells[0], row, id);
        QVariant chance;
        if (problem.isEmpty())
            problem = grid_check::read_cell(g, kMemberList, row, cells[1], chance);
        if (!problem.isEmpty())
            return problem;
        members << QVariantList{id, chance};
        kept.insert(id);
    }
    // Example: members 10 and 11 were read and the grid now holds 10 and 12. Then 10 and 12 are
    // written and 11 is deleted, so changing an id in place works as a removal plus an addition.
    for (qint64 id : w.read_.members.keys())
        if (!kept.contains(id))
            gone_members << id;
    return {};
}

QString SpawnSave::read_points(Spawn_Editor& w)
{
    const qv::IGrid& g = *w.spawn2_grid;
    const QList<Column> cells =
        grid_check::with_server_types(kPointCells, w.types_, QStringLiteral("spawn2"), kPointColumns);
    QSet<qint64> kept;
    for (int row = 1; row <= g.RowCount(); ++row) {
        QVariantList values;
        QString problem = grid_check::read_row(g, kPointList, row, cells, values);
        if (!problem.isEmpty())
            return problem;
        // points_ runs parallel to the grid, with row 1 at index 0; a row past its end yields an
        // empty PointRow, has no id and is inserted. For the position test below: a stored x of
        // 12.75 goes back as 12.75 when the cell holds 12, its floor, and was not typed into,
        // while a typed 12 is saved as 12.
        const Spawn_Editor::PointRow p = w.points_.value(row - 1);
        // A position the user did not change goes back as it was read, not as the rounded number shown.
        for (int k = 0; k < 4; ++k)
            if (p.read && !p.typed[k] && g.CellIsNumber(row, 2 + k) &&
                g.CellNumber(row, 2 + k) == std::floor(p.stored[k]))
                values[1 + k] = p.stored[k];
        if (p.id.isValid() && !p.id.isNull()) {
            kept.insert(p.id.toLongLong());
            kept_points << (QVariantList{p.id} + values);
        } else {
            new_points << values;
        }
    }
    for (qint64 id : w.read_.points.keys())
        if (!kept.contains(id))
            gone_points << id;
    return {};
}

// Groups are read even when no group is shown; members and spawn points need a shown group. The
// first problem ends the reading, so the user gets one message at a time.
QString SpawnSave::read(Spawn_Editor& w)
{
    QString problem = read_groups(w);
    if (problem.isEmpty())
        problem = check_names(w);
    if (!problem.isEmpty() || w.shown_group_ == 0)
        return problem;
    // An empty member grid switches off the writing of members and spawn points alike, so removing
    // the last member row does not delete it from the database. An empty spawn point grid likewise
    // leaves the stored points.
    with_members = w.spawnentry_grid->RowCount() > 0;
    if (!with_members)
        return {};
    problem = read_members(w);
    with_points = w.spawn2_grid->RowCount() > 0;
    if (problem.isEmpty() && with_points)
        problem = read_points(w);
    return problem;
}

const QString kShownNow = QStringLiteral(" The window now shows what is stored.");

QList<qint64> SpawnSave::group_ids() const
{
    QList<qint64> ids;
    for (const QVariantList& g : groups)
        ids << g[0].toLongLong();
    return ids;
}

// The members the save writes or deletes.
QList<qint64> SpawnSave::member_ids() const
{
    QList<qint64> ids;
    for (const QVariantList& m : members)
        ids << m[0].toLongLong();
    for (const QVariant& id : gone_members)
        ids << id.toLongLong();
    return ids;
}

// The spawn points the save updates or deletes by id.
QList<qint64> SpawnSave::point_ids() const
{
    QList<qint64> ids;
    for (const QVariantList& p : kept_points)
        ids << p[0].toLongLong();
    for (const QVariant& id : gone_points)
        ids << id.toLongLong();
    return ids;
}

// Inside the save's transaction, before its first write: every row it writes is locked (groups, then members,
// then spawn points, each by ascending key) and compared with what the window read. Another session's change
// committed since, or while the save waited for its rows, is kept: the save refuses, naming the rows. The
// shown group must still be there and each spawn point updated by id must still belong to it, so members and
// spawn points never go into a group that is gone, nor into another group's rows.
QString SpawnSave::check_stored(const spawn_stored::Rows& read, qint32 target) const
{
    // The shown group is added because it need not be in the list; its row has to be locked and
    // found before members or spawn points are written under its id.
    QList<qint64> ids = group_ids();
    if (with_members)
        ids << target;
    const spawn_stored::Rows now =
        spawn_stored::lock(Module1::db_conn, ids, with_members ? target : 0, with_points ? point_ids() : QList<qint64>{});
    if (with_members && !now.groups.contains(target))
        return QStringLiteral("Spawn group %1 is no longer in the database: another session deleted it after it "
                              "was shown.")
                   .arg(target) +
               grid_check::nothing_saved() + kShownNow;
    // write updates spawn points by id alone, without naming the group, so a point that was moved
    // to another group has to be caught here.
    for (const QVariantList& p : kept_points) {
        const qint64 id = p[0].toLongLong();
        const auto group = now.point_group.constFind(id);
        if (group != now.point_group.constEnd() && *group == target)
            continue;
        const QString what = group != now.point_group.constEnd()
                                 ? QStringLiteral("moved it to spawn group %1").arg(*group)
                                 : QStringLiteral("deleted it");
        return QStringLiteral("Spawn point %1 no longer belongs to spawn group %2: another session %3 after the "
                              "group was shown.")
                   .arg(id)
                   .arg(target)
                   .arg(what) +
               grid_check::nothing_saved() + kShownNow;
    }
    // This passes group_ids() rather than the longer list above: the shown group's own columns are
    // compared only when it is listed, since otherwise the save does not write them.
    const QStringList changed =
        spawn_stored::changes(read, now, target, group_ids(), with_members ? member_ids() : QList<qint64>{},
                              with_points ? point_ids() : QList<qint64>{});
    return changed.isEmpty() ? QString() : spawn_stored::refusal(changed);
}

// The rows the save writes, read before and after a refused statement to say what a table without
// transactions keeps.
QList<spawn_db::TouchedPart> SpawnSave::touched(qint32 target) const
{
    const auto select = [](const QString& key, const QStringList& columns, const QString& from) {
        return QStringLiteral("SELECT `%1`, `%2` FROM %3").arg(key, columns.join(QStringLiteral("`, `")), from);
    };
    QList<spawn_db::TouchedPart> parts;
    QVariantList ids;
    for (const QVariantList& g : groups)
        ids << g[0];
    if (!ids.isEmpty())
        parts << spawn_db::TouchedPart{
            QStringLiteral("spawngroup"), QStringLiteral("the listed spawn groups"), QStringLiteral("spawn group"),
            select(QStringLiteral("id"), kGroupColumns,
                   QStringLiteral("spawngroup WHERE id IN (%1)").arg(loot::placeholders(ids.size()))),
            ids};
    // Members and spawn points are selected by group, not by the ids being saved, so that rows the
    // save adds or deletes show up in the comparison as well.
    if (with_members)
        parts << spawn_db::TouchedPart{QStringLiteral("spawnentry"),
                                       QStringLiteral("the members of spawn group %1").arg(target),
                                       QStringLiteral("member NPC"),
                                       select(QStringLiteral("npcID"), {QStringLiteral("chance")},
                                              QStringLiteral("spawnentry WHERE spawngroupID = ?")),
                                       {target}};
    if (with_points)
        parts << spawn_db::TouchedPart{
            QStringLiteral("spawn2"), QStringLiteral("the spawn points of spawn group %1").arg(target),
            QStringLiteral("spawn point"),
            select(QStringLiteral("id"), kPointColumns, QStringLiteral("spawn2 WHERE spawngroupID = ?")), {target}};
    return parts;
}

// Must run after check_stored has passed, in the same transaction. Among members and among spawn
// points, the rows that are gone are deleted before the others are written. Errors are not caught
// here but left to the surrounding transaction.
void SpawnSave::write(qint32 target) const
{
    spawn_db::update_by_key(QStringLiteral("spawngroup"), QStringLiteral("id"), kGroupColumns, groups);
    if (!with_members)
        return;
    // The group is part of the condition because one NPC can be a member of several groups, and
    // the others must keep it.
    spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID = ? AND npcID IN (%1)"),
                             {target}, gone_members);
    // When the remaining member rows are all blank, nothing is left to insert, and VALUES without
    // a tuple is not valid SQL.
    if (!members.isEmpty()) {
        QStringList tuples;
        QVariantList values;
        for (const QVariantList& m : members) {
            tuples << QStringLiteral("(?,?,?)");
            values << target << m;
        }
        // A member already stored takes the new chance in place and keeps its other columns; a new
        // one is inserted. This counts on a unique key over spawngroupID and npcID, without which
        // repeated saves would add rows.
        Module1::db_conn->Execute(QStringLiteral("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES %1 "
                                                 "ON DUPLICATE KEY UPDATE chance = VALUES(chance)")
                                      .arg(tuples.join(u',')),
                                  values);
    }
    if (!with_points)
        return;
    spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawn2 WHERE spawngroupID = ? AND id IN (%1)"), {target},
                             gone_points);
    spawn_db::update_by_key(QStringLiteral("spawn2"), QStringLiteral("id"), kPointColumns, kept_points);
    QList<QVariantList> inserted;
    for (const QVariantList& p : new_points)
        inserted << (QVariantList{target} + p);
    spawn_db::insert_rows(QStringLiteral("spawn2"), QStringList{"spawngroupID"} + kPointColumns, inserted);
}

// After a save stopped part-way on tables without transactions: what the window remembers as read becomes what
// is stored now, so the next Save neither takes the window's own rows for another session's change nor writes
// them twice: spawn points this save added take their new ids (in the order they were inserted), or, when they
// cannot be matched, the details are read again. The grids keep what the user typed.
void Spawn_Editor::renew_read_after_part(const SpawnSave& s, qint32 target)
{
    try {
        QList<qint64> groups = s.group_ids();
        if (s.with_members)
            groups << target;
        // The spawn points are left out of this read, because renew_points first has to find the
        // ids that the save added.
        const spawn_stored::Rows now = spawn_stored::lock(Module1::db_conn, groups, s.with_members ? target : 0, {});
        read_.groups.insert(now.groups);
        if (!s.with_members)
            return;
        read_.members = now.members;
        if (s.with_points)
            renew_points(target);
    } catch (const data::DbError&) {
        if (Module1::db_rs->is_open())
            Module1::db_rs->Close();
        // Without a current snapshot the next save could not tell its own rows from another
        // session's, so save_Click refuses until FIND clears the flag.
        reload_needed_ = true;
    }
}

void Spawn_Editor::renew_points(qint32 target)
{
    QList<qint64> ids;
    auto& rs = *Module1::db_rs;
    rs.Open(QStringLiteral("SELECT id FROM spawn2 WHERE spawngroupID = ? ORDER BY id"), Module1::db_conn,
            data::CursorType::Static, data::LockType::ReadOnly, {target});
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.Fields(0).toLongLong();
    rs.Close();
    const spawn_stored::Rows now = spawn_stored::lock(Module1::db_conn, {}, 0, ids);
    QSet<qint64> shown;
    QList<int> new_rows;
    // Splits the window's rows into those that carry an id and those that were added; new_rows
    // keeps grid order, the order in which read_points queued them for insertion.
    for (int i = 0; i < points_.size(); ++i) {
        if (points_[i].id.isValid() && !points_[i].id.isNull())
            shown.insert(points_[i].id.toLongLong());
        else
            new_rows << i;
    }
    QList<qint64> added;
    for (qint64 id : ids)
        if (!read_.points.contains(id) && !shown.contains(id))
            added << id;
    // Pairing needs equal counts. With three new rows and two added ids, 50 and 51, it is unclear
    // which row is missing, so the details are read again. No added id at all is fine: the new
    // rows stay without an id and the next save inserts them.
    if (!added.isEmpty() && added.size() != new_rows.size()) {
        decode_spawn_data();
        return;
    }
    // Example: new rows at indexes 2 and 3 and added ids 50 and 51 are paired as 2 with 50 and 3
    // with 51, and the next save updates them instead of inserting them again. The position starts
    // at index 1 of the stored row, as in read_points.
    for (int k = 0; k < added.size(); ++k) {
        PointRow& p = points_[new_rows[k]];
        p.id = added[k];
        p.read = true;
        for (int c = 0; c < 4; ++c)
            p.stored[c] = now.points.value(added[k]).value(1 + c).toDouble();
    }
    // Replaced only after the pairing, because the search for added ids compares with the old
    // snapshot.
    read_.points = now.points;
    read_.point_group = now.point_group;
}

void Spawn_Editor::save_Click()
{
    // Two rows for one NPC would end as one stored row, the later chance overwriting the earlier
    // through ON DUPLICATE KEY UPDATE, so they are refused up front.
    if (has_duplicate_members(*spawnentry_grid)) {
        ui::msg_box(QStringLiteral("You cannot have identical npc's in the spawngroup"));
        return;
    }
    if (spawngroup_grid->CurRow() < 1)
        return;
    if (reload_needed_) {
        ui::msg_box(QStringLiteral("The last Save stopped part-way and what it left in the tables without "
                                   "transactions could not be read. Press FIND to load the stored spawn groups "
                                   "again before saving.") +
                    grid_check::nothing_saved());
        return;
    }
    ui::Working busy(this);
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    SpawnSave s;
    if (!spawn_db::checks_pass(QStringLiteral("Save"), [&] { return s.read(*this); }))
        return;
    const qint32 target = shown_group_;
    spawn_db::TouchedRows touched(s.touched(target), &types_);
    spawn_stored::Rows saved;
    // The first callback checks and the second writes. The last one settles the window: a refusal
    // reloads it, a partial write renews the snapshot, and a partial write that could not be read
    // back blocks saving until FIND.
    const spawn_db::Outcome outcome = spawn_db::checked_transaction(
        QStringLiteral("Save"), [&] { return s.check_stored(read_, target); },
        [&] {
            s.write(target);
            // What the groups hold now, read while their rows are still locked: the next save compares with it.
            saved = spawn_stored::lock(Module1::db_conn, s.group_ids(), 0, {});
        },
        &touched, QStringLiteral("Save again"), u' ' + db_failure::edits_kept(), [&](spawn_db::Outcome how) {
            if (how == spawn_db::Outcome::Refused)
                show_stored(target);
            else if (how == spawn_db::Outcome::PartWritten)
                renew_read_after_part(s, target);
            else if (how == spawn_db::Outcome::PartUnread)
                reload_needed_ = true;
        });
    if (outcome != spawn_db::Outcome::Done)
        return;
    // Reached only after a complete save. The snapshot takes the values as stored, which can
    // differ from those sent, for example a real number rounded by its column.
    read_.groups.insert(saved.groups);
    // The shown group wins, then the last listed one; with neither, the old selection stands.
    selected_spawngroup = s.with_members ? target : (s.last_group ? s.last_group : selected_spawngroup);
    // With no group shown, the detail rows had no group to go to and were not read, so the user is
    // told that instead of seeing DONE.
    if (shown_group_ == 0 && (spawnentry_grid->RowCount() > 0 || spawn2_grid->RowCount() > 0)) {
        ui::msg_box(QStringLiteral("No spawn group is shown: only the listed groups were saved. Select a group "
                                   "to edit its entries and locations."));
        return;
    }
    if (s.with_members)
        decode_spawn_data();  // what is stored now, with the new spawn points' ids: Save can be repeated
    // The sound and DONE follow only a save that included spawn points; a save without them ends
    // silently.
    if (!s.with_points)
        return;
    beep_twice();
    ui::msg_box(QStringLiteral("DONE!"));
}

// ---- new group ----

// Why the placeholder member or spawn point zone does not fit its column (empty when both fit).
QString Spawn_Editor::placeholder_misfit(qint64 npc, const QString& zone)
{
    // Checked in order, and the first refusal is returned; box is the name the user sees for the
    // input behind the value. The caller asks before it inserts anything, so a misfit leaves no
    // half-made group.
    const struct {
        const char* table;
        const char* column;
        const char* box;
        QVariant value;
    } checks[] = {{"spawnentry", "npcID", "NPC ID", npc}, {"spawn2", "zone", "Zone Name", zone}};
    for (const auto& c : checks) {
        if (const QString refusal = types_.refusal(Module1::db_conn, QString::fromLatin1(c.table),
                                                   QString::fromLatin1(c.column), c.value,
                                                   QStringLiteral("The %1 box").arg(QString::fromLatin1(c.box)));
            !refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Makes a group with one member and one spawn point, then lists it alone. The spawn point matters
// to FIND, which fills in rows only for groups that have one.
void Spawn_Editor::New_Spawngroup_id_Click()
{
    // This value stays when the box holds "ALL"; otherwise whole_number puts the typed id here, or
    // the method stops.
    qint64 npc = 21005;
    if (npcname->text() != QLatin1String("ALL") &&
        !spawn_db::whole_number(npcname->text(), LLONG_MIN / 2, LLONG_MAX / 2, npc)) {
        double typed = 0;
        const QString held = npcname->text().isEmpty()
                                 ? QString()
                                 : text::typed_number(QStringLiteral("The box NPC ID"), npcname->text(), true, typed);
        ui::msg_box((held.isEmpty() ? held : held + u' ') +
                    QStringLiteral("Type an NPC id, or \"ALL\" for the placeholder NPC 21005, into the NPC ID box "
                                   "before making a new spawn group. Nothing was made."));
        return;
    }
    const QString zone = (zonename->text() == QLatin1String("ALL") || zonename->text().isEmpty())
                             ? QStringLiteral("zonename")
                             : zonename->text();
    ui::Working busy(this);
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    QString name;
    qint32 id = 0;
    spawn_stored::Rows made;  // the new group's row as stored, its defaults included
    try {
        const QString misfit = placeholder_misfit(npc, zone);
        if (!misfit.isEmpty()) {
            ui::msg_box(misfit + QStringLiteral(" Nothing was made."));
            return;
        }
        qv_random::seed(clock_seed ? clock_seed() : seed_from_clock());
        // The two draws are joined as text, so different pairs can give one name: 1 and 11, or 11
        // and 1, both make Spawngroup_111. Hence the look-up before a name is accepted. The loop
        // gives up after 1001 taken names, as tries runs from 0 to 1000.
        for (int tries = 0;; ++tries) {
            name = QStringLiteral("Spawngroup_") + QString::number(qv_random::between(1, 1000)) +
                   QString::number(qv_random::between(1, 1000));
            if (loot::scalar(QStringLiteral("SELECT COUNT(*) FROM spawngroup WHERE name = ?"), {name}).toLongLong() == 0)
                break;
            if (tries == 1000) {
                ui::msg_box(QStringLiteral("No free spawn group name could be drawn. Nothing was made."));
                return;
            }
        }
        // The first callback looks for a free id from 1000 to 999999 and the second inserts the
        // rows under it. An empty result means that no group was made, and the lists stay as they
        // are.
        const auto made_id = free_ids::make_with_free_id(
            [] {
                const auto free = Module1::find_free_ids(QStringLiteral("SELECT id FROM spawngroup WHERE id="), 1000,
                                                         999999, Module1::FreeIdsWanted::First);
                return free.first ? std::optional<qint64>(*free.first) : std::nullopt;
            },
            [&](qint64 group) {
                // The group row comes first, then a member with chance 100 and a spawn point at 0,
                // 0, 0 with respawntime 360. The last two parts of each entry are a condition that
                // picks out its row and the values for that condition.
                new_rows::insert_all({{QStringLiteral("spawngroup"), QStringLiteral("id, name"), {group, name},
                                       QStringLiteral("id = ?"), {group}},
                                      {QStringLiteral("spawnentry"), QStringLiteral("spawngroupID, npcID, chance"),
                                       {group, npc, 100}, QStringLiteral("spawngroupID = ? AND npcID = ?"),
                                       {group, npc}},
                                      {QStringLiteral("spawn2"),
                                       QStringLiteral("spawngroupID, zone, x, y, z, heading, respawntime, variance, "
                                                      "pathgrid, cond_value"),
                                       {group, zone, 0, 0, 0, 0, 360, 0, 0, 1}, QStringLiteral("spawngroupID = ?"),
                                       {group}}});
            });
        if (!made_id)
            return;
        id = qint32(*made_id);
        selected_spawngroup = id;
        made = spawn_stored::lock(Module1::db_conn, {id}, 0, {});
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        shared_db::show_failure(QStringLiteral("New spawn group"), e);
        return;
    } catch (const free_ids::Taken& t) {
        ui::msg_box(shared_db::id_taken_text(QStringLiteral("New spawn group"), QStringLiteral("spawn group"), t.id));
        return;
    }
    // The snapshot is replaced, not merged, since the new group is now the only one listed.
    spawngroup_grid->Clear();
    read_.groups = made.groups;
    clear_details();
    spawngroup_grid->setRowCount(1);
    spawngroup_grid->setCellValue(1, 1, id);
    // The group as stored, its defaults included: the cells show what a Save compares with.
    const QVariantList stored = made.groups.value(id);
    // The index in the stored row is the grid column minus 2: column 3 takes index 1 and column 9
    // index 7. The second argument steps in when the row was not read back.
    spawngroup_grid->setCellValue(1, 2, stored.value(0, name));
    for (int col = 3; col <= 9; ++col)
        spawngroup_grid->setCellValue(1, col, stored.value(col - 2, 0));
}

// ---- delete ----

void Spawn_Editor::Delete_spawngroup_ID_Click()
{
    // Group, members and spawn points go in three separate statements, the group first; the grid
    // changes only when the three have run.
    const int row = spawngroup_grid->CurRow();
    if (row < 1)
        return;
    qint64 id = 0;
    if (!spawn_db::whole_number(spawngroup_grid->CellText(row, 1), kInt32Lo, kInt32Hi, id) || id == 0)
        return;  // no group in that row
    selected_spawngroup = static_cast<qint32>(id);
    // Picks the message after a lock conflict: 0 means that nothing was deleted, 1 that the group
    // row is gone, and 2 that its members are gone too and the delete of the spawn points failed.
    int done = 0;  // statements that ran
    ui::Working busy(this);
    try {
        if (!shared_db::reopen())
            throw data::DbError(QStringLiteral("no connection"), QString());
        auto& c = *Module1::db_conn;
        c.Execute(QStringLiteral("DELETE FROM spawngroup WHERE id = ?"), {id});
        ++done;
        c.Execute(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID = ?"), {id});
        ++done;
        c.Execute(QStringLiteral("DELETE FROM spawn2 WHERE spawngroupID = ?"), {id});
        c.Close();
    } catch (const data::DbError& e) {
        if (e.lock_conflict()) {
            // Each statement commits on its own: what ran before stays deleted.
            const QString kept =
                done == 0 ? QStringLiteral("Nothing was deleted.")
                : done == 1
                    ? QStringLiteral("Spawn group %1 is deleted; its members and spawn points are kept.").arg(id)
                    : QStringLiteral("Spawn group %1 and its members are deleted; its spawn points are kept.").arg(id);
            ui::msg_box(shared_db::other_session_text(QStringLiteral("Delete"), kept, QStringLiteral("Delete it again")));
            return;
        }
        ui::msg_box(QStringLiteral("This Spawngroup was Deleted, however an error occured-Program Not Halted\r\n") +
                    e.message());
        return;
    }
    spawngroup_grid->RemoveRow(row);
    clear_details();
}
