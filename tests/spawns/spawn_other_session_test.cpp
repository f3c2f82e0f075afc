#include "OtherSession.h"
#include "spawn_fixture.h"

#include "LiteBtnCtrl.h"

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
        {
            OtherSession other(OtherSession::change_until_waited(c.change));
            shown().clear();
            e->save->trigger();
            other.join();
            EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
            EXPECT_TRUE(other.waited);
        }
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(orphans(), "0");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM spawngroup WHERE spawn_limit=5"), QList<QStringList>{{"0"}});
        EXPECT_EQ(rows("SELECT spawngroupID FROM spawn2 WHERE id IN (100, 101) ORDER BY id"),
                  c.edit == 0 && c.change.size() == 1 ? (QList<QStringList>{{"11"}, {"10"}}) : QList<QStringList>{});
    }
}

}  // namespace
