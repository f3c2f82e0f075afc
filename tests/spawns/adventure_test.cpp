/*
 * Drives the Adventure_Tool window by filling its boxes and emitting its buttons' signals, then
 * compares the log text, the messages shown and the rows left in the tables. ZoneVersion seeds a
 * small zone with healthy and broken links before each test, and its helpers hand out the window
 * with old messages cleared. The tests go through the report, the copy under new ids and the
 * delete, then through refusals, failures and locks held by other sessions. Refused or failed
 * actions are checked by comparing table checksums from before and after. Engines and triggers
 * that a test changes are put back at its end.
 */
#include "Adventure_Tool.h"
#include "ButtonEx.h"
#include "Forms.h"
#include "Lenient.h"
#include "ModuleFixture.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "Spawn_Editor_stored.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const QString kRule = QString(67, '-') + "\r\n";
// Built from kRule, which has to stay defined above it: constants in one source file are
// initialized in the order they are written.
const QString kLinkHeader = kRule +
                            "Next, Showing Link Integrity for Spawngroups in Spawngroup and Spawnentry\r\n"
                            "Anytime you see MISSING! anywhere means a spawngroup is missing for that table\r\n"
                            "Ultimately the ideal scenerio is to see all OK\r\n"
                            "Tool will not work right when missing links exist!\r\n" +
                            kRule;

// Zone mmca: version 1 has groups 201 (NPCs 4001, 4002), 202 (4002), 203 (no group row; member 4003) and 204
// (no members); version 0 has a spawn point of group 201. NPC 5000, group 300 and spawn point 900 hold the
// largest ids, in zone other.
class ZoneVersion : public ModuleFixture {
protected:
    // Runs before each test and once more inside the id limit test, after testdb::reset. The ids
    // are fixed, so rows left from an earlier run would clash.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // NPC 4001 has a null last name and a loot table, and 4002 the reverse, so a copy that
        // turned null into text or dropped a column would show.
        exec("INSERT INTO npc_types (id, name, lastname, level, loottable_id, version) VALUES "
             "(4001,'a_mmca_guard',NULL,12,77,1),(4002,'a_mmca_rat','Rat',3,0,1),(4003,'a_stray',NULL,1,0,1),"
             "(5000,'other_npc',NULL,1,0,0)");
        // Group 201 differs from the others in limit, mindelay and despawn timer. A copy that fell
        // back on common values instead of carrying the columns would be noticed there.
        exec("INSERT INTO spawngroup (id, name, spawn_limit, delay, mindelay, despawn_timer) VALUES "
             "(201,'mmca_a',2,100,900,7),(202,'mmca_b',0,100,15000,100),(204,'mmca_empty',0,100,15000,100),"
             "(300,'other_g',0,100,15000,100)");
        // NPC 4002 belongs to two groups, so it must be counted and copied once while both
        // memberships follow it.
        exec("INSERT INTO spawnentry (spawngroupID, npcID, chance, condition_value_filter, content_flags) VALUES "
             "(201,4001,50,9,NULL),(201,4002,50,1,'flag'),(202,4002,100,1,NULL),(203,4003,100,1,NULL),"
             "(300,5000,100,1,NULL)");
        // Spawn points 801 and 804 share group 201 across versions 1 and 0. A delete of version 1
        // must therefore leave that group and its members alone.
        exec("INSERT INTO spawn2 (id, spawngroupID, zone, version, x, y, animation, path_when_zone_idle, "
             "content_flags) VALUES (801,201,'mmca',1,1.5,-2.25,3,1,'f'),(802,202,'mmca',1,0,0,0,0,NULL),"
             "(803,203,'mmca',1,0,0,0,0,NULL),(806,204,'mmca',1,0,0,0,0,NULL),(804,201,'mmca',0,0,0,0,0,NULL),"
             "(900,300,'other',0,0,0,0,0,NULL)");
    }
    void TearDown() override
    {
        forms::unload_all();
        // Deferred deletions wait for an event loop, and none runs between tests, so they are
        // delivered by hand. This comes before the base class tears down what the windows may
        // still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }
    static void exec(const QString& sql, const QVariantList& params = {}) { testdb::exec(sql, params); }
    static QList<QStringList> rows(const QString& sql) { return testdb::rows(sql); }
    // One name:checksum pair per table, joined into a single string, so one comparison covers the
    // rows of all four tables. It says nothing about the next automatic ids, which can move
    // without a row changing.
    static QString checksums()
    {
        QStringList out;
        for (const auto& r : testdb::rows("CHECKSUM TABLE npc_types, spawngroup, spawnentry, spawn2"))
            out << r.join(':');
        return out.join('|');
    }
    // Returns the window already open if there is one, so box texts set earlier in a test are
    // still there. Loading shows a backup hint; clearing the messages here keeps that hint, and
    // anything from earlier actions, out of the next check.
    Adventure_Tool* tool()
    {
        Adventure_Tool* t = forms::get<Adventure_Tool>();
        shown().clear();
        return t;
    }
    // Leaves the zone box as it is, which lets a test choose another zone first. The click signal
    // is emitted directly, so the copy runs even though startx is disabled until a report has been
    // made.
    Adventure_Tool* copy(const QString& from, const QString& to)
    {
        Adventure_Tool* t = tool();
        t->version_select->setText(from);
        t->version_new->setText(to);
        emit t->startx->Click();
        return t;
    }
};

// Version 1 of `zone` with n NPCs, each alone in a group of its own with one spawn point, ids from `first`.
void make_version(const QString& zone, int first, int n)
{
    QStringList npcs, groups, members, points;
    for (int i = first; i < first + n; ++i) {
        // Each %1 takes the same number, so first = 10000 gives (10000,'npc_10000',1), and an NPC,
        // its group and its spawn point share one id.
        npcs << QString("(%1,'npc_%1',1)").arg(i);
        groups << QString("(%1,'group_%1')").arg(i);
        members << QString("(%1,%1,100)").arg(i);
        points << QString("(%1,%1,'%2',1)").arg(i).arg(zone);
    }
    // One insert with many rows per table keeps the seeding at four statements, whatever n is.
    testdb::exec("INSERT INTO npc_types (id, name, version) VALUES " + npcs.join(','));
    testdb::exec("INSERT INTO spawngroup (id, name) VALUES " + groups.join(','));
    testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES " + members.join(','));
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone, version) VALUES " + points.join(','));
}

// The statements an action sends do not grow with the rows of the version it works on.
TEST_F(ZoneVersion, ReportAndDeleteSendAsManyStatementsForManyRowsAsForFew)
{
    // The ids 10000 to 10002 and 20000 to 20399 stay apart from each other and from the seeded
    // rows, so the last check can count leftovers with id >= 10000.
    make_version("smallz", 10000, 3);
    make_version("largez", 20000, 400);
    Adventure_Tool* t = tool();
    emit t->ButtonEx2->Click();  // the window reads the column types at its first action: not counted below
    QList<long long> report, removal;
    for (const char* zone : {"smallz", "largez"}) {
        t->zone_select->setText(zone);
        t->version_select->setText("1");
        long long sent = data::statements_sent();
        emit t->ButtonEx2->Click();
        report << data::statements_sent() - sent;
        // This verdict appears when the groups of the version have both their links, so the
        // counted report did go through the rows and did not stop early.
        EXPECT_TRUE(t->out->text().contains("the tool should work fine")) << zone;
        t->Text2->setText(zone);
        t->Text1->setText("1");
        sent = data::statements_sent();
        emit t->del_npc->clicked();
        removal << data::statements_sent() - sent;
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE zone=?", {QString(zone)}), "0");
    }
    // Three rows and 400 rows must cost the same. The ceilings are needed as well, since equal
    // counts would also come from a number that is fixed but large.
    EXPECT_EQ(report[1], report[0]);
    EXPECT_LE(report[1], 8);
    EXPECT_EQ(removal[1], removal[0]);
    EXPECT_LE(removal[1], 12);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE id >= 10000"), "0");
}

TEST_F(ZoneVersion, LoadShowsTheBackupHint)
{
    // Fetched directly and not through tool(), which would clear the message this test is about.
    Adventure_Tool* t = forms::get<Adventure_Tool>();
    EXPECT_EQ(shown(), QStringList{"This tool can also be used for making backups of NORMAL zones when version #=0"});
    EXPECT_EQ(t->windowTitle(), "Zone & Adventure Tool");
    EXPECT_EQ(t->out->text(), "LOG:");
    EXPECT_FALSE(t->startx->Enabled());
    EXPECT_FALSE(t->version_new->isEnabled());
}

TEST_F(ZoneVersion, ReportOfAVersionWithMissingLinks)
{
    exec("INSERT INTO spawn2 (spawngroupID, zone, version) VALUES (202,'mmca',1)");  // 202 used twice
    Adventure_Tool* t = tool();
    emit t->ButtonEx2->Click();
    // Version 1 counts spawn points: four seeded and one added make 5, while the link list names
    // group 202 once. Its NPC count is 2, for 4001 and 4002; 4002 is not counted twice, and 4003
    // is left out because its group 203 has no row in spawngroup.
    EXPECT_EQ(t->out->text(),
              "Showing ALL VERSIONS from Zone:mmca\r\n"
              "Version -- 0 exists with 2 NPC'S \r\n"
              "Version -- 1 exists with 2 NPC'S \r\n"
              "\r\n"
              "Next, How Many Spawngroups (SPAWN2--ref, duplicates exist) Exists PER Version?\r\n"
              "Version# -- SpawnGroup Count\r\n"
              "0\t1\r\n"
              "1\t5\r\n"
              "\r\n"
              "DETAILS of ZONE:mmca  -- VERSION:1\r\n" +
                  kLinkHeader +
                  "Spawn2 Spawngroup ok:201\t -- Spawngroup: OK \t Spawnentry: OK \r\n"
                  "Spawn2 Spawngroup ok:202\t -- Spawngroup: OK \t Spawnentry: OK \r\n"
                  "Spawn2 Spawngroup ok:203\t -- Spawngroup:MISSING!\t Spawnentry: OK \r\n"
                  "Spawn2 Spawngroup ok:204\t -- Spawngroup: OK \t Spawnentry:MISSING!\r\n" +
                  kRule +
                  "It Appears With this [ZONE and Version#], the tool will FAIL!\r\n"
                  "End of Report\r\n");
    EXPECT_TRUE(t->startx->Enabled());
    EXPECT_TRUE(t->version_new->isEnabled());

    // Version 0 uses group 201 alone, which has both its row and its members, so the verdict turns
    // from FAIL to fine.
    t->version_select->setText("0");
    emit t->ButtonEx2->Click();
    EXPECT_TRUE(t->out->text().endsWith("Spawn2 Spawngroup ok:201\t -- Spawngroup: OK \t Spawnentry: OK \r\n" + kRule +
                                        "It Appears With this [ZONE and Version#], the tool should work fine\r\n"
                                        "End of Report\r\n"));
    emit t->ButtonEx1->Click();
    EXPECT_EQ(t->out->text(), "");
}

TEST_F(ZoneVersion, ReportOfAnEmptyZone)
{
    Adventure_Tool* t = tool();
    t->zone_select->setText("nowhere");
    emit t->ButtonEx2->Click();
    EXPECT_EQ(t->out->text(),
              "Showing ALL VERSIONS from Zone:nowhere\r\n"
              "\r\n"
              "Next, How Many Spawngroups (SPAWN2--ref, duplicates exist) Exists PER Version?\r\n"
              "Version# -- SpawnGroup Count\r\n"
              "\r\n"
              "DETAILS of ZONE:nowhere  -- VERSION:1\r\n"
              "No Spawngroups for this ZONE and Version# --You cannot use this tool\r\n"
              "\r\n"
              "ERROR -- There are NO SPAWNGROUPS -- Probably an empty zone?\r\n" +
                  kLinkHeader + kRule +
                  "It Appears With this [ZONE and Version#], the tool will FAIL!\r\n"
                  "End of Report\r\n");
    // The report enables the start button whatever its verdict, even when it predicts that the
    // tool will fail.
    EXPECT_TRUE(t->startx->Enabled());
}

// A version box decides what is read, copied and deleted: its text must be wholly a whole number, with only the
// server's blanks around it; a refusal names the box and any character that cannot be seen.
TEST_F(ZoneVersion, VersionBoxesMustBeWholeNumbers)
{
    const QString before = checksums();
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"", "\"\", which is not a number."},
        {"abc", "\"abc\", which is not a number."},
        {"1.5", "\"1.5\", which is not a whole number."},
        {"--1", "\"--1\", which is not a number."},
        {"1,500", "\"1,500\", which is not a number."},
        {"\u00A01", "\"\u00A01\" (with a no-break space (U+00A0) in it), which is not a number."},
    };
    // Each text goes through four actions: report and copy with a bad source, copy with a bad
    // target, and delete. That makes four messages, in that order.
    for (const auto& c : cases) {
        const QString bad = QString::fromUtf8(c.text);
        Adventure_Tool* t = tool();
        // Sets a known log text, so that the check below shows the refused actions neither cleared
        // the log nor added to it.
        t->out->setText("LOG:");
        t->version_select->setText(bad);
        emit t->ButtonEx2->Click();
        emit t->startx->Click();
        // The source must be valid again here, or the copy would be refused for the source box and
        // never get to the target.
        t->version_select->setText("1");
        t->version_new->setText(bad);
        emit t->startx->Click();
        t->Text1->setText(bad);
        emit t->del_npc->clicked();
        const QString said = " holds " + QString::fromUtf8(c.said) + " Nothing was read or written.";
        EXPECT_EQ(shown(), (QStringList{"The box Source Version#" + said, "The box Source Version#" + said,
                                        "The box New Version#" + said, "The box Version# of the delete" + said}));
        EXPECT_EQ(t->out->text(), "LOG:");
        EXPECT_EQ(checksums(), before);
    }
    // Any whole number the server reads: " 1e3 " is version 1000.
    Adventure_Tool* t = tool();
    t->version_select->setText(" 1e3 ");
    emit t->ButtonEx2->Click();
    EXPECT_TRUE(t->out->text().contains("DETAILS of ZONE:mmca  -- VERSION:1000\r\n")) << t->out->text().toStdString();
}

// The version boxes take what the version columns hold, as the server reports their types: a lenient server
// would store a new version 40000 as 32767 in spawn2 (and 40000 in npc_types), and -1 as 0 in npc_types.
TEST_F(ZoneVersion, VersionsAreCheckedAgainstTheVersionColumns)
{
    use_lenient_session(dir);
    const QString before = checksums();
    const QString spawn2_holds = "\"version\" cannot hold \"%1\": it holds whole numbers from -32768 to 32767. "
                                 "Nothing was read or written.";
    // Each message names the table whose column cannot hold the value. 40000 fits npc_types, which
    // takes 0 to 65535, but not spawn2, which ends at 32767; -1 fits spawn2 but not npc_types. A
    // new version therefore has to lie from 0 to 32767.
    const struct {
        const char* source;
        const char* target;
        QString message;
    } cases[] = {
        {"1", "40000", "\"New Version#\" (spawn2): " + spawn2_holds.arg(40000)},
        {"1", "-1", "\"New Version#\" (npc_types): \"version\" cannot hold \"-1\": it holds whole numbers from 0 to "
                    "65535. Nothing was read or written."},
        {"-40000", "20", "\"Source Version#\" (spawn2): " + spawn2_holds.arg(-40000)},
    };
    for (const auto& c : cases) {
        Adventure_Tool* t = copy(c.source, c.target);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(t->out->text(), "LOG:");
        EXPECT_EQ(checksums(), before);
    }
    Adventure_Tool* t = tool();
    t->version_select->setText("40000");
    emit t->ButtonEx2->Click();
    t->Text1->setText("40000");
    emit t->del_npc->clicked();
    // The report and the delete ran without clearing the messages in between, so both refusals are
    // listed, in the order of the actions.
    EXPECT_EQ(shown(), (QStringList{"\"Source Version#\" (spawn2): " + spawn2_holds.arg(40000),
                                    "\"Version# of the delete\" (spawn2): " + spawn2_holds.arg(40000)}));
    EXPECT_EQ(checksums(), before);

    // The limit is copied as typed, and deleted again.
    copy("1", "32767");
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    // The four are copies of spawn points 801, 802, 803 and 806; the two NPCs below are copies of
    // 4001 and 4002.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE version = 32767"), "4");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE version = 32767"), "2");
    t->Text2->setText("mmca");
    t->Text1->setText("32767");
    emit t->del_npc->clicked();
    // Deleting the copied version must bring the four tables back to exactly what they held before
    // the copy.
    EXPECT_EQ(checksums(), before);
    ASSERT_TRUE(shared_db::reopen());  // as the window connects
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

// The ids the copies would take must fit their columns: a lenient server would store the largest id it can, and
// the copies would clash or point at other rows.
TEST_F(ZoneVersion, CopiesWhoseIdsTheColumnsCannotHoldAreRefused)
{
    // A destructor does this so that it also happens when an ASSERT leaves the test early.
    struct Restore {  // the tables' next automatic ids go back down for the tests that follow
        ~Restore()
        {
            // The rows have to go first, because the server does not set the next automatic id
            // below the largest id a table still holds.
            testdb::reset();
            for (const char* table : {"npc_types", "spawngroup", "spawn2"})
                testdb::exec(QString("ALTER TABLE %1 AUTO_INCREMENT = 1").arg(table));
        }
    } restore;
    use_lenient_session(dir);
    const QString holds = "it holds whole numbers from -2147483648 to 2147483647. Nothing was copied.";
    // NPC and group copies start one above the largest id: 2147483646 + 2 and 2147483644 + 4 both
    // end at 2147483648, one too many. Spawn points start two above it, so from 2147483643 the
    // four copies would take 2147483645 to 2147483648, and the last of them does not fit.
    const struct {
        const char* row;  // the largest id in use
        QString message;
    } cases[] = {
        {"INSERT INTO npc_types (id, name) VALUES (2147483646, 'top')",  // two NPCs to copy
         "The copy's new ids in npc_types: \"id\" cannot hold \"2147483648\": " + holds},
        {"INSERT INTO spawngroup (id, name) VALUES (2147483644, 'top')",  // four groups
         "The copy's new ids in spawngroup: \"id\" cannot hold \"2147483648\": " + holds},
        {"INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (2147483643, 300, 'other')",  // four spawn points
         "The copy's new ids in spawn2: \"id\" cannot hold \"2147483648\": " + holds},
    };
    for (const auto& c : cases) {
        exec(c.row);
        const QString before = checksums();
        copy("1", "20");
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(checksums(), before);
        testdb::reset();
        // Seeds the zone again after the reset, so that the next case meets a single table near
        // its limit and not the row of the case before.
        SetUp();
    }
    // Up to the limit, the copies are made.
    exec("INSERT INTO npc_types (id, name) VALUES (2147483645, 'top')");
    copy("1", "20");
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    // The two copies take 2147483646 and 2147483647, and the second is the last id the column can
    // hold.
    EXPECT_EQ(testdb::scalar("SELECT MAX(id) FROM npc_types"), "2147483647");
    ASSERT_TRUE(shared_db::reopen());  // as the window connects
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

TEST_F(ZoneVersion, CopyGivesNewIdsAndCarriesEveryColumn)
{
    Adventure_Tool* t = copy("1", "20");
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    EXPECT_EQ(t->startx->Caption(), "START PROCESS");
    // New ids follow 5000, the largest in use, in the order of the old ones. Version is the one
    // other column that changes, and the null last name stays null. NPC 4003 gets no copy because
    // its group has no row.
    EXPECT_EQ(rows("SELECT id, name, lastname, level, loottable_id, version FROM npc_types WHERE id > 5000 ORDER BY id"),
              (QList<QStringList>{{"5001", "a_mmca_guard", "<NULL>", "12", "77", "20"},
                                  {"5002", "a_mmca_rat", "Rat", "3", "0", "20"}}));
    // Id 303 is set aside for group 203, but there is no group row to copy, hence the gap between
    // 302 and 304.
    EXPECT_EQ(rows("SELECT id, name, spawn_limit, mindelay, despawn_timer FROM spawngroup WHERE id > 300 ORDER BY id"),
              (QList<QStringList>{{"301", "mmca--20 copy_of_201", "2", "900", "7"},
                                  {"302", "mmca--20 copy_of_202", "0", "15000", "100"},
                                  {"304", "mmca--20 copy_of_204", "0", "15000", "100"}}));
    // Multiplying by 1e0 makes the coordinates doubles, so their text does not depend on how the
    // columns are declared. The first new id is 902, not 901, as spawn point copies start two
    // above the largest id.
    EXPECT_EQ(rows("SELECT id, spawngroupID, zone, version, x*1e0, y*1e0, animation, path_when_zone_idle, content_flags "
                   "FROM spawn2 WHERE id > 900 ORDER BY id"),
              (QList<QStringList>{{"902", "301", "mmca", "20", "1.5", "-2.25", "3", "1", "f"},
                                  {"903", "302", "mmca", "20", "0", "0", "0", "0", "<NULL>"},
                                  {"904", "303", "mmca", "20", "0", "0", "0", "0", "<NULL>"},
                                  {"905", "304", "mmca", "20", "0", "0", "0", "0", "<NULL>"}}));
    // Group 303 has members although it has no row, which carries the broken link over as it was.
    // Its member still names the original 4003, since that NPC has no copy to point to.
    EXPECT_EQ(rows("SELECT spawngroupID, npcID, chance, condition_value_filter, content_flags FROM spawnentry "
                   "WHERE spawngroupID > 300 ORDER BY spawngroupID, npcID"),
              (QList<QStringList>{{"301", "5001", "50", "9", "<NULL>"},
                                  {"301", "5002", "50", "1", "flag"},
                                  {"302", "5002", "100", "1", "<NULL>"},
                                  {"303", "4003", "100", "1", "<NULL>"}}));
    const QString log = t->out->text();
    for (const char* line : {"Copied NPCid: 4001 To New id: 5001\r\n", "CREATING SPAWNGROUPS..\r\n",
                             "Copied SpawngroupID: 202 To New id: 302\r\n", "CREATING SPAWN2 entries..\r\n",
                             "Spawn2.id: 902--added spawngroupID: 301\r\n", "CREATING SPAWNENTRY..\r\n",
                             "Spawnentry table: field spawngroupID: 302:  -- Previous NPCid: 4002 now becomes NPCid: "
                             "5002\r\n",
                             "NPCid: 4003 was not copied"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(log.contains("copy_of_203"));
    EXPECT_TRUE(log.endsWith("ALL COMPLETED!\r\n"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE version=20 AND zone='mmca'"), "4");
}

TEST_F(ZoneVersion, CopiedGroupsAndNpcsTakeIdsAboveOrphanedReferences)
{
    // A spawn point and a member of group 350, whose row is missing: the copies must not join them.
    exec("INSERT INTO spawn2 (id, spawngroupID, zone, version) VALUES (950, 350, 'elsewhere', 0)");
    // Group 360 is named in spawnentry alone, above 350 in spawn2 and 300 in spawngroup. The first
    // free group id is found by looking at all three tables, which gives 361.
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (360, 5000, 100)");
    // A member naming NPC 5100, whose row is missing: no copied NPC may take that id.
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (360, 5100, 100)");
    copy("1", "20");
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    // Counting from the largest NPC row would give 5001; the member that names 5100 moves the
    // start to 5101.
    EXPECT_EQ(rows("SELECT id FROM npc_types WHERE id > 5000 ORDER BY id"), (QList<QStringList>{{"5101"}, {"5102"}}));
    EXPECT_EQ(rows("SELECT id, name FROM spawngroup WHERE id > 300 ORDER BY id LIMIT 1"),
              (QList<QStringList>{{"361", "mmca--20 copy_of_201"}}));
    EXPECT_EQ(testdb::scalar("SELECT MIN(id) FROM spawn2 WHERE version=20"), "952");
}

TEST_F(ZoneVersion, CopyRefusesNamesThatExistAndCopiesIntoItsOwnVersion)
{
    // This copy creates the group names that the second, identical copy then runs into.
    copy("1", "20");
    const QString before = checksums();
    Adventure_Tool* t = copy("1", "20");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("\"mmca--20 copy_of_201\" exists already")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("Delete")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
    // The log of the first copy is gone, so this refusal comes after the log was emptied, unlike
    // that of an unreadable version, which leaves the log alone.
    EXPECT_EQ(t->out->text(), "");

    // The zone name brings 32 characters, "--32000" adds 7 and " copy_of_201" adds 12, one more
    // than the 50 allowed.
    exec("UPDATE spawn2 SET zone=? WHERE zone='mmca'", {QString(32, 'z')});
    t->zone_select->setText(QString(32, 'z'));
    copy("1", "32000");  // "zz…z--32000 copy_of_201" is 51 characters
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("longer than a spawn group name can be (at most 50 characters)"))
        << shown()[0].toStdString();
    // Gives the rows their zone back, because the copies below work on mmca again.
    exec("UPDATE spawn2 SET zone='mmca' WHERE zone=?", {QString(32, 'z')});

    t->zone_select->setText("mmca");
    copy("0", "0");  // beside the originals
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    // Spawn point 804 and its copy now stand side by side in version 0.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE zone='mmca' AND version=0"), "2");
    EXPECT_EQ(testdb::scalar("SELECT name FROM spawngroup WHERE id=(SELECT MAX(id) FROM spawngroup)"),
              "mmca--0 copy_of_201");

    // The spawn points and groups are still there, but without members no NPC can be reached
    // through them, and that alone stops the copy.
    exec("DELETE FROM spawnentry");
    copy("1", "30");
    EXPECT_EQ(shown(), QStringList{"No NPC's meet Criteria -- aborting."});
}

TEST_F(ZoneVersion, CopyOfMoreThan1024Groups)
{
    QStringList groups, points, members;
    for (int i = 0; i < 1100; ++i) {
        groups << QString("(%1,'big_%1')").arg(10000 + i);
        points << QString("(%1,'bigzone',3)").arg(10000 + i);
        // Groups take NPCs 4002 and 4001 in turn, so 1100 members come down to two NPCs to copy.
        members << QString("(%1,%2,100)").arg(10000 + i).arg(i % 2 ? 4001 : 4002);
    }
    exec("INSERT INTO spawngroup (id, name) VALUES " + groups.join(','));
    exec("INSERT INTO spawn2 (spawngroupID, zone, version) VALUES " + points.join(','));
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES " + members.join(','));
    Adventure_Tool* t = tool();
    t->zone_select->setText("bigzone");
    const long long sent = data::statements_sent();
    copy("3", "4");
    EXPECT_EQ(shown(), QStringList{"Completed ok!"});
    // Far fewer statements than groups, so the rows must travel in batches and not one by one. The
    // window is already open by now, and loading it is not part of the count.
    EXPECT_LE(data::statements_sent() - sent, 40);
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT spawngroupID) FROM spawn2 WHERE zone='bigzone' AND version=4"),
              (QList<QStringList>{{"1100", "1100"}}));
    // The originals are groups 10000 to 11099, so the condition picks out the copied ones.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT npcID) FROM spawnentry WHERE spawngroupID > 11099"),
              (QList<QStringList>{{"1100", "2"}}));
    EXPECT_EQ(t->npc_id_map.size(), 2);
    EXPECT_EQ(t->group_id_map.size(), 1100);
}

TEST_F(ZoneVersion, FailedCopyKeepsNothingOnEitherEngine)
{
    // Members are written after the NPCs, groups and spawn points, so the copy fails when the
    // other three tables already hold new rows that have to go again.
    exec("CREATE TRIGGER refuse_members BEFORE INSERT ON spawnentry FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'members are locked'");
    // InnoDB can undo the copy with a rollback. MyISAM has no transactions, so there equal
    // checksums mean the new rows were taken out in some other way.
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        for (const char* table : {"npc_types", "spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(table, engine));
        const QString before = checksums();
        Adventure_Tool* t = copy("1", "20");
        ASSERT_EQ(shown().size(), 1) << engine;
        EXPECT_TRUE(shown()[0].startsWith("Error in Spawnentry Table. Looks like a reference lookup error\r\n"))
            << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("members are locked"));
        EXPECT_FALSE(t->out->text().contains("ALL COMPLETED!"));
        EXPECT_EQ(checksums(), before) << engine;
    }
    exec("DROP TRIGGER refuse_members");
    // The tables outlive the test, so the engine is set back for the tests that follow.
    for (const char* table : {"npc_types", "spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(table));
}

// Another session holds a spawn point of the version and does not finish: the copy and the delete give up after
// the lock wait, say so in words, keep nothing and take their working caption away.
TEST_F(ZoneVersion, RowsHeldByAnotherSessionStopTheToolInWords)
{
    for (const bool copying : {true, false}) {
        const QString before = checksums();
        // The update stays open and keeps a lock on spawn point 802. The copy just reads that row
        // as a source, yet it has to wait too, so it must ask for a lock on what it copies.
        HeldRows other({"UPDATE spawn2 SET x=7 WHERE id=802"});
        Adventure_Tool* t = tool();
        const QString idle = t->startx->Caption();
        QElapsedTimer took;
        took.start();
        if (copying) {
            copy("1", "20");
        } else {
            t->Text2->setText("mmca");
            t->Text1->setText("1");
            emit t->del_npc->clicked();
        }
        // Taken before the release, so it measures how long the tool itself held out.
        const qint64 ms = took.elapsed();
        other.release();
        // InnoDB waits 50 seconds for a row lock by default, so staying under 15 shows that a
        // shorter wait is in force.
        EXPECT_LT(ms, 15000) << (copying ? "copy" : "delete");
        const QString said = copying ? shared_db::other_session_text("The copy", "Nothing of this copy was kept.",
                                                                      "Run it again")
                                     : shared_db::other_session_text("The delete", "Nothing was deleted.", "Run it again");
        EXPECT_EQ(shown(), QStringList{said});
        EXPECT_EQ(t->startx->Caption(), idle);
        EXPECT_EQ(checksums(), before);
    }
}

// ---- delete ----

TEST_F(ZoneVersion, DeleteRemovesTheVersionAndKeepsWhatOthersUse)
{
    Adventure_Tool* t = tool();
    t->Text2->setText("mmca");
    t->Text1->setText("1");
    emit t->del_npc->clicked();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    // Group 201 has a spawn point in version 0: it stays with its members, and so do their NPCs.
    EXPECT_EQ(rows("SELECT id FROM npc_types ORDER BY id"), (QList<QStringList>{{"4001"}, {"4002"}, {"4003"}, {"5000"}}));
    EXPECT_EQ(rows("SELECT id FROM spawngroup ORDER BY id"), (QList<QStringList>{{"201"}, {"300"}}));
    EXPECT_EQ(rows("SELECT spawngroupID, npcID FROM spawnentry ORDER BY spawngroupID, npcID"),
              (QList<QStringList>{{"201", "4001"}, {"201", "4002"}, {"300", "5000"}}));
    EXPECT_EQ(rows("SELECT id FROM spawn2 ORDER BY id"), (QList<QStringList>{{"804"}, {"900"}}));
    // The number 3 counts groups, not rows: of 201, 202, 203 and 204 the first is kept. The rows
    // removed are two in spawnentry (of 202 and 203) and two in spawngroup (202 and 204).
    EXPECT_EQ(t->out->text(),
              "Kept NPCid:4001 -- used by another zone or version\r\n"
              "Kept NPCid:4002 -- used by another zone or version\r\n"
              "Killed Spawn2 Related Entries -- ok!\r\n"
              "Kept SpawngroupID:201 -- used by another zone or version\r\n"
              "Killed Spawnentry 3 related entries -- ok!\r\n"
              "Killed spawngroup 3 related entries -- ok!\r\n"
              "\r\n"
              "Delete Process Completed ok!\r\n");
    EXPECT_EQ(t->startx->Caption(), "START PROCESS");
}

TEST_F(ZoneVersion, DeleteOfACopyAndOfVersionsWithoutNpcs)
{
    copy("1", "20");
    Adventure_Tool* t = tool();
    t->Text1->setText("20");
    emit t->del_npc->clicked();
    // Nothing else uses the copied NPCs, so they are killed, where the originals in the test
    // before were kept.
    EXPECT_TRUE(t->out->text().startsWith("Killing NPCid:5001 -- ok!\r\nKilling NPCid:5002 -- ok!\r\n"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE id > 5000"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE version=20"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawngroup WHERE id > 300"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID > 300"), "0");

    // A version that does not exist, and spawn points without NPCs: the group-0 clean-up runs.
    exec("INSERT INTO spawn2 (spawngroupID, zone, version) VALUES (0,'anywhere',5)");
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (0, 4001, 1)");
    // No spawn point has version 99, so there is no group to work on and the delete turns to group
    // 0 instead. That part is not tied to the zone or version in the boxes: it removes the row of
    // zone anywhere, version 5.
    t->Text1->setText("99");
    emit t->del_npc->clicked();
    // The zeros count the groups of the version, so they stay 0 although a member of group 0 was
    // removed.
    EXPECT_EQ(t->out->text(),
              "\r\nDeleting * where spawngroupID=0\r\n"
              "Killed Spawn2 Related Entries -- ok!\r\n"
              "Killed Spawnentry 0 related entries -- ok!\r\n"
              "Killed spawngroup 0 related entries -- ok!\r\n"
              "\r\n"
              "Delete Process Completed ok!\r\n");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawn2 WHERE spawngroupID=0"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=0"), "0");
}

// The delete and a spawn group Save at the same moment, on two connections: the save (another copy of the
// editor) has locked group 202 as Save does when the delete starts; the delete waits for the group, and the save
// goes on to the group's members and spawn points and writes them. One lock order: both finish, one after the
// other, and the delete removes what the save left.
TEST_F(ZoneVersion, DeleteAndASpawnGroupSaveAtTheSameMomentBothFinish)
{
    // Set by the other session and read here after join, when that session has finished.
    bool waited = false;
    OtherSession save([&](OtherSession& s) {
        // The empty deleter makes this a handle that does not own the connection. The session
        // keeps ownership, and the connection must not be destroyed when the handle goes.
        const data::ConnectionPtr conn(&s.conn(), [](data::Connection*) {});
        s.conn().BeginTrans();
        spawn_stored::lock(conn, {202}, 0, {});
        // Given after the lock is taken, so the delete cannot get to group 202 before the save
        // does.
        s.started();
        // Makes the overlap certain instead of leaving it to timing: the save goes on once a
        // session is seen waiting in a DELETE statement.
        waited = s.wait_until_someone_waits("DELETE FROM%");
        // Had the delete taken the members or the spawn point before it waited for the group, each
        // side would now wait for the other and the server would break one of them off.
        spawn_stored::lock(conn, {202}, 202, {802});
        s.conn().Execute("UPDATE spawngroup SET spawn_limit = 3 WHERE id = 202");
        s.conn().Execute("UPDATE spawnentry SET chance = 90 WHERE spawngroupID = 202");
        s.conn().Execute("UPDATE spawn2 SET x = 9 WHERE id = 802");
    });
    Adventure_Tool* t = tool();
    t->Text2->setText("mmca");
    t->Text1->setText("1");
    emit t->del_npc->clicked();
    save.join();
    EXPECT_EQ(save.failure, "");
    EXPECT_TRUE(waited);
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    // The same rows remain as after a delete with nobody else at work, so the values saved in
    // between brought nothing back.
    EXPECT_EQ(rows("SELECT id FROM spawngroup ORDER BY id"), (QList<QStringList>{{"201"}, {"300"}}));
    EXPECT_EQ(rows("SELECT id FROM spawn2 ORDER BY id"), (QList<QStringList>{{"804"}, {"900"}}));
}

// On mixed engines a delete stopped by another session leaves nothing changed when it stops on a table that keeps
// transactions: those go first. Where it reached tables without transactions, it names them.
TEST_F(ZoneVersion, StoppedDeleteOnMixedEnginesSaysWhatStaysDeleted)
{
    // Rows deleted from spawngroup can no longer be rolled back, while the lock below stops the
    // delete at spawn2, which still has transactions.
    exec("ALTER TABLE spawngroup ENGINE=MyISAM");
    QString before = checksums();
    {
        // The inner block ends the hold before the ALTER TABLE statements that follow, which would
        // otherwise wait for the held row.
        HeldRows other({"UPDATE spawn2 SET x=7 WHERE id=802"});
        Adventure_Tool* t = tool();
        t->Text2->setText("mmca");
        t->Text1->setText("1");
        emit t->del_npc->clicked();
        EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("The delete", "Nothing was deleted.",
                                                                     "Run it again")});
        EXPECT_EQ(checksums(), before);
    }
    exec("ALTER TABLE spawngroup ENGINE=InnoDB");
    exec("ALTER TABLE spawn2 ENGINE=MyISAM");
    // Taken again because the engines have changed and the comparison should begin from the tables
    // as they are now.
    before = checksums();
    {
        // A read lock lets other sessions read spawn2 but makes their writes wait, so the delete
        // can find its rows and then stops when it tries to remove them.
        HeldRows dump({"LOCK TABLES spawn2 READ"});
        Adventure_Tool* t = tool();
        t->Text2->setText("mmca");
        t->Text1->setText("1");
        dump.ms_while_held([&] { emit t->del_npc->clicked(); });
        EXPECT_EQ(shown(), QStringList{shared_db::other_session_text(
                               "The delete",
                               "The table spawn2 keeps no transactions, so what was deleted there before it stopped "
                               "stays deleted.",
                               "Run it again")});
        // The message speaks of what may have been deleted in spawn2. Here the lock kept out the
        // very first delete, so the tables are unchanged.
        EXPECT_EQ(checksums(), before);
    }
    exec("ALTER TABLE spawn2 ENGINE=InnoDB");
}

TEST_F(ZoneVersion, FailedDeleteRollsBack)
{
    // The log of a full delete puts spawngroup last, so the trigger strikes when rows of the other
    // tables are already deleted and have to come back.
    exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON spawngroup FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'groups are locked'");
    const QString before = checksums();
    Adventure_Tool* t = tool();
    // No box is filled in here: the window starts with a zone and version whose groups can be
    // deleted, or the trigger would not fire.
    emit t->del_npc->clicked();
    // Dropped before the ASSERT, which could leave the test and with it the trigger in place.
    exec("DROP TRIGGER refuse_delete");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("groups are locked"));
    EXPECT_FALSE(t->out->text().contains("Completed"));
    EXPECT_EQ(checksums(), before);
}

}  // namespace
