/*
 * Copies one version of a zone, its NPCs, spawn groups, spawn points and group members, into a new
 * version under new ids. startx_Click reads the source lists into a CopyRun and checks names and
 * ids before anything is written, then runs four copy steps in one transaction. The order matters:
 * the NPC and group steps fill the maps from old to new ids that the point and member steps
 * translate with. Rows are copied on the server by INSERT … SELECT, with only ids, names and
 * versions replaced. If a step fails, the new ids kept in the CopyRun tell undo_copy which rows to
 * remove.
 */
#include "Adventure_Tool.h"

#include "BoundRows.h"
#include "ButtonEx.h"
#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "spawn_db.h"
#include "zone_version.h"
#include "Working.h"

#include <QHash>
#include <QSet>

namespace {

// A step of the copy failed: its message, with the database's text added.
struct StepFailed {
    // Thrown by copy_npcs to name the NPC ids of the refused batch; startx_Click shows it in place
    // of its general step text.
    QString message;
    data::DbError error;
};

// Copies rows of `table` whole: INSERT … SELECT over a table of bound rows `map` (its columns named by
// `map_names`), joined to the source rows by `on`. `overwrite` gives, by column name, what replaces a source
// column ("m.new_id" or "?", whose values `select_params` hold, in column order). One statement per kBatch rows.
void copy_rows(const QString& table, const QHash<QString, QString>& overwrite, const QVariantList& select_params,
               const QStringList& map_names, const QList<QVariantList>& map, const QString& on)
{
    const QStringList columns = loot::column_names(table);
    QStringList quoted, select;
    for (const QString& c : columns) {
        quoted << QStringLiteral("`%1`").arg(c);
        // The lookup uses the lower-case column name, so the keys of `overwrite` must be lower
        // case. With {"id", "m.new_id"} the column id is selected as m.new_id, while any column
        // not listed is selected from src unchanged.
        select << overwrite.value(c.toLower(), QStringLiteral("src.`%1`").arg(c));
    }
    // An empty map runs no statement at all, so callers need not test for it.
    for (int start = 0; start < map.size(); start += spawn_db::kBatch) {
        // Bound values follow the order of the question marks in the statement: those of the
        // select list come first, then those of the row table in the JOIN. Hence the list starts
        // with select_params and select_rows gets it to add to.
        QVariantList values = select_params;
        const QString selects =
            bound_rows::select_rows(map_names, map, start, qMin(map.size(), start + spawn_db::kBatch), values);
        Module1::db_conn->Execute(QStringLiteral("INSERT INTO `%1` (%2) SELECT %3 FROM `%1` src JOIN (%4) m ON %5")
                                      .arg(table, quoted.join(u','), select.join(u','), selects, on),
                                  values);
    }
}

// The largest group id in use, also by spawn points and members whose group row is missing, and the largest
// NPC id in use, also by members whose NPC row is missing.
QString group_base() { return largest_used_id(id_kinds::spawngroup); }
// Both helpers return SQL text to be placed after SELECT, not a number, so that check_new_ids can
// read the two in one query.
QString npc_base() { return largest_used_id(id_kinds::npc); }

// Runs its query at once and returns the number; an empty table gives 0 through COALESCE.
qint64 largest_id(const QString& table)
{
    return loot::scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM `%1`").arg(table)).toLongLong();
}

}  // namespace

// What one copy knows about itself, passed from step to step. startx_Click fills the zone,
// versions, lists and names; the copy steps add the id maps and the new point ids, which undo_copy
// reads after a failure.
struct Adventure_Tool::CopyRun {
    QString zone;
    qint64 source = 0;
    qint64 target = 0;
    QList<qint32> npcs;
    QList<qint32> groups;
    QHash<qint32, QString> group_names;  // new names of the listed groups that have a group row
    // Source id to copy id. Filled for the whole list before the first insert, so undo_copy also
    // knows the ids of a statement that stopped half-way.
    QHash<qint32, qint32> npc_map;
    // Source id to copy id, also for groups that have no group row.
    QHash<qint32, qint32> group_map;
    // Ids given to the new spawn2 rows, recorded before the rows are inserted.
    QVariantList new_points;
    QString note;  // a message for the user, shown after the transaction
};

namespace {

// Takes a failed copy back: the transaction, and on tables without transactions the rows it added, by their ids.
// Tables with transactions are left alone: the rollback took the rows back, and a delete there could wait again
// for the rows of the session that stopped the copy.
void undo_copy(const QHash<qint32, qint32>& npc_map, const QHash<qint32, qint32>& group_map, const QVariantList& points)
{
    // The rollback comes first; the deletes below then run outside the copy's transaction.
    shared_db::roll_back();
    try {
        QVariantList groups, npcs;
        // Iterating a QHash yields its values, here the ids of the copies. The source ids are the
        // keys and must never get into these lists, or the deletes would hit the original rows.
        for (qint32 g : group_map)
            groups << g;
        for (qint32 n : npc_map)
            npcs << n;
        // New members are found by their new group id, which is above every group id that was in
        // use. The other tables are cleared by the id of the row itself.
        const struct {
            const char* table;
            const char* sql;
            const QVariantList& ids;
        } added[] = {{"spawnentry", "DELETE FROM spawnentry WHERE spawngroupID IN (%1)", groups},
                     {"spawn2", "DELETE FROM spawn2 WHERE id IN (%1)", points},
                     {"spawngroup", "DELETE FROM spawngroup WHERE id IN (%1)", groups},
                     {"npc_types", "DELETE FROM npc_types WHERE id IN (%1)", npcs}};
        const QStringList plain =
            loot::tables_without_transactions({"spawnentry", "spawn2", "spawngroup", "npc_types"});
        for (const auto& a : added)
            if (plain.contains(QLatin1String(a.table)))
                spawn_db::for_each_batch(QLatin1String(a.sql), {}, a.ids);
    } catch (const data::DbError&) {
    }
}

}  // namespace

// Returns false after telling the user why. It runs before the transaction begins, so a refusal
// leaves nothing to undo.
bool Adventure_Tool::check_group_names(const CopyRun& run)
{
    QVariantList names;
    // If no type is found for the name column, the length test below is skipped.
    const std::optional<column_types::Type> type =
        types_.of(Module1::db_conn, QStringLiteral("spawngroup"), QStringLiteral("name"));
    for (qint32 g : run.groups) {
        // A group without a group row has no entry in group_names; value() then gives a null
        // string, and there is no name to check.
        const QString name = run.group_names.value(g);
        if (name.isNull())
            continue;
        if (type && !column_types::misfit(*type, name).isEmpty()) {
            ui::msg_box(QStringLiteral("The copy of spawn group %1 would be named \"%2\", longer than a spawn group "
                                       "name can be (%3): use a shorter zone name or version. Nothing was copied.")
                            .arg(g)
                            .arg(name, column_types::what_it_holds(*type)));
            return false;
        }
        names << name;
    }
    if (names.isEmpty())
        return true;
    auto& rs = *Module1::db_rs;
    QString taken;
    // Stops at the first batch with a name in use, as one is enough for the message.
    for (int start = 0; start < names.size() && taken.isEmpty(); start += spawn_db::kBatch) {
        const QVariantList part = names.mid(start, spawn_db::kBatch);
        rs.Open(QStringLiteral("SELECT name FROM spawngroup WHERE name IN (%1) ORDER BY name LIMIT 1")
                    .arg(loot::placeholders(part.size())),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, part);
        if (!rs.Eof())
            taken = rs.text(0);
        rs.Close();
    }
    if (taken.isEmpty())
        return true;
    ui::msg_box(QStringLiteral("A spawn group named \"%1\" exists already: version %2 of %3 seems to have been copied "
                               "before. Delete that version first (\"Delete NPCs/Spawn2/Spawnentry/Spawngroup  from "
                               "this ZONE and Version#\") or choose another new version. Nothing was copied.")
                    .arg(taken)
                    .arg(run.target)
                    .arg(run.zone));
    return false;
}

// The ids the copies will take (above the largest in use, as the copy steps number them) must fit the columns
// they go into, as the server reports their types; else nothing is copied.
bool Adventure_Tool::check_new_ids(const CopyRun& run)
{
    auto& rs = *Module1::db_rs;
    // One query reads all the starting points: the largest NPC id, group id and spawn point id in
    // use, and the number of spawn points to copy. The two bound values belong to that count.
    rs.Open(QStringLiteral("SELECT ") + npc_base() + QStringLiteral(", ") + group_base() +
                QStringLiteral(", (SELECT COALESCE(MAX(id), 0) FROM spawn2), "
                               "(SELECT COUNT(*) FROM spawn2 WHERE zone = ? AND version = ?)"),
            Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, {run.zone, run.source});
    // Copies are numbered from base + 1, so the last one gets base + count: with 5000 in use and 3
    // NPCs to copy, the largest new id is 5003.
    const qint64 npc = rs.Fields(0).toLongLong() + run.npcs.size();
    // Without source groups no group id is given out, and 0 stands for that.
    const qint64 group = run.groups.isEmpty() ? 0 : rs.Fields(1).toLongLong() + run.groups.size();
    // The extra 1 matches copy_spawn_points, whose first new id is the largest in use plus 2. With
    // 500 in use and 3 points, the copies get 502 to 504, and 500 + 1 + 3 = 504. Change both
    // places together.
    const qint64 point = rs.Fields(3).toLongLong() == 0 ? 0 : rs.Fields(2).toLongLong() + 1 + rs.Fields(3).toLongLong();
    rs.Close();
    // Each new id is tested against every column that stores it, since the columns of two tables
    // may differ in range: a new NPC id goes into npc_types.id and also into spawnentry.npcID.
    const struct {
        const char* table;
        const char* column;
        qint64 largest;
    } ids[] = {{"npc_types", "id", npc},          {"spawnentry", "npcID", npc},         {"spawngroup", "id", group},
               {"spawn2", "spawngroupID", group}, {"spawnentry", "spawngroupID", group}, {"spawn2", "id", point}};
    for (const auto& c : ids) {
        const QString table = QLatin1String(c.table);
        const QString refusal = types_.refusal(Module1::db_conn, table, QLatin1String(c.column), c.largest,
                                               QStringLiteral("The copy's new ids in %1").arg(table));
        if (!refusal.isEmpty()) {
            ui::msg_box(refusal + QStringLiteral(" Nothing was copied."));
            return false;
        }
    }
    return true;
}

void Adventure_Tool::startx_Click()
{
    CopyRun run;
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    // The first box that fails has shown its message, and || then skips the second. The new
    // version is tested against two tables because both the spawn points and the NPC copies store
    // it.
    if (!read_version_box(version_select, QStringLiteral("Source Version#"), {QStringLiteral("spawn2")}, run.source) ||
        !read_version_box(version_new, QStringLiteral("New Version#"),
                          {QStringLiteral("spawn2"), QStringLiteral("npc_types")}, run.target))
        return;
    run.zone = zone_select->text();
    start_log();
    auto& c = *Module1::db_conn;
    auto& rs = *Module1::db_rs;
    try {
        run.npcs = zone_version::npc_list(run.zone, run.source);
        if (run.npcs.isEmpty()) {
            ui::msg_box(QStringLiteral("No NPC's meet Criteria -- aborting."));
            return;
        }
        // The groups come from their own list and may be empty even when NPCs were found;
        // copy_spawn_groups deals with that.
        run.groups = zone_version::group_list(run.zone, run.source);
        const QVariantList ids = spawn_db::id_values(run.groups);
        for (int start = 0; start < ids.size(); start += spawn_db::kBatch) {
            const QVariantList part = ids.mid(start, spawn_db::kBatch);
            rs.Open(QStringLiteral("SELECT id FROM spawngroup WHERE id IN (%1)").arg(loot::placeholders(part.size())),
                    Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, part);
            for (; !rs.Eof(); rs.MoveNext()) {
                const qint32 g = static_cast<qint32>(rs.Fields(0).toLongLong());
                // Only groups whose row is found here get a name, and that entry later decides
                // whether a group row is written. Zone mmca, new version 20 and group 345 give
                // "mmca--20 copy_of_345".
                run.group_names.insert(g, QStringLiteral("%1--%2 copy_of_%3").arg(run.zone).arg(run.target).arg(g));
            }
            rs.Close();
        }
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("The copy"), e);
        return;
    }
    try {
        // Both checks only read, and they run before BeginTrans. A false result has already been
        // explained to the user.
        if (!check_group_names(run) || !check_new_ids(run))
            return;
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("The copy"), e);
        return;
    }

    // Set before each step, so that the catch below can say which table was being copied.
    QString step = QStringLiteral("Error in npc_types Table");
    // Read before the first caption() call changes the button's text, so a failure can put it
    // back.
    const QString idle = startx->Caption();
    try {
        c.BeginTrans();
        // The NPC and group steps come before the point and member steps, which look up new ids in
        // npc_map and group_map.
        copy_npcs(run);
        caption(QStringLiteral("STILL WORKING.."), true);
        step = QStringLiteral("Error in Spawngroup Table. Looks like a reference lookup error");
        copy_spawn_groups(run);
        step = QStringLiteral("Error in Spawn2 Table. Looks like a reference lookup error");
        copy_spawn_points(run);
        step = QStringLiteral("Error in Spawnentry Table. Looks like a reference lookup error");
        copy_spawn_entries(run);
        c.CommitTrans();
    } catch (const StepFailed& f) {
        copy_failed(run, idle, f.message, f.error);
        return;
    } catch (const data::DbError& e) {
        copy_failed(run, idle, step, e);
        return;
    }
    // Brings out the waiting log lines before a message box opens.
    flush();
    // Set when the version has no groups. The NPC copies are committed in that case too, while the
    // later steps add no rows.
    if (!run.note.isEmpty())
        ui::msg_box(run.note);
    ui::msg_box(QStringLiteral("Completed ok!"));
    log(QStringLiteral("ALL COMPLETED!"));
    flush();
}

// A statement of the copy was refused: the copy is taken back, the working caption goes, and the message says
// why; another session's rows are named as such.
void Adventure_Tool::copy_failed(CopyRun& run, const QString& idle, const QString& step, const data::DbError& e)
{
    // Undone before the message box opens, so the transaction and its locks do not last while the
    // user reads.
    undo_copy(run.npc_map, run.group_map, run.new_points);
    caption(idle, true);
    const QString kept = QStringLiteral("Nothing of this copy was kept.");
    // A lock conflict is worded by shared_db::failure_text with the advice to run the copy again;
    // any other error shows the step's text followed by the database's own message.
    ui::msg_box(e.lock_conflict() ? shared_db::failure_text(QStringLiteral("The copy"), e, kept, kRunAgain)
                                  : step + QStringLiteral("\r\n") + e.message() + QStringLiteral("\r\n") + kept);
}

void Adventure_Tool::copy_npcs(CopyRun& run)
{
    const qint64 base = loot::scalar(QStringLiteral("SELECT ") + npc_base()).toLongLong();
    const int n = run.npcs.size();
    npc_id_map.clear();
    QList<QVariantList> map;
    // New ids follow the order of the list without gaps. With base 9000, NPCs 12 and 40 become
    // 9001 and 9002.
    for (int k = 1; k <= n; ++k) {
        const qint32 source = run.npcs[k - 1];
        const qint32 copy = static_cast<qint32>(base + k);
        run.npc_map.insert(source, copy);
        npc_id_map << std::pair{source, copy};
        map << QVariantList{source, copy};
    }
    for (int start = 0; start < n; start += spawn_db::kBatch) {
        const QList<QVariantList> part = map.mid(start, spawn_db::kBatch);
        try {
            // The single "?" in the select list is the version column, bound to the target
            // version. The remaining columns keep the source row's values.
            copy_rows(QStringLiteral("npc_types"), {{"id", "m.new_id"}, {"version", "?"}}, {run.target},
                      {"old_id", "new_id"}, part, QStringLiteral("src.id = m.old_id"));
        } catch (const data::DbError& e) {
            const QString first = part.first()[0].toString(), last = part.last()[0].toString();
            // Wraps the database error with the batch's first and last source id, as one statement
            // covers the whole batch and the failing row is not known. A batch of one names just
            // that id.
            throw StepFailed{QStringLiteral("Error in npc_types Table copying NPCid: ") + first +
                                 (first == last ? QString() : QStringLiteral(" to ") + last),
                             e};
        }
        // Logged only after the batch's statement has succeeded. k counts from 1 for the caption,
        // hence the k - 1 when reading map.
        for (int k = start + 1; k <= start + part.size(); ++k) {
            caption(QStringLiteral("Copying NPC %1/%2").arg(k).arg(n));
            log(QStringLiteral("Copied NPCid: %1 To New id: %2").arg(map[k - 1][0].toInt()).arg(map[k - 1][1].toInt()));
        }
    }
    // The captions in the loop are dropped when they come too quickly, so the final count is
    // forced.
    caption(QStringLiteral("Copying NPC %1/%2").arg(n).arg(n), true);
}

void Adventure_Tool::copy_spawn_groups(CopyRun& run)
{
    group_id_map.clear();
    if (run.groups.isEmpty()) {
        run.note = QStringLiteral("No SpawnGroups meet Criteria -- aborting.");  // shown once the copy ends
        return;
    }
    // Above every group id in use, also by spawn points and members whose group row is missing.
    const qint64 base = loot::scalar(QStringLiteral("SELECT ") + group_base()).toLongLong();
    log(QStringLiteral("CREATING SPAWNGROUPS.."));
    const QStringList columns = loot::column_names(QStringLiteral("spawngroup"));
    QList<QVariantList> map;
    for (int k = 1; k <= run.groups.size(); ++k) {
        const qint32 source = run.groups[k - 1];
        const qint32 copy = static_cast<qint32>(base + k);
        // Every group gets a new id, also one without a group row, so that its spawn points and
        // members can still be moved to it. With base 700 and groups 31 and 35, where 35 has no
        // row, 31 becomes 701 and 35 becomes 702, but only 701 is added to spawngroup.
        run.group_map.insert(source, copy);
        group_id_map << std::pair{source, copy};
        if (run.group_names.contains(source))
            map << QVariantList{source, copy, run.group_names.value(source)};
    }
    // The id and the name are taken by position, as the first and second column of spawngroup, so
    // this depends on the column order of the table.
    copy_rows(QStringLiteral("spawngroup"),
              {{columns[0].toLower(), "m.new_id"}, {columns[1].toLower(), "m.new_name"}}, {},
              {"old_id", "new_id", "new_name"}, map, QStringLiteral("src.`%1` = m.old_id").arg(columns[0]));
    for (const QVariantList& m : map)
        log(QStringLiteral("Copied SpawngroupID: %1 To New id: %2").arg(m[0].toInt()).arg(m[1].toInt()));
    caption(QStringLiteral("START PROCESS"), true);
}

void Adventure_Tool::copy_spawn_points(CopyRun& run)
{
    const qint64 next = largest_id(QStringLiteral("spawn2")) + 1;
    log(QStringLiteral("CREATING SPAWN2 entries.."));
    // Without groups there are no spawn points to move, and no statement is run.
    if (run.group_map.isEmpty())
        return;
    const QStringList columns = loot::column_names(QStringLiteral("spawn2"));
    auto& rs = *Module1::db_rs;
    rs.Open(QStringLiteral("SELECT id, spawngroupID FROM spawn2 WHERE zone = ? AND version = ? "
                           "ORDER BY spawngroupID, id"),
            Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {run.zone, run.source});
    QList<QVariantList> map;
    qint64 c = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++c) {
        // c starts at 1, so with 500 as the largest id in use next is 501 and the first copy gets
        // 502. check_new_ids counts on this numbering.
        const qint64 id = next + c;
        const qint32 group = run.group_map.value(static_cast<qint32>(rs.Fields(1).toLongLong()));
        map << QVariantList{rs.Fields(0), id, group};
        // Recorded before the insert: on a table without transactions undo_copy needs these ids
        // even if the statement below is refused.
        run.new_points << id;
    }
    rs.Close();
    // Replaces the first, second and fourth column of spawn2, found by position: the row's id, its
    // group and its version. Everything else, the zone included, is copied from the source row.
    copy_rows(QStringLiteral("spawn2"),
              {{columns[0].toLower(), "m.new_id"}, {columns[1].toLower(), "m.new_group"}, {columns[3].toLower(), "?"}},
              {run.target}, {"old_id", "new_id", "new_group"}, map,
              QStringLiteral("src.`%1` = m.old_id").arg(columns[0]));
    for (const QVariantList& m : map)
        log(QStringLiteral("Spawn2.id: %1--added spawngroupID: %2").arg(m[1].toLongLong()).arg(m[2].toInt()));
}

void Adventure_Tool::copy_spawn_entries(CopyRun& run)
{
    log(QStringLiteral("CREATING SPAWNENTRY.."));
    QList<QVariantList> map;
    QStringList lines;
    auto& rs = *Module1::db_rs;
    const QVariantList groups = spawn_db::id_values(run.groups);
    // Members are looked up by the source groups, since spawnentry rows are reached through their
    // group and not through a zone or version.
    for (int start = 0; start < groups.size(); start += spawn_db::kBatch) {
        const QVariantList part = groups.mid(start, spawn_db::kBatch);
        rs.Open(QStringLiteral("SELECT spawngroupID, npcID FROM spawnentry WHERE spawngroupID IN (%1) "
                               "ORDER BY spawngroupID, npcID")
                    .arg(loot::placeholders(part.size())),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, part);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint32 group = static_cast<qint32>(rs.Fields(0).toLongLong());
            const qint32 npc = static_cast<qint32>(rs.Fields(1).toLongLong());
            const qint32 new_group = run.group_map.value(group);
            // A member whose NPC was copied points to the copy; any other keeps its NPC id, so the
            // new group stays complete. If 12 was copied as 9001 and 77 was not copied, the new
            // group holds 9001 and 77.
            if (run.npc_map.contains(npc)) {
                const qint32 new_npc = run.npc_map.value(npc);
                map << QVariantList{group, npc, new_group, new_npc};
                lines << QStringLiteral("Spawnentry table: field spawngroupID: %1:  -- Previous NPCid: %2 now becomes "
                                        "NPCid: %3")
                             .arg(new_group)
                             .arg(npc)
                             .arg(new_npc);
            } else {
                map << QVariantList{group, npc, new_group, npc};
                lines << QStringLiteral("Spawnentry table: field spawngroupID: %1:  -- NPCid: %2 was not copied "
                                        "(not among this version's NPCs): the member keeps NPCid: %2")
                             .arg(new_group)
                             .arg(npc);
            }
        }
        rs.Close();
    }
    // The join needs both the group and the NPC: the group alone would pair each source row with
    // every member of that group and multiply the rows. The keys are in lower case because
    // copy_rows looks them up that way.
    copy_rows(QStringLiteral("spawnentry"), {{"spawngroupid", "m.new_group"}, {"npcid", "m.new_npc"}}, {},
              {"old_group", "old_npc", "new_group", "new_npc"}, map,
              QStringLiteral("src.spawngroupID = m.old_group AND src.npcID = m.old_npc"));
    // The lines were gathered while reading and are logged only now that the members have been
    // inserted.
    for (const QString& line : lines)
        log(line);
    caption(QStringLiteral("START PROCESS"), true);
}
