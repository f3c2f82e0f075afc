#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"

using Module1::db_conn;

namespace {

bool zone_has_spawns(const QString& zone)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT DISTINCT spawngroupID FROM spawn2 WHERE zone = ?"), db_conn,
            data::CursorType::Static, data::LockType::Optimistic, {zone});
    const bool any = rs.RecordCount() > 0;
    rs.Close();
    return any;
}

// Deletes the zone's spawn points, and the spawn groups (with their members) that they use
// and that no spawn point of another zone uses.
void delete_zone_spawns(const QString& zone)
{
    static const QString only_this_zone = QStringLiteral(
        "%1 IN (SELECT s.spawngroupID FROM spawn2 s WHERE s.zone = ?) "
        "AND NOT EXISTS (SELECT 1 FROM spawn2 o WHERE o.spawngroupID = %1 AND NOT (o.zone <=> ?))");
    db_conn->BeginTrans();
    db_conn->Execute(QStringLiteral("DELETE FROM spawnentry WHERE ") +
                         only_this_zone.arg(QStringLiteral("spawnentry.spawngroupID")),
                     {zone, zone});
    db_conn->Execute(QStringLiteral("DELETE FROM spawngroup WHERE ") + only_this_zone.arg(QStringLiteral("spawngroup.id")),
                     {zone, zone});
    db_conn->Execute(QStringLiteral("DELETE FROM spawn2 WHERE zone = ?"), {zone});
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

void delete_zone_grids(qint32 zoneid)
{
    db_conn->BeginTrans();
    db_conn->Execute(QStringLiteral("DELETE FROM grid WHERE zoneid = ?"), {zoneid});
    db_conn->Execute(QStringLiteral("DELETE FROM grid_entries WHERE zoneid = ?"), {zoneid});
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
    if (!shared_db::reopen())
        return;
    // Said when the path grids fail: the spawn side is committed by then.
    QString kept;
    try {
        if (!zone_has_spawns(zone)) {
            ui::msg_box(QStringLiteral("This zone is EMPTY - aborting.."));
            return;
        }
        delete_zone_spawns(zone);
        kept = QStringLiteral("The zone's spawn points and spawn groups are deleted; its path grids are kept.");
        db_conn->Close();
        if (!shared_db::reopen())
            return;
        const qint32 zoneid = zone_id_number(zone);
        if (zoneid == 0)
            return;
        delete_zone_grids(zoneid);
        db_conn->Close();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        ui::msg_box(shared_db::failure_text(QStringLiteral("Delete ALL Spawns from this Zone"), e, kept,
                                            QStringLiteral("Run it again")));
        return;
    }
    ui::msg_box(QStringLiteral("ALL COMPLETED! - ZONE IS WIPED!"));
}
