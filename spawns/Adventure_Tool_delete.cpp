#include "Adventure_Tool.h"

#include "ButtonEx.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "spawn_db.h"
#include "zone_version.h"

#include <QSet>

namespace {

// Which of `ids` the query (with "%1" for the id list, then the zone and version) returns.
QSet<qint32> used_elsewhere(const QString& sql, const QList<qint32>& ids, const QString& zone, qint32 version)
{
    QSet<qint32> out;
    auto& rs = *Module1::db_rs;
    const QVariantList values = spawn_db::id_values(ids);
    for (int start = 0; start < values.size(); start += spawn_db::kBatch) {
        const QVariantList part = values.mid(start, spawn_db::kBatch);
        rs.Open(sql.arg(loot::placeholders(part.size())), Module1::db_conn, data::CursorType::Static,
                data::LockType::Optimistic, part + QVariantList{zone, version});
        for (; !rs.Eof(); rs.MoveNext())
            out.insert(static_cast<qint32>(rs.Fields(0).toLongLong()));
        rs.Close();
    }
    return out;
}

}  // namespace

void Adventure_Tool::del_npc_Click()
{
    qint32 v = 0;
    if (!read_version_box(Text1, QStringLiteral("Version# of the delete"), v))
        return;
    const QString z = Text2->text();
    if (!shared_db::reopen())
        return;
    start_log();
    auto& c = *Module1::db_conn;
    try {
        c.BeginTrans();
        const QList<qint32> npcs = zone_version::npc_list(z, v);
        if (npcs.isEmpty()) {
            log(QString());
            log(QStringLiteral("Deleting * where spawngroupID=0"));
            c.Execute(QStringLiteral("DELETE FROM spawn2 WHERE spawngroupID='0'"));
            c.Execute(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID='0'"));
        }
        // NPCs that are members of a group placed outside this zone version stay.
        const QSet<qint32> kept_npcs =
            used_elsewhere(QStringLiteral("SELECT DISTINCT spawnentry.npcID FROM spawnentry JOIN spawn2 ON "
                                          "spawn2.spawngroupID = spawnentry.spawngroupID WHERE spawnentry.npcID IN (%1) "
                                          "AND NOT (spawn2.zone <=> ? AND spawn2.version = ?)"),
                           npcs, z, v);
        QVariantList doomed;
        const int n = npcs.size();
        for (int k = 1; k <= n; ++k) {
            caption(QStringLiteral("Deleting NPC %1/%2").arg(k).arg(n));
            const qint32 id = npcs[k - 1];
            if (kept_npcs.contains(id)) {
                log(QStringLiteral("Kept NPCid:%1 -- used by another zone or version").arg(id));
                continue;
            }
            doomed << id;
            log(QStringLiteral("Killing NPCid:%1 -- ok!").arg(id));
        }
        if (n > 0)
            caption(QStringLiteral("Deleting NPC %1/%2").arg(n).arg(n), true);
        spawn_db::for_each_batch(QStringLiteral("DELETE FROM npc_types WHERE id IN (%1)"), {}, doomed);

        // Groups that spawn points of another zone or version use stay, with their members.
        const QList<qint32> groups = zone_version::group_list(z, v);
        const QSet<qint32> kept_groups =
            used_elsewhere(QStringLiteral("SELECT DISTINCT spawngroupID FROM spawn2 WHERE spawngroupID IN (%1) "
                                          "AND NOT (zone <=> ? AND version = ?)"),
                           groups, z, v);
        c.Execute(QStringLiteral("DELETE FROM spawn2 WHERE zone = ? AND version = ?"), {z, v});
        log(QStringLiteral("Killed Spawn2 Related Entries -- ok!"));
        QVariantList gone;
        for (qint32 g : groups) {
            if (kept_groups.contains(g))
                log(QStringLiteral("Kept SpawngroupID:%1 -- used by another zone or version").arg(g));
            else
                gone << g;
        }
        spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID IN (%1)"), {}, gone);
        spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawngroup WHERE id IN (%1)"), {}, gone);
        log(QStringLiteral("Killed Spawnentry %1 related entries -- ok!").arg(gone.size()));
        log(QStringLiteral("Killed spawngroup %1 related entries -- ok!").arg(gone.size()));
        c.CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        flush();
        shared_db::show_failure(QStringLiteral("The delete"), e);
        return;
    }
    c.Close();
    caption(QStringLiteral("START PROCESS"), true);
    log(QString());
    log(QStringLiteral("Delete Process Completed ok!"));
    flush();
    ui::msg_box(QStringLiteral("Completed!"));
}
