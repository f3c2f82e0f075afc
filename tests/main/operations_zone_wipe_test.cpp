#include "operations_fixture.h"
#include "operations_real_boxes.h"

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

TEST_F(ZoneWipe, WipesTheZoneAndSparesGroupsAnotherZoneUses)
{
    wipe("crushbone");
    EXPECT_EQ(shown(), (QStringList{"This wipes ALL npc's from crushbone\r\nSPAWN2,SPAWNENTRY,SPAWNGROUP", kDone}));
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawn2"), "5,6");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(id ORDER BY id) FROM spawngroup"), "3,4");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(spawngroupID ORDER BY spawngroupID) FROM spawnentry"), "3,4");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(DISTINCT zoneid) FROM grid"), "36");
    EXPECT_EQ(ids("SELECT GROUP_CONCAT(DISTINCT zoneid) FROM grid_entries"), "36");
    EXPECT_EQ(ids("SELECT COUNT(*) FROM npc_types"), "3");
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

}  // namespace
