/*
 * Runs the editor's bulk tools: three change all listed groups by one typed value, and two delete
 * rows whose counterpart in the other table is missing. The first three share a path:
 * ask_tool_value checks the answer, in_transaction does the work, and finish_tool decodes the data
 * again and reports. Add and prune also read the members under lock inside that transaction, since
 * the new chances depend on how many there are. The two repairs only supply texts and SQL to
 * run_repair, which counts first and then deletes in a single statement.
 */
#include "Spawn_Editor.h"

#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "numbers.h"
#include "spawn_db.h"
#include "Working.h"

#include <QHash>
#include <cmath>
#include <map>

namespace {

// The members of the groups, by group, in the order the table gives them; locked, so that the tool computes
// from what is stored until it ends.
QHash<qint32, QList<qint64>> members_of(const QList<qint32>& groups)
{
    // A group without members gets no entry here; the callers read with value(), which then gives
    // an empty list.
    QHash<qint32, QList<qint64>> out;
    auto& rs = *Module1::db_rs;
    const QVariantList ids = spawn_db::id_values(groups);
    for (int start = 0; start < ids.size(); start += spawn_db::kBatch) {
        const QVariantList part = ids.mid(start, spawn_db::kBatch);
        rs.Open(QStringLiteral("SELECT spawngroupID, npcID FROM spawnentry WHERE spawngroupID IN (%1) "
                               "ORDER BY spawngroupID, npcID FOR UPDATE")
                    .arg(loot::placeholders(part.size())),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, part);
        for (; !rs.Eof(); rs.MoveNext())
            out[static_cast<qint32>(rs.Fields(0).toLongLong())] << rs.Fields(1).toLongLong();
        rs.Close();
    }
    return out;
}

// Sets the chance of every member of the groups, one statement per batch of groups and chance.
void set_chances(const std::map<qint64, QVariantList>& groups_by_chance)
{
    // Groups that get the same chance share a statement. The chance is passed ahead of the group
    // ids because its ? stands before the IN list.
    for (const auto& [chance, groups] : groups_by_chance)
        spawn_db::for_each_batch(QStringLiteral("UPDATE spawnentry SET chance = ? WHERE spawngroupID IN (%1)"),
                                 {chance}, groups);
}

// Runs a tool's work in one transaction; a refusal is shown after the rollback.
template <class Work>
bool in_transaction(const QString& action, Work work)
{
    // The check passed in returns an empty text, so it has nothing to refuse. Any outcome other
    // than Done counts as not done, and the callers then skip finish_tool.
    return spawn_db::checked_transaction(action, [] { return QString(); }, work, nullptr,
                                         QStringLiteral("Run it again")) == spawn_db::Outcome::Done;
}

const QString kCompleted = QStringLiteral("Completed OK");
const QString kStarting =
    QStringLiteral("After this message, the computer will start the process and will notify you when it's done");

}  // namespace

// Asks for a tool's value: false (nothing to do) on Cancel, an empty answer or 0. A text that is not wholly a
// whole number, or one that the column it goes into (or is compared with) cannot hold as the server reports its
// type, is refused with a message; the type is read on the shared connection.
bool Spawn_Editor::ask_tool_value(const QString& prompt, const QString& action, const QString& table,
                                  const QString& column, qint64& value)
{
    const QString answer = ui::input_box(prompt);
    if (answer.trimmed().isEmpty())
        return false;
    double typed = 0;
    // Cuts the prompt after its question mark: "NPC id to ADD? 0=cancel" is quoted as "NPC id to
    // ADD?". A prompt without one would give an empty quote.
    const QString where = QStringLiteral("The answer to \"%1\"").arg(prompt.left(prompt.indexOf(u'?') + 1));
    if (const QString refused = text::typed_number(where, answer, true, typed); !refused.isEmpty()) {
        ui::msg_box(refused + QStringLiteral(" Nothing was changed."));
        return false;
    }
    // Tested on the parsed number, so "0" and "00" both cancel without a message.
    if (typed == 0)
        return false;
    // The check below reads the column's type from the server, so the connection must be open by
    // now.
    if (!shared_db::ensure_open())
        return false;
    try {
        if (const QString refusal = types_.refusal(Module1::db_conn, table, column, answer, action);
            !refusal.isEmpty()) {
            ui::msg_box(refusal + QStringLiteral(" Nothing was changed."));
            return false;
        }
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e);
        return false;
    }
    // A double holds whole numbers exactly up to 2^53, about 9.007e15. Below this bound the cast
    // to qint64 neither rounds nor overflows.
    if (std::fabs(typed) >= 9.0e15) {
        ui::msg_box(QStringLiteral("%1 is too large. Nothing was changed.").arg(text::quoted(answer)));
        return false;
    }
    // Written only on success; after a false return the caller's value is as it was.
    value = qint64(typed);
    return true;
}

// The common end of the three value tools. They return before it when the transaction was not
// done, so "Completed OK" is shown only for work that went through.
void Spawn_Editor::finish_tool()
{
    decode_spawn_data();
    ui::msg_box(kCompleted);
}

// Adds the NPC to each listed group that lacks it and gives all members of that group an equal
// share of 100.
void Spawn_Editor::add_npc_spawngroupx_Click()
{
    if (spawngroup_grid->RowCount() < 1)
        return;
    qint64 npc = 0;
    if (!ask_tool_value(QStringLiteral("NPC id to ADD? 0=cancel"), QStringLiteral("Add an NPC"),
                        QStringLiteral("spawnentry"), QStringLiteral("npcID"), npc))
        return;
    const QList<qint32> groups = listed_groups();
    ui::Working busy(this);
    const bool done = in_transaction(QStringLiteral("Add an NPC"), [&] {
        // Read inside the transaction, so the row locks hold until the new chances are written;
        // member counts read earlier could be out of date by then.
        const auto members = members_of(groups);
        std::map<qint64, QVariantList> by_chance;
        QList<QVariantList> added;
        for (qint32 g : groups) {
            const QList<qint64> m = members.value(g);
            // Skipping the group avoids a second row for the same NPC and leaves its stored
            // chances alone.
            if (m.contains(npc))
                continue;  // already a member: unchanged
            // The + 1 counts the new member: with 2 members the share is 100 / 3 = 33, for the old
            // rows and the new one alike. Integer division drops the rest, so the sum is 99 here.
            const qint64 chance = 100 / (m.size() + 1);
            // An empty group has no rows to update; its new member gets 100 / 1 = 100.
            if (!m.isEmpty())
                by_chance[chance] << g;
            added << QVariantList{g, npc, chance};
        }
        set_chances(by_chance);
        spawn_db::insert_rows(QStringLiteral("spawnentry"), {"spawngroupID", "npcID", "chance"}, added);
    });
    if (!done)
        return;
    finish_tool();
}

// Removes the NPC from each listed group that has it and at least one other row, then shares 100
// equally among the members that stay. Rows with npcID 0 in those groups go as well.
void Spawn_Editor::prune_npc_spawngroupx_Click()
{
    if (spawngroup_grid->RowCount() < 1)
        return;
    qint64 npc = 0;
    if (!ask_tool_value(QStringLiteral("NPC id to PRUNE? 0=cancel"), QStringLiteral("Prune an NPC"),
                        QStringLiteral("spawnentry"), QStringLiteral("npcID"), npc))
        return;
    const QList<qint32> groups = listed_groups();
    ui::Working busy(this);
    const bool done = in_transaction(QStringLiteral("Prune an NPC"), [&] {
        const auto members = members_of(groups);
        std::map<qint64, QVariantList> by_chance;
        QVariantList pruned;
        for (qint32 g : groups) {
            const QList<qint64> m = members.value(g);
            if (m.size() < 2 || !m.contains(npc))
                continue;  // one member or none, or not a member: unchanged
            // Leaves out npcID 0 because the DELETE below removes those rows too. Members 0, 5, 7
            // and 9 with 5 pruned leave 2, so each gets 100 / 2 = 50.
            const qsizetype left = std::count_if(m.begin(), m.end(), [npc](qint64 id) { return id != npc && id != 0; });
            pruned << g;
            // With only the NPC and a 0 row in the group nothing is left, and the test keeps the
            // division from dividing by zero. The group is still in `pruned`, so both rows are
            // deleted.
            if (left > 0)
                by_chance[100 / left] << g;
        }
        // Deleting first means set_chances touches only the rows that stay. Both statements share
        // the transaction, so the members and their chances change together.
        spawn_db::for_each_batch(
            QStringLiteral("DELETE FROM spawnentry WHERE (npcID = ? OR npcID = 0) AND spawngroupID IN (%1)"), {npc},
            pruned);
        set_chances(by_chance);
    });
    if (!done)
        return;
    finish_tool();
}

void Spawn_Editor::Adjust_RespawntimeX_Click()
{
    if (spawngroup_grid->RowCount() < 1)
        return;
    qint64 respawn = 0;
    if (!ask_tool_value(QStringLiteral("New Respawntime? 0=cancel"), QStringLiteral("Adjust Respawntime"),
                        QStringLiteral("spawn2"), QStringLiteral("respawntime"), respawn))
        return;
    const QVariantList groups = spawn_db::id_values(listed_groups());
    ui::Working busy(this);
    // The new value does not depend on the stored ones, so no locking read comes first. It goes to
    // every spawn2 row of the listed groups, whatever its respawntime was.
    const bool done = in_transaction(QStringLiteral("Adjust Respawntime"), [&] {
        spawn_db::for_each_batch(QStringLiteral("UPDATE spawn2 SET respawntime = ? WHERE spawngroupID IN (%1)"),
                                 {respawn}, groups);
    });
    if (!done)
        return;
    finish_tool();
}

namespace {

// A repair: the question, the notice, one count, one set-based delete, the count of groups repaired.
// `rows` counts the table's rows (none: nothing to look at, no further message); `orphans` counts the groups.
void run_repair(QWidget* window, const QString& question, const QString& action, const QString& rows,
                const QString& orphans, const QString& remove)
{
    // Any answer but Yes ends here, before the database is touched.
    if (ui::msg_box(question, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    ui::msg_box(kStarting);
    ui::Working busy(window);
    if (!shared_db::reopen())
        return;
    qint64 count = 0;
    try {
        auto& rs = *Module1::db_rs;
        // Both counts are subqueries of one SELECT, so they arrive as two fields of a single
        // record.
        rs.Open(QStringLiteral("SELECT (") + rows + QStringLiteral("), (") + orphans + QStringLiteral(")"),
                Module1::db_conn);
        const qint64 total = rs.Fields(0).toLongLong();
        count = rs.Fields(1).toLongLong();
        rs.Close();
        if (total == 0)
            return;
        // With no orphans the DELETE is skipped, but the closing message still appears and reports
        // 0.
        if (count > 0)
            Module1::db_conn->Execute(remove);
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e, QStringLiteral("Run it again"));
        return;
    }
    // Ended by hand so that the busy state is over before the closing message opens.
    busy.end();
    ui::msg_box(QStringLiteral("Found and repaired ") + QStringLiteral(" ") + QString::number(count) +
                QStringLiteral(" records!"));
}

}  // namespace

// The number reported is that of missing groups, not of deleted rows: 5 spawn points that name 2
// missing groups are all deleted, and the message says 2.
void Spawn_Editor::fix_spawn2_Click()
{
    run_repair(this, QStringLiteral("This deletes spawn2 data where there's no corresponding spawngroup.\r\n"
                              "Takes 1-3 MINUTES!!! Please WAIT!"),
               QStringLiteral("Fix Missing Spawngroup Entries"), QStringLiteral("SELECT COUNT(*) FROM spawn2"),
               QStringLiteral("SELECT COUNT(DISTINCT s.spawngroupID) FROM spawn2 s WHERE NOT EXISTS "
                              "(SELECT 1 FROM spawngroup g WHERE g.id = s.spawngroupID)"),
               QStringLiteral("DELETE FROM spawn2 WHERE NOT EXISTS "
                              "(SELECT 1 FROM spawngroup g WHERE g.id = spawn2.spawngroupID)"));
}

// The mirror case: groups that no spawn2 row names. Each group is one row here, so a plain
// COUNT(*) matches what the DELETE removes. The condition is written twice, in the count and in
// the DELETE, and both must change together or the message reports a wrong number.
void Spawn_Editor::fix_spawngroup_Click()
{
    run_repair(this, QStringLiteral("This deletes spawngroups with no corresponding spawn2 data.\r\n"
                              "THIS TAKES 1-4 HOURS!!!"),
               QStringLiteral("Fix Missing spawn2 Entries"), QStringLiteral("SELECT COUNT(*) FROM spawngroup"),
               QStringLiteral("SELECT COUNT(*) FROM spawngroup g WHERE NOT EXISTS "
                              "(SELECT 1 FROM spawn2 s WHERE s.spawngroupID = g.id)"),
               QStringLiteral("DELETE FROM spawngroup WHERE NOT EXISTS "
                              "(SELECT 1 FROM spawn2 s WHERE s.spawngroupID = spawngroup.id)"));
}
