// The spawn group editor's Save when the server stops answering, the connection is lost mid-save, or the
// database user lacks a right.
#include "OwnServer.h"
#include "spawn_fixture.h"

namespace {

const QString kEditsKept = "What you typed is still in the window.";
const QString kConnectFailed = "MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed";

class SpawnGone : public SpawnFixture {
protected:
    void SetUp() override
    {
        data::set_timeouts({2, 3});
        SpawnFixture::SetUp();
    }
    void TearDown() override
    {
        own_server::thaw();
        exec("DROP TRIGGER IF EXISTS sleep_at_point");
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
        SpawnFixture::TearDown();
        data::set_timeouts({});
    }
    // Group 10 with a limit, a member's chance and spawn point 101's x edited, and a new spawn point.
    Spawn_Editor* edit_group_10()
    {
        Spawn_Editor* e = show_group_10();
        e->spawngroup_grid->user_edit(1, 3, "3");
        e->spawnentry_grid->user_edit(1, 3, "70");
        e->spawn2_grid->user_edit(2, 2, "9");
        emit e->addrow[1]->Click();
        e->spawn2_grid->user_edit(3, 1, "late");  // inserted last
        return e;
    }
    // The fixture's rows again in a new window, the spawn tables on MyISAM or InnoDB, and a new spawn point
    // zoned "late" sleeping a moment when it is inserted.
    void fresh(bool myisam)
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUp();
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, myisam ? "MyISAM" : "InnoDB"));
        sleep_at_new_point();
    }
    // Save, with `act` done to the server while the new spawn point's insert sleeps.
    void save_when_sleeping(Spawn_Editor* e, const own_server::WhenSleeping::Act& act)
    {
        shown().clear();
        own_server::WhenSleeping at(act);
        e->save->trigger();
        at.join();
        ASSERT_TRUE(at.acted);
    }
    static void sleep_at_new_point()
    {
        exec("CREATE TRIGGER sleep_at_point BEFORE INSERT ON spawn2 FOR EACH ROW "
             "IF NEW.zone = 'late' THEN DO SLEEP(1); END IF");
    }
    static QList<QStringList> saved_rows()
    {
        return rows("SELECT 'g', spawn_limit FROM spawngroup WHERE id=10 UNION ALL "
                    "SELECT 'm', chance FROM spawnentry WHERE spawngroupID=10 AND npcID=1234 UNION ALL "
                    "SELECT zone, x*1e0 FROM spawn2 WHERE spawngroupID=10");
    }
    static QList<QStringList> all_saved()
    {
        return {{"g", "3"}, {"m", "70"}, {"oasis", "-2.5"}, {"oasis", "9"}, {"late", "9"}};
    }
};

}  // namespace

// Frozen before the press: Save gives up after the connect limit with the reason in words; the edits stay and
// the next Save, once the server answers, works.
TEST_F(SpawnGone, FrozenBeforeThePressEndsWithinTheLimit)
{
    Spawn_Editor* e = edit_group_10();
    own_server::ThawAtEnd thaw;
    own_server::freeze();
    shown().clear();
    QElapsedTimer took;
    took.start();
    e->save->trigger();
    EXPECT_LT(took.elapsed(), 2000 + 2500);
    EXPECT_EQ(shown(), QStringList{kConnectFailed + "\r\nThe database server at " + testdb::host() +
                                   " did not answer within 2 seconds: the network or the server is down."});
    own_server::thaw();
    EXPECT_EQ(e->spawngroup_grid->CellText(1, 3), "3");
    EXPECT_EQ(e->spawn2_grid->RowCount(), 3);
    shown().clear();
    e->save->trigger();
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(saved_rows(), all_saved());
}

// Lost at the last statement while the server runs on. On InnoDB nothing was saved; on MyISAM the message names
// what stays changed, read back on a new connection, and the window remembers it: the next Save neither blames
// another session for the window's own rows nor writes anything twice.
TEST_F(SpawnGone, LostMidSaveSaysWhatWasSavedAndTheNextSaveWritesTheRest)
{
    const struct {
        bool myisam;
        QString kept;
    } cases[] = {
        {false, "Nothing was saved."},
        {true, "The tables spawngroup, spawnentry and spawn2 keep no transactions, so this stays changed: the listed "
               "spawn groups (spawn group 10 (spawn_limit) changed); the members of spawn group 10 (member NPC 1234 "
               "(chance) changed); the spawn points of spawn group 10 (spawn point 101 (x) changed)."},
    };
    for (const auto& c : cases) {
        fresh(c.myisam);
        const QString before = checksums();
        Spawn_Editor* e = edit_group_10();
        save_when_sleeping(e, own_server::end_session);
        EXPECT_EQ(shown(), QStringList{"Save stopped: the connection to the database server was lost (the network or "
                                       "the server went down, or the server restarted). " + c.kept + " " + kEditsKept})
            << c.myisam;
        if (!c.myisam)
            EXPECT_EQ(checksums(), before);
        EXPECT_EQ(e->spawngroup_grid->CellText(1, 3), "3");
        EXPECT_EQ(e->spawn2_grid->CellText(3, 1), "late");
        exec("DROP TRIGGER sleep_at_point");
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{"DONE!"}) << c.myisam;
        EXPECT_EQ(saved_rows(), all_saved()) << c.myisam;
    }
}

// Killed at the last statement and started again: the next Save after the restart works, and on MyISAM, where
// what the save left could not be read, the window asks for the rows to be found again instead of blaming
// another session.
TEST_F(SpawnGone, KilledMidSaveAndRestarted)
{
    for (bool myisam : {false, true}) {
        fresh(myisam);
        const QString before = checksums();
        Spawn_Editor* e = edit_group_10();
        save_when_sleeping(e, own_server::kill_at);
        own_server::crash_and_restart();
        const QString lost = "Save stopped: the connection to the database server was lost (the network or the "
                             "server went down, or the server restarted). ";
        EXPECT_EQ(shown(), QStringList{lost + (myisam ? "Tables without transactions may keep part of it: what they "
                                                        "hold could not be read, so the window shows what it last "
                                                        "read. "
                                                      : "Nothing was saved. ") +
                                       kEditsKept});
        exec("DROP TRIGGER sleep_at_point");
        shown().clear();
        if (!myisam) {
            EXPECT_EQ(checksums(), before);
            e->save->trigger();
            EXPECT_EQ(shown(), QStringList{"DONE!"});
            EXPECT_EQ(saved_rows(), all_saved());
            continue;
        }
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{"The last Save stopped part-way and what it left in the tables without "
                                       "transactions could not be read. Press FIND to load the stored spawn groups "
                                       "again before saving. Nothing was saved."});
        shown().clear();
        emit e->LiteBtnCtrl1->Click();
        e->spawngroup_grid->user_press(1, 2);
        e->spawngroup_grid->user_edit(1, 3, "4");
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "4");
    }
}

// A right the database user lacks is named in words, with what was saved; the driver's text follows.
TEST_F(SpawnGone, RefusedPrivilegeIsNamed)
{
    const QString db = testdb::name();
    exec("DROP USER IF EXISTS 'qv_limited'@'%'");
    exec("CREATE USER 'qv_limited'@'%' IDENTIFIED BY 'limited-pass'");
    exec("GRANT SELECT ON `" + db + "`.* TO 'qv_limited'@'%'");
    exec("GRANT SELECT, INSERT, UPDATE, DELETE ON `" + db + "`.spawngroup TO 'qv_limited'@'%'");
    exec("GRANT SELECT, INSERT, UPDATE, DELETE ON `" + db + "`.spawnentry TO 'qv_limited'@'%'");
    exec("GRANT SELECT, INSERT, DELETE ON `" + db + "`.spawn2 TO 'qv_limited'@'%'");
    dir.write_db_ini("qv_limited", "limited-pass");
    Module1::read_db_ini();
    const QString before = checksums();
    Spawn_Editor* e = edit_group_10();
    shown().clear();
    e->save->trigger();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Save stopped: the database user may not UPDATE spawn2. Nothing was saved. " +
                                      kEditsKept + "\r\n"))
        << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("UPDATE command denied")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(e->spawngroup_grid->CellText(1, 3), "3");
}
