/*
 * Searches for spawn groups and loads them into the group grid, by NPC and zone (FIND) or by group
 * name (GO), and reloads the listed rows after a refused save. FIND takes two passes: find_query
 * yields the ids of the matching groups, then a batched query reads their columns. The loading
 * paths meet in fill_group_row, which fills the cells and records the same values in read_.groups,
 * the snapshot a later save compares with the database. They share one recordset, Module1::db_rs,
 * so a result is read out and closed before the next query opens.
 */
#include "Spawn_Editor.h"

#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "spawn_db.h"

#include <QHash>

namespace {

// Read by position in fill_group_row: field 0 is the id and field k goes to grid column k + 1, so
// spawngroup.delay, field 8, lands in column 9. Another order here would move values to other
// cells.
const QString kGroupColumns =
    QStringLiteral("spawngroup.id, spawngroup.name, spawngroup.spawn_limit, spawngroup.dist, spawngroup.max_x, "
                   "spawngroup.min_x, spawngroup.max_y, spawngroup.min_y, spawngroup.delay");

// The FIND query for the NPC and zone texts: the last of the five rules that matches decides.
// Empty when no rule matches ("ALL" with an empty zone).
QString find_query(const QString& n, const QString& z, QVariantList& params)
{
    const bool n_all = n == QLatin1String("ALL");
    const bool n_number = spawn_db::is_number(n);
    const bool z_all = z == QLatin1String("ALL");
    // The texts are bound as parameters, but a % or _ typed by the user still acts as a LIKE
    // wildcard.
    const QString like_n = QStringLiteral("%") + n + QStringLiteral("%");
    const QString like_z = QStringLiteral("%") + z + QStringLiteral("%");
    QString sql;
    // An empty NPC text also satisfies one of the four rules below, whatever the zone, so this
    // query survives only for "ALL". It compares the zone exactly, while the later zone rules use
    // LIKE.
    if ((n.isEmpty() || n_all) && !z.isEmpty()) {
        sql = QStringLiteral("SELECT spawn2.spawngroupID FROM spawn2 "
                             "JOIN spawnentry ON spawnentry.spawngroupID = spawn2.spawngroupID "
                             "JOIN npc_types ON npc_types.id = spawnentry.npcID WHERE spawn2.zone = ? "
                             "GROUP BY spawn2.spawngroupID ORDER BY MIN(npc_types.id), spawn2.spawngroupID");
        params = {z};
    }
    // Without DISTINCT a group comes back once per matching member, so two matching members give
    // the same id twice. spawn2 is not joined either, so groups without a spawn point can come
    // back; find_spawngroups handles both.
    if (!n_number && z_all && !n_all) {
        sql = QStringLiteral("SELECT spawngroup.id FROM spawnentry "
                             "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                             "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                             "WHERE npc_types.name LIKE ? ORDER BY spawngroup.id, spawnentry.npcID");
        params = {like_n};
    }
    if (n_number && z_all && !n_all) {
        sql = QStringLiteral("SELECT spawngroup.id FROM spawnentry "
                             "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                             "JOIN spawngroup ON spawngroup.id = spawnentry.spawngroupID "
                             "WHERE npc_types.id = ? ORDER BY spawngroup.id, spawnentry.npcID");
        params = {n.trimmed().toDouble()};
    }
    // The join with spawn2 repeats a group for each of its spawn points in the zone; DISTINCT
    // folds these into one.
    if (n_number && !z_all && !n_all) {
        sql = QStringLiteral("SELECT DISTINCT spawnentry.spawngroupID FROM spawnentry "
                             "JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID "
                             "WHERE spawnentry.npcID = ? AND spawn2.zone LIKE ? ORDER BY spawnentry.spawngroupID");
        params = {n.trimmed().toDouble(), like_z};
    }
    if (!n_number && !z_all && !n_all) {
        sql = QStringLiteral("SELECT DISTINCT spawnentry.spawngroupID FROM spawnentry "
                             "JOIN npc_types ON npc_types.id = spawnentry.npcID "
                             "JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID "
                             "WHERE npc_types.name LIKE ? AND spawn2.zone LIKE ? ORDER BY spawnentry.spawngroupID");
        params = {like_n, like_z};
    }
    return sql;
}

}  // namespace

// Fills row `row` of the group grid from the current record (the group columns, in order).
void Spawn_Editor::fill_group_row(int row, const data::Recordset& rs)
{
    spawngroup_grid->setCellValue(row, 1, rs.Fields(0));
    spawngroup_grid->setCellValue(row, 2, rs.text(1));
    for (int c = 3; c <= 9; ++c)
        spawngroup_grid->setCellValue(row, c, rs.Fields(c - 1));
    read_.groups.insert(rs.Fields(0).toLongLong(), spawn_stored::group_row(rs, 1));
}

// After a save refused because another session changed the group: the listed groups' rows as stored (the
// rows of a group that is gone leave the list, as after a delete), and the group's members and spawn points.
void Spawn_Editor::show_stored(qint32 group)
{
    // The group goes in first, so it is looked up even when the list does not hold it.
    QVariantList ids{group};
    for (qint32 id : listed_groups())
        ids << id;
    QHash<qlonglong, int> stored_at;  // group id -> a row of the result
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT ") + kGroupColumns +
                    QStringLiteral(" FROM spawngroup WHERE spawngroup.id IN (%1)").arg(loot::placeholders(ids.size())),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, ids);
        for (int i = 0; !rs.Eof(); ++i, rs.MoveNext())
            stored_at.insert(rs.Fields(0).toLongLong(), i);
        // From the bottom up, so that removing a row does not shift the rows still to be visited.
        for (int row = spawngroup_grid->RowCount(); row >= 1; --row) {
            qint64 id = 0;
            if (!spawn_db::whole_number(spawngroup_grid->CellText(row, 1), INT_MIN, INT_MAX, id) || id == 0)
                continue;
            if (!stored_at.contains(id)) {
                spawngroup_grid->RemoveRow(row);
                continue;
            }
            rs.Move(stored_at.value(id));
            fill_group_row(row, rs);
        }
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Reading the spawn groups"), e);
        return;
    }
    clear_details();
    if (!stored_at.contains(group))
        return;
    selected_spawngroup = group;
    decode_spawn_data();
}

void Spawn_Editor::LiteBtnCtrl1_Click()
{
    // The search blocks the event loop, so repaint draws the caption at once; it would otherwise
    // not appear before the search is over.
    LiteBtnCtrl1->setCaption(QStringLiteral("WORKING.."));
    LiteBtnCtrl1->repaint();
    find_spawngroups();
    LiteBtnCtrl1->setCaption(QStringLiteral("FIND"));
}

void Spawn_Editor::find_spawngroups()
{
    // The flag can drop here because the rows it guards and their snapshot are emptied in the same
    // go.
    reload_needed_ = false;
    spawngroup_grid->Clear();
    read_.groups.clear();
    clear_details();
    spawngroup_selected->setText(QStringLiteral("Current Selected:NONE"));
    if (!shared_db::reopen())
        return;
    QVariantList params;
    const QString sql = find_query(npcname->text(), zonename->text(), params);
    if (sql.isEmpty()) {
        Module1::record_count = 0;
        ui::msg_box(QStringLiteral("No SPAWNS Found!"));
        return;
    }
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(sql, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
        Module1::record_count = rs.RecordCount();
        if (rs.Eof()) {
            rs.Close();
            ui::msg_box(QStringLiteral("No SPAWNS Found!"));
            return;
        }
        QVariantList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Fields(0);
        rs.Close();

        // The group rows of every listed group that has a spawn point, a batch of ids per query.
        QVariantList distinct;
        QSet<qlonglong> seen;
        for (const QVariant& id : ids)
            if (!seen.contains(id.toLongLong())) {
                seen.insert(id.toLongLong());
                distinct << id;
            }
        spawngroup_grid->setRedraw(false);
        spawngroup_grid->setRowCount(ids.size());
        // Example: ids 7, 7, 9 give rows 1 and 2 to group 7 and row 3 to group 9. If group 9 has
        // no spawn point, the query below does not return it and row 3 stays blank, which a save
        // passes over.
        QHash<qlonglong, QList<int>> rows_of;
        for (int i = 0; i < ids.size(); ++i)
            rows_of[ids[i].toLongLong()] << i + 1;
        // Bounds the placeholders in one statement: 2500 distinct ids run as 1000, 1000 and 500.
        constexpr int kIds = 1000;
        for (int start = 0; start < distinct.size(); start += kIds) {
            const QVariantList part = distinct.mid(start, kIds);
            rs.Open(QStringLiteral("SELECT ") + kGroupColumns +
                        QStringLiteral(" FROM spawngroup WHERE spawngroup.id IN (%1) AND EXISTS "
                                       "(SELECT 1 FROM spawn2 WHERE spawn2.spawngroupID = spawngroup.id)")
                            .arg(loot::placeholders(part.size())),
                    Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, part);
            for (; !rs.Eof(); rs.MoveNext())
                for (int row : rows_of.value(rs.Fields(0).toLongLong()))
                    fill_group_row(row, rs);
            rs.Close();
        }
        spawngroup_grid->setRedraw(true);
    } catch (const data::DbError& e) {
        // Redrawing is switched back on here too, or the grid would stay frozen after a failure.
        spawngroup_grid->setRedraw(true);
        shared_db::show_failure(QStringLiteral("FIND"), e);
    }
}

void Spawn_Editor::Command1_Click()
{
    if (sgname->text().isEmpty())
        return;
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    auto& rs = *Module1::db_rs;
    try {
        // Unlike FIND, one query brings ids and columns together and asks for no spawn point, so a
        // group without any is listed with its values.
        rs.Open(QStringLiteral("SELECT ") + kGroupColumns +
                    QStringLiteral(" FROM spawngroup WHERE spawngroup.name LIKE ? ORDER BY spawngroup.id"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic,
                {QStringLiteral("%") + sgname->text() + QStringLiteral("%")});
        Module1::record_count = rs.RecordCount();
        if (rs.Eof()) {
            rs.Close();
            ui::msg_box(QStringLiteral("No MATCHING SPAWNGROUP NAME Found!"));
            return;
        }
        // The old list is dropped only after a match, so a search that finds nothing leaves it
        // standing.
        spawngroup_grid->setRedraw(false);
        spawngroup_grid->Clear();
        read_.groups.clear();
        spawngroup_grid->setRowCount(rs.RecordCount());
        for (int row = 1; !rs.Eof(); ++row, rs.MoveNext())
            fill_group_row(row, rs);
        rs.Close();
        spawngroup_grid->setRedraw(true);
    } catch (const data::DbError& e) {
        spawngroup_grid->setRedraw(true);
        shared_db::show_failure(QStringLiteral("GO"), e);
    }
}
