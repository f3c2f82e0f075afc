#include "OtherSession.h"
#include "Recordset.h"
#include "operations_fixture.h"
#include "operations_real_boxes.h"

#include "Spawn_Editor_stored.h"

#include <QAction>

namespace {

const char* kDone = "ALL COMPLETED! - ZONE IS WIPED!";

// Zone "crushbone" (zone id 58) uses spawn groups 1 and 2 (two of its points share group 1) and group 3,
// which a point of "befallen" (zone id 36) also uses; befallen alone uses group 4. Both have path grids.
struct ZoneWipe : OperationsFixture {
    void SetUp() override
    {
        OperationsFixture::SetUp();
        testdb::exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('crushbone', 'Crushbone', 58), "
                     "('befallen', 'Befallen', 36), ('nowhere', 'Nowhere', 0)");
        testdb::exec("INSERT INTO npc_types (id, name) VALUES (1, 'orc'), (2, 'orc_pawn'), (3, 'skeleton')");
        testdb::exec("INSERT INTO spawngroup (id, name) VALUES (1, 'g1'), (2, 'g2'), (3, 'g3'), (4, 'g4')");
        testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (1, 1), (1, 2), (2, 2), (3, 3), (4, 3)");
        testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (1, 1, 'crushbone'), (2, 1, 'crushbone'), "
                     "(3, 2, 'crushbone'), (4, 3, 'crushbone'), (5, 3, 'befallen'), (6, 4, 'befallen')");
        testdb::exec("INSERT INTO grid (id, zoneid) VALUES (1, 58), (2, 58), (1, 36)");
        testdb::exec("INSERT INTO grid_entries (gridid, zoneid, number) VALUES (1, 58, 1), (1, 58, 2), (1, 36, 1)");
    }
    void wipe(const QString& zone)
    {
        w->zone_text->setText(zone);
        w->zone_wipe->trigger();
    }
    QString ids(const QString& sql) const { return testdb::scalar(sql); }
    QString everything() const
    {
        return ids("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2), "
                   "(SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup), "
                   "(SELECT COUNT(*) FROM spawnentry), (SELECT COUNT(*) FROM grid), (SELECT COUNT(*) FROM grid_entries))");
    }
};

// Crushbone wiped: befallen's spawn points and the groups they use stay, group 3 with them.
void expect_crushbone_wiped(const ZoneWipe& t)
{
    EXPECT_EQ(t.ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), "5,6");
    EXPECT_EQ(t.ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup"), "3,4");
    EXPECT_EQ(t.ids("SELECT GROUP_CONCAT(spawngroupID ORDER BY spawngroupID) FROM spawnentry"), "3,4");
    EXPECT_EQ(t.ids("SELECT GROUP_CONCAT(DISTINCT zoneid) FROM grid"), "36");
    EXPECT_EQ(t.ids("SELECT GROUP_CONCAT(DISTINCT zoneid) FROM grid_entries"), "36");
    EXPECT_EQ(t.ids("SELECT COUNT(*) FROM npc_types"), "3");
}

TEST_F(ZoneWipe, WipesTheZoneAndSparesGroupsAnotherZoneUses)
{
    wipe("crushbone");
    EXPECT_EQ(shown(), (QStringList{"This wipes ALL npc's from crushbone\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP", kDone}));
    expect_crushbone_wiped(*this);
}

// Tables without transactions take the same wipe.
TEST_F(ZoneWipe, WipesTablesWithoutTransactionsAlike)
{
    const QStringList tables = {"spawngroup", "spawnentry", "spawn2", "grid", "grid_entries"};
    for (const QString& t : tables)
        testdb::exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
    wipe("crushbone");
    for (const QString& t : tables)
        testdb::exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
    EXPECT_EQ(shown().last(), kDone);
    expect_crushbone_wiped(*this);
}

// More groups than one statement takes: every batch is locked and deleted, the shared group stays.
TEST_F(ZoneWipe, AZoneWithManyGroupsIsWipedWhole)
{
    testdb::exec("INSERT INTO spawngroup (id, name) SELECT 100 + seq, CONCAT('m', seq) FROM seq_1_to_1200");
    testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) SELECT 100 + seq, 1 FROM seq_1_to_1200");
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone) SELECT 100 + seq, 100 + seq, 'crushbone' "
                 "FROM seq_1_to_1200");
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (2000, 1299, 'befallen')");
    wipe("crushbone");
    EXPECT_EQ(shown().last(), kDone);
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), "5,6,2000");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup"), "3,4,1299");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(spawngroupID ORDER BY spawngroupID) FROM spawnentry"), "3,4,1299");
}

// 2,500 groups of two spawn points each take five statements a step: the wipe still reads each of the zone's
// points no more than twice (found, then locked), not once per statement.
TEST_F(ZoneWipe, EachSpawnPointIsReadOnceHoweverManyGroups)
{
    testdb::exec("INSERT INTO spawngroup (id, name) SELECT 100 + seq, CONCAT('m', seq) FROM seq_1_to_2500");
    testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) SELECT 100 + seq, 1 FROM seq_1_to_2500");
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone) SELECT 100 + seq, 100 + (seq + 1) DIV 2, 'crushbone' "
                 "FROM seq_1_to_5000");
    const long long points = 5004, groups = 2503;
    const long long before = data::rows_fetched();
    wipe("crushbone");
    const long long read = data::rows_fetched() - before;
    EXPECT_EQ(shown().last(), kDone);
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), "5,6");
    EXPECT_LE(read, 2 * points + 3 * groups + 100) << "the groups found, locked with their members; the points found "
                                                     "and locked";
}

TEST_F(ZoneWipe, ZoneWithoutGridsStillCompletes)
{
    testdb::exec("DELETE FROM grid WHERE zoneid = 36");
    testdb::exec("DELETE FROM grid_entries WHERE zoneid = 36");
    wipe("befallen");
    EXPECT_EQ(shown().last(), kDone);
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), "1,2,3,4");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup"), "1,2,3");
}

TEST_F(ZoneWipe, ZoneIdZeroKeepsGridsAndEndsWithoutMessage)
{
    testdb::exec("INSERT INTO spawngroup (id, name) VALUES (9, 'g9')");
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (9, 9, 'nowhere')");
    testdb::exec("INSERT INTO grid (id, zoneid) VALUES (5, 0)");
    wipe("nowhere");
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(ids("SELECT COUNT(*) FROM spawn2 WHERE zone = 'nowhere'"), "0");
    EXPECT_EQ(ids("SELECT COUNT(*) FROM spawngroup WHERE id = 9"), "0");
    EXPECT_EQ(ids("SELECT COUNT(*) FROM grid WHERE zoneid = 0"), "1");
}

TEST_F(ZoneWipe, StopsBeforeDeletingAnything)
{
    struct Case {
        const char* zone;
        ui::Answer answer;
        QStringList messages;
    };
    const Case cases[] = {
        {"", ui::Answer::Ok, {"Select a Zone first"}},
        {"crushbone", ui::Answer::Cancel,
         {"This wipes ALL npc's from crushbone\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP", "Relax - Aborted!"}},
        {"ALL", ui::Answer::Ok,
         {"This wipes ALL npc's from ALL\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP", "This zone is EMPTY - aborting.."}},
    };
    const QString before = everything();
    for (const Case& c : cases) {
        shown().clear();
        ui::script::answer(c.answer);
        wipe(c.zone);
        EXPECT_EQ(shown(), c.messages) << c.zone;
        EXPECT_EQ(everything(), before) << c.zone;
    }
}

// The question offers OK and Cancel; Cancel deletes nothing, OK wipes.
TEST_F(ZoneWipe, AsksWithOkAndCancel)
{
    const QString question = "This wipes ALL npc's from befallen\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP";
    const QString before = everything();
    {
        RealBoxes boxes({QMessageBox::Cancel});
        wipe("befallen");
        EXPECT_EQ(boxes.boxes, (QList<RealBoxes::Box>{{question, QMessageBox::Ok | QMessageBox::Cancel},
                                                        {"Relax - Aborted!", QMessageBox::Ok}}));
    }
    EXPECT_EQ(everything(), before);
    {
        RealBoxes boxes({QMessageBox::Ok});
        wipe("befallen");
        EXPECT_EQ(boxes.boxes, (QList<RealBoxes::Box>{{question, QMessageBox::Ok | QMessageBox::Cancel},
                                                        {kDone, QMessageBox::Ok}}));
    }
    EXPECT_EQ(ids("SELECT COUNT(*) FROM spawn2 WHERE zone = 'befallen'"), "0");
}

// The path grids are refused after the spawn side was committed: the message says what stays deleted.
TEST_F(ZoneWipe, RefusedGridsSayTheSpawnsAreDeleted)
{
    testdb::exec("CREATE TRIGGER refuse_grid_delete BEFORE DELETE ON grid FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'grid refused'");
    struct DropTrigger {
        ~DropTrigger() { testdb::exec("DROP TRIGGER IF EXISTS refuse_grid_delete"); }
    } drop;
    wipe("befallen");
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].startsWith("Delete ALL Spawns from this Zone stopped - the database refused a statement:"));
    EXPECT_TRUE(shown()[1].contains("grid refused"));
    EXPECT_TRUE(shown()[1].endsWith(
        "\r\nThe zone's spawn points and spawn groups are deleted; its path grids are kept."))
        << shown()[1].toStdString();
    EXPECT_EQ(ids("SELECT COUNT(*) FROM spawn2 WHERE zone = 'befallen'"), "0");
    EXPECT_EQ(ids("SELECT COUNT(*) FROM grid WHERE zoneid = 36"), "1");
}

// ---- another session at work on the same spawns ----

// spawn2 with its primary key only, as game schemas have it, for the length of a test.
struct PrimaryKeysOnly {
    PrimaryKeysOnly() { testdb::exec("ALTER TABLE spawn2 DROP INDEX spawn2_zone_version, DROP INDEX spawn2_group"); }
    ~PrimaryKeysOnly()
    {
        testdb::exec("ALTER TABLE spawn2 ADD KEY spawn2_zone_version (zone, version), "
                     "ADD KEY spawn2_group (spawngroupID)");
    }
};

// The other session's connection, for calls that take the shared form of it.
data::ConnectionPtr connection_of(OtherSession& s) { return data::ConnectionPtr(&s.conn(), [](data::Connection*) {}); }

// Spawn points that use a spawn group that is gone.
QString orphan_points()
{
    return testdb::scalar("SELECT COUNT(*) FROM spawn2 s WHERE NOT EXISTS (SELECT 1 FROM spawngroup g "
                          "WHERE g.id = s.spawngroupID)");
}

// The spawn group editor saves group 2 of the list 1, 2 while the wipe runs: it has locked the list's groups and
// goes on to the members and spawn points once the wipe waits. Both finish, one after the other.
TEST_F(ZoneWipe, AWipeAndASaveOfOneOfItsGroupsBothFinish)
{
    PrimaryKeysOnly keys;
    bool waited = false;
    OtherSession save([&](OtherSession& s) {
        s.conn().BeginTrans();
        spawn_stored::lock(connection_of(s), {1, 2}, 0, {});
        s.started();
        waited = s.wait_until_someone_waits();
        spawn_stored::lock(connection_of(s), {1, 2}, 2, {3});
        s.conn().Execute("UPDATE spawngroup SET delay = delay + 1 WHERE id IN (1, 2)");
        s.conn().Execute("UPDATE spawnentry SET chance = 50 WHERE spawngroupID = 2");
        s.conn().Execute("UPDATE spawn2 SET respawntime = 640 WHERE id = 3");
    });
    wipe("crushbone");
    save.join();
    EXPECT_TRUE(save.failure.isEmpty()) << save.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(shown().last(), kDone);
    expect_crushbone_wiped(*this);
}

// A spawn point another session adds after the wipe read the zone, committed before the wipe has its locks (the
// session holds group 1 until the wipe waits for it): a point of the zone goes with the zone; a group it brought
// along that the zone did not use when read stays; a group that a point of another zone now uses stays. No spawn
// point is left with its group gone.
TEST_F(ZoneWipe, ASpawnPointAddedMeanwhileIsWipedOrKeepsItsGroup)
{
    PrimaryKeysOnly keys;
    const struct {
        QStringList add;
        const char* points;
        const char* groups;
    } cases[] = {
        {{"INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (7, 2, 'crushbone')"}, "5,6", "3,4"},
        {{"INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (7, 2, 'befallen')"}, "5,6,7", "2,3,4"},
        {{"INSERT INTO spawngroup (id, name) VALUES (7, 'g7')",
          "INSERT INTO spawnentry (spawngroupID, npcID) VALUES (7, 1)",
          "INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (7, 7, 'crushbone')"},
         "5,6", "3,4,7"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        bool waited = false;
        OtherSession other([&](OtherSession& s) {
            s.conn().BeginTrans();
            s.conn().Execute("SELECT id FROM spawngroup WHERE id = 1 FOR UPDATE");
            s.started();
            waited = s.wait_until_someone_waits();
            for (const QString& sql : c.add)
                s.conn().Execute(sql);
        });
        wipe("crushbone");
        other.join();
        EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
        EXPECT_TRUE(waited) << c.add.last().toStdString();
        EXPECT_EQ(shown().last(), kDone);
        EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), c.points) << c.add.last().toStdString();
        EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup"), c.groups) << c.add.last().toStdString();
        EXPECT_EQ(ids("SELECT GROUP_CONCAT(DISTINCT spawngroupID ORDER BY spawngroupID) FROM spawnentry"), c.groups);
        EXPECT_EQ(orphan_points(), "0") << c.add.last().toStdString();
    }
}

}  // namespace
