#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "LockOrder.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "Working.h"

#include <QHash>
#include <algorithm>
#include <functional>

using Module1::db_conn;

namespace {

constexpr int kBatch = 500;  // ids per statement

// Runs `sql` once per kBatch of `ids` (ascending, each once), "%1" replaced by that many placeholders and
// `before` bound ahead of them; `take` gets each row of a query (none for a statement that returns no rows).
void in_batches(const QString& sql, const QVariantList& before, QList<qint32> ids,
                const std::function<void(const data::Recordset&)>& take = {})
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int start = 0; start < ids.size(); start += kBatch) {
        QVariantList params = before;
        for (qint32 id : ids.mid(start, kBatch))
            params << id;
        const QString batch = sql.arg(loot::placeholders(int(params.size() - before.size())));
        if (!take) {
            db_conn->Execute(batch, params);
            continue;
        }
        data::Recordset rs;
        rs.Open(batch, db_conn, data::CursorType::Static, data::LockType::ReadOnly, params);
        for (; !rs.Eof(); rs.MoveNext())
            take(rs);
        rs.Close();
    }
}

// The spawn groups the zone's spawn points use, read without locks.
QList<qint32> zone_groups(const QString& zone)
{
    QList<qint32> groups;
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT DISTINCT spawngroupID FROM spawn2 WHERE zone = ?"), db_conn,
            data::CursorType::Static, data::LockType::Optimistic, {zone});
    for (; !rs.Eof(); rs.MoveNext())
        groups << rs.Fields(0).toInt();
    rs.Close();
    return groups;
}

// What the wipe deletes, found under its locks.
struct Doomed {
    QList<qint32> groups;  // used by the zone's spawn points and by no other
    QList<qint32> points;  // the zone's spawn points
};

// Locks the spawn points of the zone and those using `groups` (found by a read that sees every change committed
// before the groups were locked), by ascending id, and tells which go.
Doomed lock_points(const QString& zone, const QList<qint32>& groups)
{
    QList<qint32> points;
    const auto take = [&](const data::Recordset& rs) { points << rs.Fields(0).toInt(); };
    // The zone's points once, then the other zones' points of the groups, however many batches they take.
    data::Recordset here;
    here.Open(QStringLiteral("SELECT id FROM spawn2 WHERE zone = ?"), db_conn, data::CursorType::Static,
              data::LockType::ReadOnly, {zone});
    for (; !here.Eof(); here.MoveNext())
        take(here);
    here.Close();
    in_batches(QStringLiteral("SELECT id FROM spawn2 WHERE NOT (zone <=> ?) AND spawngroupID IN (%1)"), {zone}, groups,
               take);
    QHash<qint32, bool> only_here;  // group -> used by the zone's points only
    Doomed doomed;
    in_batches(QStringLiteral("SELECT id, spawngroupID, zone <=> ? FROM spawn2 WHERE id IN (%1) "
                              "ORDER BY id FOR UPDATE"),
               {zone}, points, [&](const data::Recordset& rs) {
                   const qint32 group = rs.Fields(1).toInt();
                   const bool here = rs.Fields(2).toInt() == 1;
                   if (here)
                       doomed.points << rs.Fields(0).toInt();
                   only_here[group] = only_here.value(group, true) && here;
               });
    for (qint32 g : groups)
        if (only_here.value(g, false))
            doomed.groups << g;
    return doomed;
}

// Deletes the zone's spawn points, and the spawn groups (with their members) that they use and that no spawn
// point of another zone uses. Rows are locked before the first delete in the order every save takes them:
// spawn groups, their members, then spawn points, each by ascending key. A group first used by a spawn point
// of the zone after `groups` was read is kept.
void delete_zone_spawns(const QString& zone, const QList<qint32>& groups)
{
    db_conn->BeginTrans();
    const auto none = [](const data::Recordset&) {};
    in_batches(QStringLiteral("SELECT id FROM spawngroup WHERE id IN (%1) ORDER BY id FOR UPDATE"), {}, groups, none);
    in_batches(QStringLiteral("SELECT spawngroupID, npcID FROM spawnentry WHERE spawngroupID IN (%1) "
                              "ORDER BY spawngroupID, npcID FOR UPDATE"),
               {}, groups, none);
    const Doomed doomed = lock_points(zone, groups);
    in_batches(QStringLiteral("DELETE FROM spawngroup WHERE id IN (%1)"), {}, doomed.groups);
    in_batches(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID IN (%1)"), {}, doomed.groups);
    in_batches(QStringLiteral("DELETE FROM spawn2 WHERE id IN (%1)"), {}, doomed.points);
    db_conn->CommitTrans();
}

// The zone's zoneidnumber; 0 when it has none or there is no such zone.
qint32 zone_id_number(const QString& zone)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT zoneidnumber FROM zone WHERE short_name = ?"), db_conn, data::CursorType::Static,
            data::LockType::Optimistic, {zone});
    const qint32 id = rs.RecordCount() > 0 ? rs.Fields(0).toInt() : 0;
    rs.Close();
    return id;
}

// Deletes the zone's path grids and their waypoints in the lock order (tables without transactions last);
// `started` gets the tables reached.
void delete_zone_grids(qint32 zoneid, QStringList& plain, QStringList& started)
{
    const auto remove = [zoneid](const char* sql) {
        return [zoneid, sql] { db_conn->Execute(QLatin1String(sql), {zoneid}); };
    };
    plain = lock_order::without_transactions({QStringLiteral("grid"), QStringLiteral("grid_entries")});
    db_conn->BeginTrans();
    lock_order::run({{QStringLiteral("grid"), remove("DELETE FROM grid WHERE zoneid = ?")},
                     {QStringLiteral("grid_entries"), remove("DELETE FROM grid_entries WHERE zoneid = ?")}},
                    plain, &started);
    db_conn->CommitTrans();
}

}  // namespace

// "Delete ALL Spawns from this Zone": the zone's spawn points, their spawn groups and its path grids.
void NPC_EDIT::zone_wipe_Click()
{
    const QString zone = zone_text->text();
    if (zone.isEmpty()) {
        ui::msg_box(QStringLiteral("Select a Zone first"));
        return;
    }
    if (ui::msg_box(QStringLiteral("This wipes ALL npc's from ") + zone + QStringLiteral("\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok) {
        ui::msg_box(QStringLiteral("Relax - Aborted!"));
        return;
    }
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    // Said when the path grids fail: the spawn side is committed by then.
    QString kept;
    QStringList grid_plain, grid_started;
    try {
        const QList<qint32> groups = zone_groups(zone);
        if (groups.isEmpty()) {
            ui::msg_box(QStringLiteral("This zone is EMPTY - aborting.."));
            return;
        }
        delete_zone_spawns(zone, groups);
        kept = QStringLiteral("The zone's spawn points and spawn groups are deleted; its path grids are kept.");
        db_conn->Close();
        if (!shared_db::reopen())
            return;
        const qint32 zoneid = zone_id_number(zone);
        if (zoneid == 0)
            return;
        delete_zone_grids(zoneid, grid_plain, grid_started);
        db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        if (!lock_order::reached(grid_started, grid_plain).isEmpty())
            kept = QStringLiteral("The zone's spawn points and spawn groups are deleted. ") +
                   lock_order::kept_text(grid_started, grid_plain, QStringLiteral("deleted"));
        ui::msg_box(shared_db::failure_text(QStringLiteral("Delete ALL Spawns from this Zone"), e, kept,
                                            QStringLiteral("Run it again")));
        return;
    }
    ui::msg_box(QStringLiteral("ALL COMPLETED! - ZONE IS WIPED!"));
}
