/*
 * Drives the tools of the spawn editor window with scripted answers and checks both the rows they
 * leave in the database and the messages they show. A test first lists groups, through
 * list_group_50 or the fixture's find, because the tools work on the groups listed in the window.
 * It then queues an answer through ui::script and triggers the tool, which takes the answer when
 * it asks its question. shown() gathers prompts and messages in order and keeps growing, so a test
 * clears it where earlier output would blur a check. Database comparisons use either selected rows
 * or checksums(), the latter to prove that a refused action changed nothing.
 */
#include "Lenient.h"
#include "SharedDb.h"
#include "spawn_fixture.h"

namespace {

// Adds a small group of known content to the fixture, so that the share of each member can be
// worked out by hand.
class SpawnTools : public SpawnFixture {
protected:
    // Group 50 with the given members (npcID, chance), listed alone and shown.
    Spawn_Editor* list_group_50(const QList<std::pair<int, int>>& members)
    {
        // The ids are fixed, so a second call within one test needs testdb::reset() first. The
        // spawn point gets no respawntime and starts with the column default, 0.
        exec("INSERT INTO spawngroup (id, name) VALUES (50, 'tool_group')");
        exec("INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (500, 50, 'toolzone')");
        for (const auto& [npc, chance] : members)
            exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (50, ?, ?)", {npc, chance});
        // The search by name must run before a tool is triggered: it fills the listing that the
        // tools act on.
        Spawn_Editor* e = editor();
        e->sgname->setText("tool_group");
        emit e->Command1->clicked();
        return e;
    }
    // Gives each member as "npcID@chance", for example "1234@33". Sorting by npcID makes the
    // result independent of the order of insertion.
    static QStringList members_50()
    {
        QStringList out;
        for (const auto& r : rows("SELECT npcID, chance FROM spawnentry WHERE spawngroupID=50 ORDER BY npcID"))
            out << r.join('@');
        return out;
    }
};

// Equal shares are 100 divided by the number of members, rounded down: adding a third member gives
// 33 each, which totals 99, and pruning one of three leaves 50 each. Chances are only rewritten
// when membership changes, so adding a present member or pruning an absent one keeps 80/20 or
// 70/30 as they were.
TEST_F(SpawnTools, AddAndPruneShareTheChances)
{
    const struct {
        bool add;
        QList<std::pair<int, int>> members;
        // Typed into the input box. 0 cancels, and "12abc" is refused although it begins with a
        // number.
        const char* answer;
        // Expected members in npcID order, which can differ from the order in the members field.
        QStringList after;
        // Whether "Completed OK" appears. It does so too when a valid answer leaves nothing to
        // change, as with the only member of a group, but not after a cancel or a refusal.
        bool completed;
    } cases[] = {
        {true, {{1235, 80}, {1300, 20}}, "1234", {"1234@33", "1235@33", "1300@33"}, true},
        {true, {}, "1234", {"1234@100"}, true},
        {true, {{1234, 80}, {1300, 20}}, "1234", {"1234@80", "1300@20"}, true},  // already a member
        {false, {{1234, 40}, {1235, 30}, {1300, 30}}, "1234", {"1235@50", "1300@50"}, true},
        {false, {{1234, 100}}, "1234", {"1234@100"}, true},                      // only member
        {false, {{1235, 70}, {1300, 30}}, "1234", {"1235@70", "1300@30"}, true}, // not a member
        {false, {{0, 10}, {1234, 40}, {1235, 50}}, "1234", {"1235@100"}, true},  // npcID 0 goes too
        {false, {{0, 10}, {1234, 90}}, "1234", {}, true},                        // nothing left: no division
        {true, {{1235, 80}}, "0", {"1235@80"}, false},
        {true, {{1235, 80}}, "", {"1235@80"}, false},
        {false, {{1235, 80}, {1234, 20}}, "12abc", {"1234@20", "1235@80"}, false},
    };
    for (const auto& c : cases) {
        // Each case inserts group 50 and point 500 anew, so the rows of the case before must be
        // gone.
        testdb::reset();
        Spawn_Editor* e = list_group_50(c.members);
        shown().clear();
        ui::script::answer_input(c.answer);
        (c.add ? e->add_npc_spawngroupx : e->prune_npc_spawngroupx)->trigger();
        EXPECT_EQ(members_50(), c.after) << c.add << " " << c.answer;
        EXPECT_EQ(shown().contains("Completed OK"), c.completed) << c.answer;
        // Closes the window of this case. No event loop runs between cases, so pending
        // deleteLater() calls are delivered by hand; otherwise old windows would live on into the
        // next case.
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An answer the column cannot hold (as the server reports its type) is refused before anything is sent: a
// lenient server would store the nearest value it can.
TEST_F(SpawnTools, AnswersAreCheckedAgainstTheirColumns)
{
    use_lenient_session(dir);
    // Narrows the column to 0..16777215 (2^24 - 1), so the limit in the messages has to come from
    // the reported column type and not from a fixed int range. This has to happen before the first
    // tool runs, as the window reads the column types then.
    testdb::exec("ALTER TABLE spawn2 MODIFY respawntime mediumint(8) unsigned NOT NULL DEFAULT 0");
    // Puts the column type back in a destructor, so that it also happens when an ASSERT leaves the
    // test early. Later tests would otherwise meet the narrow column.
    struct Restore {
        ~Restore() { testdb::exec("ALTER TABLE spawn2 MODIFY respawntime int(11) NOT NULL DEFAULT 0"); }
    } restore;
    Spawn_Editor* e = list_group_50({{1235, 80}});
    const QString add = "NPC id to ADD? 0=cancel", prune = "NPC id to PRUNE? 0=cancel",
                  respawn = "New Respawntime? 0=cancel";
    const struct {
        QAction* tool;
        QString prompt;
        const char* answer;
        // The second of exactly two messages; it names the action, the column, the answer and the
        // range.
        QString message;
    } cases[] = {
        {e->add_npc_spawngroupx, add, "3000000000",
         "Add an NPC: \"npcID\" cannot hold \"3000000000\": it holds whole numbers from -2147483648 to 2147483647. "
         "Nothing was changed."},
        {e->prune_npc_spawngroupx, prune, "-3000000000",
         "Prune an NPC: \"npcID\" cannot hold \"-3000000000\": it holds whole numbers from -2147483648 to 2147483647. "
         "Nothing was changed."},
        {e->Adjust_RespawntimeX, respawn, "16777216",
         "Adjust Respawntime: \"respawntime\" cannot hold \"16777216\": it holds whole numbers from 0 to 16777215. "
         "Nothing was changed."},
        {e->Adjust_RespawntimeX, respawn, "-5",
         "Adjust Respawntime: \"respawntime\" cannot hold \"-5\": it holds whole numbers from 0 to 16777215. "
         "Nothing was changed."},
    };
    // One snapshot serves all the cases, since none of them may change the data.
    const QString before = checksums();
    for (const auto& c : cases) {
        shown().clear();
        ui::script::answer_input(c.answer);
        c.tool->trigger();
        // Comparing the whole list also proves that no "Completed OK" follows the refusal.
        EXPECT_EQ(shown(), (QStringList{c.prompt, c.message}));
        EXPECT_EQ(checksums(), before) << c.answer;
    }
    // The limit is stored as typed.
    ui::script::answer_input("16777215");
    e->Adjust_RespawntimeX->trigger();
    EXPECT_EQ(testdb::scalar("SELECT respawntime FROM spawn2 WHERE id = 500"), "16777215");
    // A failed reopening ends the test here, because the next check reads the connection.
    ASSERT_TRUE(shared_db::reopen());  // as the tools connect
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

// An answer is a number wholly, with only the server's blanks around it, as every box that decides what is
// written reads it; a refusal names the prompt and what cannot be seen. Run on a lenient session, which would
// store the number a slip begins with.
TEST_F(SpawnTools, AnswersAreReadWholeNamingThePrompt)
{
    use_lenient_session(dir);
    Spawn_Editor* e = list_group_50({{1235, 80}});
    // The refusal quotes the prompt without its "0=cancel" part.
    const QString respawn = "The answer to \"New Respawntime?\" holds ";
    // The cases share one window and one database without a reset, so their order matters: each
    // expected state builds on the one before. The refusals leave 0, then 1e3, 500 and 100 are
    // stored in turn, and the last case adds a member while 100 stays, giving two members at 50
    // each.
    const struct {
        QAction* tool;
        const char* answer;
        QString refused;    // empty: done
        const char* after;  // respawntime of spawn point 500, members of group 50
    } cases[] = {
        {e->Adjust_RespawntimeX, "1,500", respawn + "\"1,500\", which is not a number.", "0 1235@80"},
        {e->Adjust_RespawntimeX, "12abc", respawn + "\"12abc\", which is not a number.", "0 1235@80"},
        {e->Adjust_RespawntimeX, "2 000", respawn + "\"2 000\", which is not a number.", "0 1235@80"},
        {e->Adjust_RespawntimeX, "2.5", respawn + "\"2.5\", which is not a whole number.", "0 1235@80"},
        {e->Adjust_RespawntimeX, "\u00A0500",
         respawn + "\"\u00A0500\" (with a no-break space (U+00A0) in it), which is not a number.", "0 1235@80"},
        {e->add_npc_spawngroupx, "1234\u200B",
         "The answer to \"NPC id to ADD?\" holds \"1234\u200B\" (with a zero-width space (U+200B) in it), which is "
         "not a number.",
         "0 1235@80"},
        {e->Adjust_RespawntimeX, "1e3", "", "1000 1235@80"},
        {e->Adjust_RespawntimeX, " 500 ", "", "500 1235@80"},
        {e->Adjust_RespawntimeX, "+100", "", "100 1235@80"},
        {e->add_npc_spawngroupx, " 1234\t", "", "100 1234@50 1235@50"},
    };
    for (const auto& c : cases) {
        shown().clear();
        // The table holds UTF-8 bytes; decoding them turns the no-break and zero-width spaces into
        // the single characters that the refusal has to name.
        ui::script::answer_input(QString::fromUtf8(c.answer));
        c.tool->trigger();
        const QString after =
            testdb::scalar("SELECT respawntime FROM spawn2 WHERE id = 500") + " " + members_50().join(' ');
        EXPECT_EQ(after, c.after) << c.answer;
        // Entry 0 is the prompt and entry 1 the refusal. value(1) yields an empty string if the
        // list is too short, so a missing message fails the check without stopping the program.
        if (c.refused.isEmpty())
            EXPECT_TRUE(shown().contains("Completed OK")) << c.answer;
        else
            EXPECT_EQ(shown().value(1), c.refused + " Nothing was changed.") << c.answer;
    }
}

TEST_F(SpawnTools, ToolsKeepHiddenColumnsAndReshowTheGroup)
{
    Spawn_Editor* e = find("1234", "ALL");  // groups 10, 11, 12 and the empty row of 13
    // Selects group 10, whose members and spawn points the two lower grids then show.
    e->spawngroup_grid->user_press(1, 1);
    ui::script::answer_input("1235");
    e->add_npc_spawngroupx->trigger();
    // The filter value 5 in group 10 must survive the rewriting of its chances, while the new row
    // beside it has 1. Group 12 already holds 1235 and stays at 50/50; group 13, whose row is
    // empty, gets no new member.
    EXPECT_EQ(rows("SELECT spawngroupID, npcID, chance, condition_value_filter FROM spawnentry "
                   "WHERE spawngroupID IN (10, 11, 12, 13) ORDER BY spawngroupID, npcID"),
              (QList<QStringList>{{"10", "1234", "33", "5"},
                                  {"10", "1235", "33", "1"},
                                  {"10", "1300", "33", "1"},
                                  {"11", "1234", "50", "1"},
                                  {"11", "1235", "50", "1"},
                                  {"12", "1234", "50", "1"},
                                  {"12", "1235", "50", "1"},
                                  {"13", "1234", "100", "1"}}));
    // The selected group is shown again after the tool, with its third member, without another
    // press on the grid.
    EXPECT_EQ(column(e->spawnentry_grid, 3), (QStringList{"33", "33", "33"}));
    EXPECT_EQ(shown(), (QStringList{"NPC id to ADD? 0=cancel", "Completed OK"}));

    ui::script::answer_input("600");
    e->Adjust_RespawntimeX->trigger();
    // Points 140 and 150 do not belong to the listed groups and keep 100.
    EXPECT_EQ(rows("SELECT id, respawntime FROM spawn2 ORDER BY id"),
              (QList<QStringList>{{"100", "600"}, {"101", "600"}, {"110", "600"}, {"120", "600"}, {"140", "100"},
                                  {"150", "100"}}));
    EXPECT_EQ(column(e->spawn2_grid, 6), (QStringList{"600", "600"}));

    // Nothing listed: no question at all.
    e->spawngroup_grid->setRowCount(0);
    shown().clear();
    e->prune_npc_spawngroupx->trigger();
    EXPECT_TRUE(shown().isEmpty());
}

// A search that matches several members lists their group more than once. Working such a group
// twice could insert the NPC again or spoil the share, so group 10 must end with three rows at 33
// and group 11 with two at 50.
TEST_F(SpawnTools, GroupListedTwiceIsWorkedOnce)
{
    Spawn_Editor* e = find("gnoll", "ALL");  // groups 10 and 12 listed twice; group 13's row is empty
    ui::script::answer_input("21005");
    e->add_npc_spawngroupx->trigger();
    EXPECT_EQ(shown().last(), "Completed OK");
    EXPECT_EQ(rows("SELECT spawngroupID, npcID, chance FROM spawnentry WHERE spawngroupID IN (10, 11, 12, 13) "
                   "ORDER BY spawngroupID, npcID"),
              (QList<QStringList>{{"10", "1234", "33"},
                                  {"10", "1300", "33"},
                                  {"10", "21005", "33"},
                                  {"11", "1234", "50"},
                                  {"11", "21005", "50"},
                                  {"12", "1234", "33"},
                                  {"12", "1235", "33"},
                                  {"12", "21005", "33"},
                                  {"13", "1234", "100"}}));
}

// Each action sends several statements, and a failure in the last must take the earlier ones back.
// The server is made to fail by a trigger on just that table and operation, so the statements
// before it do succeed.
TEST_F(SpawnTools, RefusedStatementUndoesTheWholeAction)
{
    const struct {
        const char* trigger;  // refuses the action's last statement
        // The name with which the failure message has to begin.
        const char* action;
        // Lambdas without captures convert to this plain function pointer, so the window is passed
        // in.
        void (*run)(Spawn_Editor*);
    } cases[] = {
        {"BEFORE INSERT ON spawnentry", "Add an NPC",
         [](Spawn_Editor* e) {
             ui::script::answer_input("21005");  // chances of groups 10 and 12 are rewritten first
             e->add_npc_spawngroupx->trigger();
         }},
        {"BEFORE UPDATE ON spawnentry", "Prune an NPC",
         [](Spawn_Editor* e) {
             ui::script::answer_input("1234");  // members deleted first
             e->prune_npc_spawngroupx->trigger();
         }},
        {"BEFORE INSERT ON spawn2", "New spawn group",
         [](Spawn_Editor* e) {
             e->npcname->setText("ALL");
             emit e->New_Spawngroup_id->Click();
         }},
    };
    for (const auto& c : cases) {
        Spawn_Editor* e = find("gnoll", "ALL");
        // No reset is needed between cases, because each must leave the data as it found it.
        const QString before = checksums();
        exec(QString("CREATE TRIGGER refuse_spawns %1 FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spawns are locked'")
                 .arg(c.trigger));
        shown().clear();
        c.run(e);
        // Dropped before the first ASSERT, which would leave the test and keep the trigger in
        // place for the tests after it.
        exec("DROP TRIGGER refuse_spawns");
        ASSERT_FALSE(shown().isEmpty()) << c.action;
        EXPECT_TRUE(shown().last().startsWith(QString(c.action) + " stopped")) << shown().last().toStdString();
        EXPECT_TRUE(shown().last().contains("spawns are locked")) << c.action;
        EXPECT_FALSE(shown().contains("Completed OK")) << c.action;
        EXPECT_EQ(checksums(), before) << c.action;
    }
}

// The statements a tool or repair sends do not grow with the number of listed groups or of orphans.
TEST_F(SpawnTools, ToolsSendAsManyStatementsForManyGroupsAsForFew)
{
    // Creates n groups with ids from first on, each with two members at 50 and one spawn point.
    // Both %1 take the id, so "few" and 3000 give (3000,'few_3000'), which a search for "few_"
    // finds.
    auto make_groups = [](const QString& prefix, int first, int n) {
        QStringList groups, members, points;
        for (int i = first; i < first + n; ++i) {
            groups << QString("(%1,'%2_%1')").arg(i).arg(prefix);
            members << QString("(%1,1234,50),(%1,1300,50)").arg(i);
            points << QString("(%1,'toolzone')").arg(i);
        }
        exec("INSERT INTO spawngroup (id, name) VALUES " + groups.join(','));
        exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES " + members.join(','));
        exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES " + points.join(','));
    };
    // The repair count is compared with the number of orphans made below, so this one would make
    // it one too high.
    exec("DELETE FROM spawn2 WHERE spawngroupID=15");  // the fixture's own orphan
    make_groups("few", 3000, 3);
    make_groups("many", 5000, 400);
    QList<QList<long long>> counts;  // by listing: add, prune, respawn, repair
    {
        Spawn_Editor* e = editor();  // the window reads the column types at its first tool: not counted below
        e->sgname->setText("few_");
        emit e->Command1->clicked();
        ui::script::answer_input("600");
        e->Adjust_RespawntimeX->trigger();
    }
    for (const auto& [listing, orphans] : {std::pair{"few_", 3}, {"many_", 400}}) {
        Spawn_Editor* e = editor();
        e->sgname->setText(listing);
        emit e->Command1->clicked();
        // A static member outlives the window, so it is reset to give both listings the same
        // start.
        Spawn_Editor::selected_spawngroup = 0;
        QList<long long> sent;
        // The order gives each tool work to do: 1235 is added as a third member, then pruned
        // again, which brings every group back to two.
        for (QAction* tool : {e->add_npc_spawngroupx, e->prune_npc_spawngroupx, e->Adjust_RespawntimeX}) {
            ui::script::answer_input(tool == e->Adjust_RespawntimeX ? "600" : "1235");
            const long long before = data::statements_sent();
            tool->trigger();
            sent << data::statements_sent() - before;
            EXPECT_EQ(shown().last(), "Completed OK");
        }
        // Each point gets a missing group of its own, since the repair counts groups and not
        // points. The ids can be used again for the second listing because the first repair has
        // deleted them. These inserts come before the counter is read and are not counted.
        for (int i = 0; i < orphans; ++i)  // spawn points whose group row is missing
            exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES (?, 'toolzone')", {900000 + i});
        ui::script::answer(ui::Answer::Yes);
        const long long before = data::statements_sent();
        e->fix_spawn2->trigger();
        sent << data::statements_sent() - before;
        EXPECT_EQ(shown().last(), QString("Found and repaired  %1 records!").arg(orphans));
        counts << sent;
    }
    EXPECT_EQ(counts[1], counts[0]);
    // 400 groups with two members each: the added NPC is gone and nobody else was pruned.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID >= 5000 AND spawngroupID < 6000"), "800");
    // One value means that all 400 points were set. A remaining orphan would still have the
    // default and make it two.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(DISTINCT respawntime) FROM spawn2 WHERE spawngroupID >= 5000"), "1");
    // Equal counts alone would also pass with a large fixed number of statements, hence the upper
    // bound.
    for (long long c : counts[1])
        EXPECT_LE(c, 4);
}

TEST_F(SpawnTools, RepairsDeleteOrphansAndCountGroups)
{
    // Group 15 already has an orphan point in the fixture, so there are now three orphan points in
    // two missing groups, among eight points in all.
    exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES (15, 'oasis'), (16, 'oasis')");
    Spawn_Editor* e = editor();
    // This No serves one question only: the next run, with nothing queued, goes ahead.
    ui::script::answer(ui::Answer::No);
    e->fix_spawn2->trigger();
    EXPECT_EQ(shown(), QStringList{"This deletes spawn2 data where there's no corresponding spawngroup.\r\n"
                                   "Takes 1-3 MINUTES!!! Please WAIT!"});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2"), "8");

    shown().clear();
    e->fix_spawn2->trigger();
    EXPECT_EQ(shown().mid(1), (QStringList{"After this message, the computer will start the process and will notify "
                                           "you when it's done",
                                           "Found and repaired  2 records!"}));
    // Three points are deleted, 8 - 3 = 5, while the message says 2 because it counts the groups
    // 15 and 16.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2"), "5");
    shown().clear();
    e->fix_spawn2->trigger();
    EXPECT_EQ(shown().last(), "Found and repaired  0 records!");

    shown().clear();
    e->fix_spawngroup->trigger();
    EXPECT_EQ(shown()[0], "This deletes spawngroups with no corresponding spawn2 data.\r\nTHIS TAKES 1-4 HOURS!!!");
    EXPECT_EQ(shown().last(), "Found and repaired  1 records!");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawngroup WHERE id=13"), "0");
    // Only the group row is deleted; the member row of group 13 stays.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=13"), "1");

    // Empty tables: no count message.
    exec("DELETE FROM spawn2");
    shown().clear();
    e->fix_spawn2->trigger();
    // The two are the question and the notice that the process starts. Groups still exist here, so
    // an empty spawn2 is enough to leave out the count.
    EXPECT_EQ(shown().size(), 2);
}

}  // namespace
