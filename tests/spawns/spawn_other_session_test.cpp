#include "OtherSession.h"
#include "RowsFreeAtBox.h"
#include "spawn_fixture.h"

#include "LiteBtnCtrl.h"
#include "Spawn_Editor_stored.h"

#include <chrono>

namespace {


const QStringList kDeleteGroup10 = {"DELETE FROM spawngroup WHERE id=10", "DELETE FROM spawnentry WHERE spawngroupID=10",
                                    "DELETE FROM spawn2 WHERE spawngroupID=10"};
const char* kGroup10Gone = "Spawn group 10 is no longer in the database: another session deleted it after it was "
                           "shown. Nothing was saved. The window now shows what is stored.";

// Another session changes the shown group between the window's read and its Save.
class SpawnSaveOtherSession : public SpawnFixture {
protected:
    static QString orphans()
    {
        return testdb::scalar("SELECT (SELECT COUNT(*) FROM spawnentry e WHERE NOT EXISTS (SELECT 1 FROM spawngroup g "
                              "WHERE g.id=e.spawngroupID) AND e.spawngroupID<>15) + (SELECT COUNT(*) FROM spawn2 s "
                              "WHERE NOT EXISTS (SELECT 1 FROM spawngroup g WHERE g.id=s.spawngroupID) AND "
                              "s.spawngroupID<>15)");
    }
    // The fixture's rows again, with a new window (the tables keep their engine).
    void fresh()
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUp();
    }
    // Group 10 shown, then the user's edit, if any.
    Spawn_Editor* shown_and_edited(int edit)
    {
        Spawn_Editor* e = show_group_10();
        if (edit == 1)
            emit e->addrow[1]->Click();  // a new spawn point
        if (edit == 2) {
            emit e->addrow[0]->Click();  // a new member
            e->spawnentry_grid->user_edit(3, 1, "1235");
        }
        return e;
    }
};

// Group 10 deleted by another connection after it was shown: Save refuses, names the group, writes nothing, and
// the window drops the group from its list; no member or spawn point comes back without its group.
TEST_F(SpawnSaveOtherSession, AGroupDeletedMeanwhileIsRefusedAndLeavesNoOrphan)
{
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
        for (int edit : {0, 1, 2}) {  // nothing edited, a spawn point added, a member added
            fresh();
            Spawn_Editor* e = shown_and_edited(edit);
            for (const QString& sql : kDeleteGroup10)
                testdb::conn()->Execute(sql);
            const QString before = checksums();
            shown().clear();
            e->save->trigger();
            EXPECT_EQ(shown(), QStringList{kGroup10Gone}) << engine << " edit " << edit;
            EXPECT_EQ(checksums(), before) << engine << " edit " << edit;
            EXPECT_EQ(orphans(), "0") << engine << " edit " << edit;
            EXPECT_EQ(column(e->spawngroup_grid, 1), (QStringList{"11", "12", ""})) << engine;
            EXPECT_EQ(e->spawnentry_grid->RowCount(), 0);
            EXPECT_EQ(e->spawn2_grid->RowCount(), 0);
        }
    }
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

// A spawn point of the shown group moved to another group, or deleted, by another connection: Save refuses
// rather than write the group's values over the other group's spawn point, or lose the point without a word.
TEST_F(SpawnSaveOtherSession, ASpawnPointMovedOrDeletedMeanwhileIsRefused)
{
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"UPDATE spawn2 SET spawngroupID=11 WHERE id=101",
         "Spawn point 101 no longer belongs to spawn group 10: another session moved it to spawn group 11 after "
         "the group was shown. Nothing was saved. The window now shows what is stored."},
        {"DELETE FROM spawn2 WHERE id=101",
         "Spawn point 101 no longer belongs to spawn group 10: another session deleted it after the group was "
         "shown. Nothing was saved. The window now shows what is stored."},
    };
    for (const auto& c : cases) {
        fresh();
        Spawn_Editor* e = show_group_10();
        e->spawn2_grid->user_edit(2, 6, "999");  // the moved point's respawn time
        e->spawngroup_grid->user_edit(1, 2, "renamed");
        testdb::exec(c.change);
        const QString before = checksums();
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(checksums(), before) << c.change;
        // The window shows the group as stored: its name, and only the spawn point it still has.
        EXPECT_EQ(e->spawngroup_grid->CellText(1, 2), "oasis_camp");
        EXPECT_EQ(column(e->spawn2_grid, 6), QStringList{"640"});
        // The next Save writes what is shown.
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        EXPECT_EQ(checksums(), before) << c.change;
    }
}

// The other session's change is not committed yet when Save starts: Save waits for it, then sees it and refuses.
TEST_F(SpawnSaveOtherSession, AChangeCommittedWhileSaveRunsIsWaitedForAndRefused)
{
    const struct {
        QStringList change;
        int edit;
        const char* message;
    } cases[] = {
        {kDeleteGroup10, 0, kGroup10Gone},
        {kDeleteGroup10, 1, kGroup10Gone},
        {{"UPDATE spawn2 SET spawngroupID=11 WHERE id=100"}, 0,
         "Spawn point 100 no longer belongs to spawn group 10: another session moved it to spawn group 11 after "
         "the group was shown. Nothing was saved. The window now shows what is stored."},
    };
    for (const auto& c : cases) {
        fresh();
        Spawn_Editor* e = shown_and_edited(c.edit);
        e->spawngroup_grid->user_edit(1, 3, "5");
        QString committed;
        shown().clear();
        EXPECT_EQ(OtherSession::change_during(c.change, [&] { e->save->trigger(); }), "");
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(orphans(), "0");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM spawngroup WHERE spawn_limit=5"), QList<QStringList>{{"0"}});
        EXPECT_EQ(rows("SELECT spawngroupID FROM spawn2 WHERE id IN (100, 101) ORDER BY id"),
                  c.edit == 0 && c.change.size() == 1 ? (QList<QStringList>{{"11"}, {"10"}}) : QList<QStringList>{});
    }
}


// ---- values another session changed after the window read them ----

namespace {

QString changed(const QString& rows)
{
    return "Another session (another copy of the editor or a script) changed rows after the window read them: " +
           rows +
           ". Nothing was saved, so that its changes are kept. The window now shows what is stored; make your edits "
           "again and save.";
}

const char* kHeld = "Save stopped: another session (another copy of the editor or a script) holds some of the same "
                    "rows and has not finished its change. Save again once that session has finished. Nothing was "
                    "saved.";

// The other session's connection, for calls that take the shared form of it.
data::ConnectionPtr connection_of(OtherSession& s) { return data::ConnectionPtr(&s.conn(), [](data::Connection*) {}); }

// An uncommitted change of spawn point 101.
const char* kChangePoint101 = "UPDATE spawn2 SET respawntime=respawntime+1 WHERE id=101";

// The user's edits of the cases below.
enum Edit { None, MemberChance, AddedMember };

void edit(Spawn_Editor* e, Edit how)
{
    if (how == MemberChance)
        e->spawnentry_grid->user_edit(1, 3, "70");
    if (how == AddedMember) {
        emit e->addrow[0]->Click();
        e->spawnentry_grid->user_edit(3, 1, "1235");
        e->spawnentry_grid->user_edit(3, 3, "5");
    }
}

}  // namespace

// A listed group, a shown member or a shown spawn point changed by another connection after the window read
// it, with nothing of it edited: Save refuses naming the row and keeps the other session's value; the window
// shows what is stored, and the next Save writes nothing over it.
TEST_F(SpawnSaveOtherSession, AChangeCommittedAfterTheReadIsKept)
{
    const struct {
        const char* change;
        Edit edit;
        const char* kept;
        const char* value;
        const char* rows;
    } cases[] = {
        {"UPDATE spawngroup SET spawn_limit=7 WHERE id=11", None, "SELECT spawn_limit FROM spawngroup WHERE id=11",
         "7", "spawn group 11 (spawn_limit)"},
        {"UPDATE spawngroup SET delay=50000, name='moved_on' WHERE id=10", None,
         "SELECT CONCAT(name, delay) FROM spawngroup WHERE id=10", "moved_on50000", "spawn group 10 (name, delay)"},
        {"UPDATE spawnentry SET chance=34 WHERE spawngroupID=10 AND npcID=1300", MemberChance,
         "SELECT chance FROM spawnentry WHERE spawngroupID=10 AND npcID=1300", "34",
         "member NPC 1300 of spawn group 10 (chance)"},
        {"UPDATE spawn2 SET respawntime=999 WHERE id=100", None, "SELECT respawntime FROM spawn2 WHERE id=100", "999",
         "spawn point 100 (respawntime)"},
        {"UPDATE spawn2 SET x=77 WHERE id=101", MemberChance, "SELECT x FROM spawn2 WHERE id=101", "77",
         "spawn point 101 (x)"},
        {"INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (10, 1235, 9)", AddedMember,
         "SELECT chance FROM spawnentry WHERE spawngroupID=10 AND npcID=1235", "9",
         "member NPC 1235 of spawn group 10 (added)"},
    };
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
        for (const auto& c : cases) {
            fresh();
            Spawn_Editor* e = show_group_10();
            edit(e, c.edit);
            testdb::exec(c.change);
            const QString before = checksums();
            shown().clear();
            e->save->trigger();
            EXPECT_EQ(shown(), QStringList{changed(c.rows)}) << engine << " " << c.change;
            EXPECT_EQ(testdb::scalar(c.kept), c.value) << engine << " " << c.change;
            EXPECT_EQ(checksums(), before) << engine << " " << c.change;
            shown().clear();
            e->save->trigger();
            EXPECT_EQ(shown(), QStringList{"DONE!"}) << engine << " " << c.change;
            EXPECT_EQ(checksums(), before) << engine << " " << c.change;
        }
    }
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

// The change commits while Save runs (Save waited for its rows): Save sees it and keeps it.
TEST_F(SpawnSaveOtherSession, AValueCommittedWhileSaveWaitsIsKept)
{
    const struct {
        const char* change;
        const char* kept;
        const char* value;
        const char* rows;
    } cases[] = {
        {"UPDATE spawngroup SET delay=50000 WHERE id=11", "SELECT delay FROM spawngroup WHERE id=11", "50000",
         "spawn group 11 (delay)"},
        {"UPDATE spawnentry SET chance=20 WHERE spawngroupID=10 AND npcID=1234",
         "SELECT chance FROM spawnentry WHERE spawngroupID=10 AND npcID=1234", "20",
         "member NPC 1234 of spawn group 10 (chance)"},
        {"UPDATE spawn2 SET respawntime=999 WHERE id=101", "SELECT respawntime FROM spawn2 WHERE id=101", "999",
         "spawn point 101 (respawntime)"},
    };
    for (const auto& c : cases) {
        fresh();
        Spawn_Editor* e = show_group_10();
        e->spawngroup_grid->user_edit(1, 3, "5");
        shown().clear();
        EXPECT_EQ(OtherSession::change_during({c.change}, [&] { e->save->trigger(); }), "") << c.change;
        EXPECT_EQ(shown(), QStringList{changed(c.rows)});
        EXPECT_EQ(testdb::scalar(c.kept), c.value) << c.change;
        EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "1") << c.change;
    }
}

// What the window remembers after a save is what the save left stored (a typed float as the column keeps it),
// so Save goes on working, and a later change by another session is still caught.
TEST_F(SpawnSaveOtherSession, RepeatedSavesCompareWithWhatTheyStored)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 4, "2.3");  // dist, a float column
    e->spawngroup_grid->user_edit(2, 3, "4");    // spawn_limit of group 11
    e->spawn2_grid->user_edit(1, 2, "1.1");      // x
    for (int i = 0; i < 3; ++i) {
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{"DONE!"}) << "save " << i + 1;
    }
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=11"), "4");
    testdb::exec("UPDATE spawngroup SET dist=5 WHERE id=10");
    shown().clear();
    e->save->trigger();
    EXPECT_EQ(shown(), QStringList{changed("spawn group 10 (dist)")});
    EXPECT_EQ(testdb::scalar("SELECT dist FROM spawngroup WHERE id=10"), "5");
}

// ---- waits ----

// A row held by another session for longer than the wait: Save gives up within the bound, says so in words,
// writes nothing, and keeps the user's edit for the next Save.
TEST_F(SpawnSaveOtherSession, ALockHeldLongerThanTheWaitStopsTheSaveInWords)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 3, "5");
    const QString before = checksums();
    HeldRows holder({kChangePoint101});
    shown().clear();
    const qint64 took = holder.ms_while_held([&] { e->save->trigger(); });
    EXPECT_TRUE(holder.failure().isEmpty()) << holder.failure().toStdString();
    EXPECT_LT(took, 15000);
    EXPECT_EQ(shown(), QStringList{kHeld});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(e->spawngroup_grid->CellText(1, 3), "5");
    shown().clear();
    e->save->trigger();
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "5");
}

// A tool meeting rows another session holds says so in the same words, with what to do, and changes nothing.
TEST_F(SpawnSaveOtherSession, AToolMeetingHeldRowsStopsInWords)
{
    Spawn_Editor* e = show_group_10();
    const QString before = checksums();
    HeldRows holder({kChangePoint101});
    shown().clear();
    ui::script::answer_input("600");
    e->Adjust_RespawntimeX->trigger();
    holder.release();
    EXPECT_TRUE(holder.failure().isEmpty()) << holder.failure().toStdString();
    EXPECT_EQ(shown(), (QStringList{"New Respawntime? 0=cancel",
                                    "Adjust Respawntime stopped: another session (another copy of the editor or a "
                                    "script) holds some of the same rows and has not finished its change. Run it "
                                    "again once that session has finished. Nothing was saved."}));
    EXPECT_EQ(checksums(), before);
}

// Delete meeting another session's rows says so in words and what stays deleted, not that the group was deleted.
TEST_F(SpawnSaveOtherSession, ADeleteMeetingHeldRowsSaysWhatStaysDeleted)
{
    Spawn_Editor* e = show_group_10();
    HeldRows holder({"UPDATE spawnentry SET chance = 1 WHERE spawngroupID = 10"});
    shown().clear();
    e->spawngroup_grid->setCurRow(1);
    emit e->Delete_spawngroup_ID->Click();
    holder.release();
    EXPECT_TRUE(holder.failure().isEmpty()) << holder.failure().toStdString();
    EXPECT_EQ(shown(), QStringList{"Delete stopped: another session (another copy of the editor or a script) holds "
                                   "some of the same rows and has not finished its change. Delete it again once "
                                   "that session has finished. Spawn group 10 is deleted; its members and spawn "
                                   "points are kept."});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM spawngroup WHERE id=10), (SELECT COUNT(*) > 0 FROM spawnentry "
                   "WHERE spawngroupID=10), (SELECT COUNT(*) > 0 FROM spawn2 WHERE spawngroupID=10)"),
              (QList<QStringList>{{"0", "1", "1"}}));
}

// The server breaks a deadlock by rolling Save back: the same words, nothing written.
TEST_F(SpawnSaveOtherSession, ADeadlockStopsTheSaveInWords)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 3, "5");
    const QString before = checksums();
    bool waited = false;
    OtherSession other([&](OtherSession& s) {
        s.conn().BeginTrans();
        // More written than the save holds, so that the server rolls the save back.
        QStringList zones;
        for (int i = 0; i < 200; ++i)
            zones << QString("('dl%1', 'dl', %2)").arg(i).arg(9000 + i);
        s.conn().Execute("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES " + zones.join(','));
        s.conn().Execute("SELECT id FROM spawn2 WHERE id=101 FOR UPDATE");
        s.started();
        waited = s.wait_until_someone_waits("SELECT spawn2.id%");
        s.conn().Execute("SELECT id FROM spawngroup WHERE id=10 FOR UPDATE");  // held by the save
        s.conn().RollbackTrans();
    });
    shown().clear();
    e->save->trigger();
    other.join();
    EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(shown(), QStringList{kHeld});
    EXPECT_EQ(checksums(), before);
}

// Two copies of the editor save the same group list, one showing group 10, the other group 12: the other
// session takes the rows with the save's own locking reads and then writes them; both finish.
TEST_F(SpawnSaveOtherSession, TwoSavesOfOneGroupListShowingDifferentGroupsBothFinish)
{
    Spawn_Editor* e = show_group_10();
    ASSERT_EQ(column(e->spawngroup_grid, 1), (QStringList{"10", "11", "12", ""}));
    e->spawngroup_grid->user_edit(1, 3, "5");
    bool waited = false;
    OtherSession other([&](OtherSession& s) {
        s.conn().BeginTrans();
        spawn_stored::lock(connection_of(s), {10, 11, 12}, 12, {120});
        s.started();
        waited = s.wait_until_someone_waits();
        s.conn().Execute("UPDATE spawngroup SET spawn_limit=spawn_limit WHERE id IN (10, 11, 12)");
        s.conn().Execute("UPDATE spawnentry SET chance=chance WHERE spawngroupID=12");
        s.conn().Execute("UPDATE spawn2 SET respawntime=respawntime WHERE id=120");
    });
    shown().clear();
    e->save->trigger();
    other.join();
    EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "5");
}

// The refusal shows in a real modal box only after the save's transaction ended: meanwhile another session
// with a 1 s lock wait updates every row the save had locked.
TEST_F(SpawnSaveOtherSession, NoRowIsHeldWhileTheRefusalIsShown)
{
    Spawn_Editor* e = show_group_10();
    testdb::exec("UPDATE spawngroup SET delay=50000 WHERE id=11");
    RowsFreeAtBox box({"UPDATE spawngroup SET min_y=min_y WHERE id IN (10, 11, 12)",
                       "UPDATE spawnentry SET chance=chance WHERE spawngroupID=10",
                       "UPDATE spawn2 SET respawntime=respawntime WHERE spawngroupID=10"});
    e->save->trigger();
    EXPECT_EQ(box.boxes, QStringList{changed("spawn group 11 (delay)")});
    EXPECT_EQ(box.refused, QStringList{});
}

}  // namespace
