/*
 * Deletes the spawn data of one zone and version: NPC types, spawn groups, their entries and the
 * spawn points. The click handler takes the zone from Text2 and the version from Text1, opens a
 * transaction and collects ids, leaving out those that another zone or version still uses. The
 * deletes are queued meanwhile as steps, and lock_order::run carries them out together before the
 * commit. A database error rolls back and reports; a completed run closes the connection.
 */
#include "Adventure_Tool.h"

#include "ButtonEx.h"
#include "LockOrder.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "spawn_db.h"
#include "zone_version.h"
#include "Working.h"

#include <QSet>

void Adventure_Tool::del_npc_Click()
{
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    qint64 v = 0;
    if (!read_version_box(Text1, QStringLiteral("Version# of the delete"), {QStringLiteral("spawn2")}, v))
        return;
    const QString z = Text2->text();
    // Kept from before the progress texts replace it, so that the catch block can put it back.
    const QString idle = startx->Caption();
    start_log();
    auto& c = *Module1::db_conn;
    const QStringList plain =
        loot::tables_without_transactions({"npc_types", "spawngroup", "spawnentry", "spawn2"});
    QStringList started;
    try {
        c.BeginTrans();
        QSet<qint32> kept_npcs;  // members of a group placed outside this zone version stay
        const QList<qint32> npcs = zone_version::npc_list(z, v, kept_npcs);
        QList<lock_order::Step> steps;
        if (npcs.isEmpty()) {
            log(QString());
            log(QStringLiteral("Deleting * where spawngroupID=0"));
            // Queued, not run: these two steps join the later ones, so spawnentry and spawn2 can
            // each occur twice in the list.
            steps << lock_order::Step{"spawnentry", [&] {
                c.Execute(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID='0'"));
            }} << lock_order::Step{"spawn2", [&] { c.Execute(QStringLiteral("DELETE FROM spawn2 WHERE spawngroupID='0'")); }};
        }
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
        QSet<qint32> kept_groups;  // groups that spawn points of another zone or version use stay, with members
        const QList<qint32> groups = zone_version::group_list(z, v, kept_groups);
        QVariantList gone;
        // Held back until the deletes have run, so the log names the kept groups after the spawn2
        // line. With groups 10, 11 and 12 and 11 in kept_groups, gone receives 10 and 12, and one
        // line is kept.
        QStringList kept_lines;
        for (qint32 g : groups) {
            if (kept_groups.contains(g))
                kept_lines << QStringLiteral("Kept SpawngroupID:%1 -- used by another zone or version").arg(g);
            else
                gone << g;
        }
        // The lambdas capture doomed, gone, z and v by reference and read them when the steps run,
        // so these must stay alive and unchanged until then.
        steps << lock_order::Step{"npc_types", [&] {
            spawn_db::for_each_batch(QStringLiteral("DELETE FROM npc_types WHERE id IN (%1)"), {}, doomed);
        }} << lock_order::Step{"spawngroup", [&] {
            spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawngroup WHERE id IN (%1)"), {}, gone);
        }} << lock_order::Step{"spawnentry", [&] {
            spawn_db::for_each_batch(QStringLiteral("DELETE FROM spawnentry WHERE spawngroupID IN (%1)"), {}, gone);
        }} << lock_order::Step{"spawn2", [&] {
            // Goes by zone and version, not by group, so the spawn points that a kept group has
            // here are deleted too.
            c.Execute(QStringLiteral("DELETE FROM spawn2 WHERE zone = ? AND version = ?"), {z, v});
        }};
        lock_order::run(steps, plain, &started);
        log(QStringLiteral("Killed Spawn2 Related Entries -- ok!"));
        for (const QString& line : kept_lines)
            log(line);
        log(QStringLiteral("Killed Spawnentry %1 related entries -- ok!").arg(gone.size()));
        log(QStringLiteral("Killed spawngroup %1 related entries -- ok!").arg(gone.size()));
        c.CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        caption(idle, true);
        const QString kept = lock_order::kept_text(started, plain, QStringLiteral("deleted"));
        ui::msg_box(shared_db::failure_text(QStringLiteral("The delete"), e, kept, kRunAgain));
        return;
    }
    c.Close();
    caption(QStringLiteral("START PROCESS"), true);
    log(QString());
    log(QStringLiteral("Delete Process Completed ok!"));
    flush();
    ui::msg_box(QStringLiteral("Completed!"));
}
