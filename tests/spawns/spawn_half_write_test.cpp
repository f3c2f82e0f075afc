#include "spawn_fixture.h"

#include "Lenient.h"
#include "LiteBtnCtrl.h"

namespace {

const QStringList kSpawnTables = {"spawngroup", "spawnentry", "spawn2"};
const char* kStopped = "Save stopped - the database refused a statement:\r\n";
const char* kEditsKept = " What you typed is still in the window.";

// A statement of Save refused after earlier ones wrote. Tables without transactions (MyISAM) keep what ran: the
// message says exactly what stays changed, and the window keeps what the user typed while it remembers the rows
// as stored now, so that the next Save is not refused for the window's own rows and writes the rest once.
class SpawnSaveHalfWrite : public SpawnFixture {
protected:
    void TearDown() override
    {
        exec("DROP TRIGGER IF EXISTS refuse_spawn");
        set_engine(kSpawnTables, "InnoDB");
        SpawnFixture::TearDown();
    }
    static void set_engine(const QStringList& tables, const QString& engine)
    {
        for (const QString& t : tables)
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
    }
    // The fixture's rows again, with a new window.
    void fresh()
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUp();
    }
    // Group 10 shown and edited in each of its tables; the new spawn point's zone is "refused".
    Spawn_Editor* edit_group_10()
    {
        Spawn_Editor* e = show_group_10();
        e->spawngroup_grid->user_edit(1, 3, "3");  // spawn_limit, written first
        e->spawnentry_grid->user_edit(1, 3, "70");  // 1234's chance
        e->spawnentry_grid->setCurRow(2);
        emit e->removerow[0]->Click();              // 1300 leaves
        emit e->addrow[0]->Click();
        e->spawnentry_grid->user_edit(2, 1, "1235");
        e->spawnentry_grid->user_edit(2, 3, "30");  // 1235 joins, inserted after 1234's new chance
        e->spawn2_grid->user_edit(2, 2, "9");       // spawn point 101: x and respawn time
        e->spawn2_grid->user_edit(2, 6, "999");
        e->spawn2_grid->setCurRow(1);
        emit e->removerow[1]->Click();              // spawn point 100 goes
        emit e->addrow[1]->Click();
        e->spawn2_grid->user_edit(2, 1, "refused");  // a new spawn point, inserted last
        return e;
    }
    static QList<QStringList> members() { return rows("SELECT npcID, chance FROM spawnentry WHERE spawngroupID=10 ORDER BY npcID"); }
    static QList<QStringList> points() { return rows("SELECT id, x*1e0, respawntime FROM spawn2 WHERE spawngroupID=10 ORDER BY id"); }
};

TEST_F(SpawnSaveHalfWrite, SaysWhatStaysChangedAndShowsTheStoredRows)
{
    const QString refuse_point = "CREATE TRIGGER refuse_spawn BEFORE INSERT ON spawn2 FOR EACH ROW IF NEW.zone = "
                                 "'refused' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'zone refused'; END IF";
    const QString refuse_member = "CREATE TRIGGER refuse_spawn BEFORE INSERT ON spawnentry FOR EACH ROW IF NEW.npcID "
                                  "= 1235 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'member refused'; END IF";
    const QList<QStringList> members_read{{"1234", "80"}, {"1300", "20"}};
    const QList<QStringList> points_read{{"100", "-2.5", "640"}, {"101", "5", "640"}};
    const struct {
        QStringList myisam;
        const QString* trigger;
        const char* kept;  // empty: nothing stays changed, today's message
        QList<QStringList> members_after;
        QList<QStringList> points_after;
        const char* limit_after;
    } cases[] = {
        {{}, &refuse_point, "", members_read, points_read, "1"},
        {kSpawnTables, &refuse_point,
         "The tables spawngroup, spawnentry and spawn2 keep no transactions, so this stays changed: the listed spawn "
         "groups (spawn group 10 (spawn_limit) changed); the members of spawn group 10 (member NPC 1234 (chance) "
         "changed, member NPC 1300 removed, member NPC 1235 added); the spawn points of spawn group 10 (spawn point "
         "101 (x, respawntime) changed, spawn point 100 removed).",
         {{"1234", "70"}, {"1235", "30"}}, {{"101", "9", "999"}}, "3"},
        {{"spawn2"}, &refuse_point,
         "The table spawn2 keeps no transactions, so this stays changed: the spawn points of spawn group 10 (spawn "
         "point 101 (x, respawntime) changed, spawn point 100 removed). Unchanged: the listed spawn groups; the "
         "members of spawn group 10.",
         members_read, {{"101", "9", "999"}}, "1"},
        // Refused part-way through one statement: the member row before the refused one stays.
        {kSpawnTables, &refuse_member,
         "The tables spawngroup, spawnentry and spawn2 keep no transactions, so this stays changed: the listed spawn "
         "groups (spawn group 10 (spawn_limit) changed); the members of spawn group 10 (member NPC 1234 (chance) "
         "changed, member NPC 1300 removed). Unchanged: the spawn points of spawn group 10.",
         {{"1234", "70"}}, points_read, "3"},
    };
    for (bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        for (const auto& c : cases) {
            exec("DROP TRIGGER IF EXISTS refuse_spawn");
            fresh();
            set_engine(kSpawnTables, "InnoDB");
            set_engine(c.myisam, "MyISAM");
            exec(*c.trigger);
            const QString before = checksums();
            Spawn_Editor* e = edit_group_10();
            shown().clear();
            e->save->trigger();
            const QString label = c.myisam.join(',') + (lenient ? " lenient" : " strict");
            EXPECT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient) << label.toStdString();
            ASSERT_EQ(shown().size(), 1) << label.toStdString();
            const QString message = shown()[0];
            EXPECT_TRUE(message.startsWith(kStopped)) << message.toStdString();
            EXPECT_TRUE(message.contains("refused'") || message.contains(" refused")) << message.toStdString();
            EXPECT_EQ(members(), c.members_after) << label.toStdString();
            EXPECT_EQ(points(), c.points_after) << label.toStdString();
            EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), c.limit_after);
            if (QString(c.kept).isEmpty()) {
                // Today's message: the refusal alone, on one line after the first; nothing written.
                EXPECT_EQ(message.count("\r\n"), 1) << message.toStdString();
                EXPECT_EQ(checksums(), before);
            } else {
                EXPECT_TRUE(message.endsWith(QString("\r\n") + c.kept + kEditsKept)) << message.toStdString();
            }
            // The edits stay in the window; once the statement is accepted, the next Save writes the rest.
            EXPECT_EQ(e->spawngroup_grid->CellText(1, 3), "3");
            EXPECT_EQ(e->spawn2_grid->RowCount(), 2);
            exec("DROP TRIGGER refuse_spawn");
            shown().clear();
            e->save->trigger();
            EXPECT_EQ(shown(), QStringList{"DONE!"}) << label.toStdString();
            EXPECT_EQ(members(), (QList<QStringList>{{"1234", "70"}, {"1235", "30"}})) << label.toStdString();
            EXPECT_EQ(rows("SELECT x*1e0, respawntime, zone FROM spawn2 WHERE spawngroupID=10 ORDER BY id"),
                      (QList<QStringList>{{"9", "999", "oasis"}, {"9", "999", "refused"}}))
                << label.toStdString();
            EXPECT_EQ(testdb::scalar("SELECT spawn_limit FROM spawngroup WHERE id=10"), "3");
        }
    }
}

// Many rows stay changed: the message names the first ones and counts the rest.
TEST_F(SpawnSaveHalfWrite, ManyRowsAreCountedNotAllNamed)
{
    set_engine(kSpawnTables, "MyISAM");
    QStringList values;
    for (int i = 0; i < 25; ++i)
        values << QString("(%1,10,'oasis',640)").arg(1000 + i);
    exec("INSERT INTO spawn2 (id, spawngroupID, zone, respawntime) VALUES " + values.join(','));
    exec("CREATE TRIGGER refuse_spawn BEFORE INSERT ON spawn2 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'zone refused'");
    Spawn_Editor* e = show_group_10();
    ASSERT_EQ(e->spawn2_grid->RowCount(), 27);
    for (int r = 3; r <= 27; ++r)
        e->spawn2_grid->user_edit(r, 6, "700");
    emit e->addrow[1]->Click();
    shown().clear();
    e->save->trigger();
    ASSERT_EQ(shown().size(), 1);
    QStringList named;
    for (int i = 0; i < 20; ++i)
        named << QString("%1 (respawntime)").arg(1000 + i);
    EXPECT_TRUE(shown()[0].endsWith(
        "\r\nThe tables spawngroup, spawnentry and spawn2 keep no transactions, so this stays changed: the spawn "
        "points of spawn group 10 (spawn points " +
        named.join(", ") +
        ", ... and 5 more changed). Unchanged: the listed spawn groups; the members of spawn group 10." + kEditsKept))
        << shown()[0].toStdString();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE respawntime=700"), "25");
}

}  // namespace
