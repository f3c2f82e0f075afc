#include "LiteBtnCtrl.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "grid_fixture.h"
#include "grid_stored.h"

#include <QAction>
#include <QElapsedTimer>

namespace {

// Another session commits a change after the window read the rows and before Save: Save keeps it. A change to
// a value the user changed too, or to a waypoint of the shown grid, refuses the Save, names it and writes
// nothing; a change to a grid type the user did not change is neither written over nor refused.
TEST_F(GridEdit, ChangesCommittedAfterTheReadAreKept)
{
    const char* refused = "Another session changed what this Save would write after the window read it: ";
    const struct {
        QStringList change;
        bool held;             // committed only once Save waits for its locks
        const char* message;   // Completed!, or the refusal after `refused`
        const char* types;     // grid 1, 2, 7: type, type2 afterwards
        const char* waypoint;  // waypoint 2 of grid 1 afterwards
    } cases[] = {
        {{"UPDATE grid_entries SET y=99 WHERE zoneid=68 AND gridid=1 AND number=2"}, false,
         "the waypoints of grid 1 (waypoint 2 (y) changed). Nothing was saved, so that its changes are kept. The window now "
         "shows the stored waypoints.",
         "0/1,3/2,1/0", "2,20,99,22,23,0,0"},
        {{"INSERT INTO grid_entries (gridid, zoneid, number, x) VALUES (1,68,9,1)"}, true,
         "the waypoints of grid 1 (waypoint 9 added). Nothing was saved, so that its changes are kept. The window "
         "now shows the stored waypoints.",
         "0/1,3/2,1/0", "2,20,21,22,23,0,0"},
        {{"UPDATE grid SET type=1 WHERE zoneid=68 AND id=2"}, false,
         "the wander type of grid 2 (3 when the list was read, now 1). Nothing was saved, so that its changes are "
         "kept. Load Zone Grids to see the stored types.",
         "0/1,1/2,1/0", "2,20,21,22,23,0,0"},
        {{"UPDATE grid SET type2=0 WHERE zoneid=68 AND id=2", "UPDATE grid SET type=2 WHERE zoneid=68 AND id=7"},
         true, "Completed!", "0/1,0/0,2/0", "2,20,21,22,23,0,0"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Grid_Edit* e = editor();
        e->allgrids->user_press(1, 2);
        e->allgrids->setCellValue(2, 2, 0);  // grid 2's type
        e->grids->user_edit(1, 2, "11");     // waypoint 1's x
        shown().clear();
        const QString before = checksums();
        const QString label = c.change.join(';');
        EXPECT_EQ(OtherSession::change_before_or_during(c.held, c.change, [&] { e->Savex->trigger(); }), "")
            << label.toStdString();
        ASSERT_EQ(shown().size(), 1) << label.toStdString();
        QStringList types;
        for (const auto& r : testdb::rows("SELECT CONCAT(type, '/', type2) FROM grid WHERE zoneid=68 ORDER BY id"))
            types << r[0];
        EXPECT_EQ(types.join(','), c.types) << label.toStdString();
        EXPECT_EQ(entries(68, 1)[1], c.waypoint) << label.toStdString();
        if (QString(c.message) != "Completed!") {
            EXPECT_EQ(shown()[0], refused + QString(c.message));
            EXPECT_EQ(entries(68, 1)[0], "1,10.75,-0.5,3.25,127.5,10,1");  // the user's x is not written
            continue;
        }
        EXPECT_EQ(shown()[0], "Completed!");
        EXPECT_EQ(entries(68, 1)[0], "1,11,-0.5,3.25,127.5,10,1");
        EXPECT_EQ(rows_of(e->allgrids), (QStringList{"1,0,1", "2,0,0", "7,1,0"}));  // grid 2 as stored
        const QString saved = checksums();
        shown().clear();
        e->Savex->trigger();
        EXPECT_EQ(shown(), QStringList{"Completed!"});
        EXPECT_EQ(checksums(), saved);
        EXPECT_NE(saved, before);
    }
}

// A Save that writes only types leaves the shown waypoints alone: another session's change to them neither
// stops it nor is written over.
TEST_F(GridEdit, ASaveOfTypesOnlyIgnoresWaypointsItDoesNotWrite)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->allgrids->setCellValue(2, 2, 0);  // grid 2's type
    testdb::exec("UPDATE grid_entries SET y=99 WHERE zoneid=68 AND gridid=1 AND number=2");
    shown().clear();
    e->Savex->trigger();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(testdb::scalar("SELECT type FROM grid WHERE zoneid=68 AND id=2"), "0");
    EXPECT_EQ(entries(68, 1)[1], "2,20,99,22,23,0,0");
}

// What the window remembers after a Save is what is stored: typed values a float column keeps otherwise (0.123456789),
// renumbered waypoints and changed types save again and again without a word about another session.
TEST_F(GridEdit, SaveThreeTimesInARow)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->allgrids->setCellValue(1, 3, 2);
    e->grids->user_edit(2, 3, "0.123456789");
    e->grids->setCurRow(1);
    emit e->addrow->Click();
    shown().clear();
    e->Savex->trigger();
    const QString first = checksums();
    for (int i = 0; i < 2; ++i)
        e->Savex->trigger();
    EXPECT_EQ(shown(), (QStringList{"Completed!", "Completed!", "Completed!"}));
    EXPECT_EQ(checksums(), first);
    e->grids->user_edit(3, 4, "-7.25");
    e->allgrids->setCellValue(2, 2, 1);
    e->Savex->trigger();
    EXPECT_EQ(shown().last(), "Completed!");
    EXPECT_EQ(entries(68, 1)[2], "3,20,0.12345679104328156,-7.25,23,0,0");
    EXPECT_EQ(testdb::scalar("SELECT CONCAT(type, '/', type2) FROM grid WHERE zoneid=68 AND id=2"), "1/2");
}

// Another session holds a waypoint of the shown grid and does not finish: Save gives up after the lock wait,
// says so in words, and writes nothing.
TEST_F(GridEdit, ALockHeldLongerThanTheWaitStopsSaveInWords)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->allgrids->setCellValue(1, 2, 3);
    e->grids->user_edit(2, 2, "25");
    const QString before = checksums();
    HeldRows other({"UPDATE grid_entries SET pause=pause+1 WHERE zoneid=68 AND gridid=1 AND number=5"});
    shown().clear();
    QElapsedTimer took;
    took.start();
    e->Savex->trigger();
    const qint64 ms = took.elapsed();
    other.release();
    EXPECT_LT(ms, 15000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Save")});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(e->grids->CellText(2, 2), "25");  // the edits stay in the window
}

// Two copies of the editor save one grid list, each showing another grid and each having changed the types of
// every listed grid: the second waits for the first and both finish. The other copy does what Save does: the
// locking read of the rows it writes, then its writes.
TEST_F(GridEdit, TwoSavesOfOneGridListShowingDifferentGridsBothFinish)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);  // this copy shows grid 1
    for (int row = 1; row <= 3; ++row)
        e->allgrids->setCellValue(row, 2, 3);
    e->grids->user_edit(1, 2, "11");
    OtherSession other([](OtherSession& s) {
        s.conn().BeginTrans();
        grid_stored::lock(s.conn(), 68, {1, 2, 7}, 2);  // the other copy shows grid 2
        s.started();
        s.waited = s.wait_until_someone_waits();
        s.conn().Execute("UPDATE grid SET type2=2 WHERE zoneid=68 AND id IN (1, 2, 7)");
        s.conn().Execute("UPDATE grid_entries SET x=55 WHERE zoneid=68 AND gridid=2 AND number=1");
    });
    shown().clear();
    e->Savex->trigger();
    other.join();
    EXPECT_TRUE(other.failure.isEmpty()) << other.failure.toStdString();
    EXPECT_TRUE(other.waited);
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(testdb::rows("SELECT CONCAT(type, '/', type2) FROM grid WHERE zoneid=68 ORDER BY id"),
              (QList<QStringList>{{"3/2"}, {"3/2"}, {"3/2"}}));
    EXPECT_EQ(entries(68, 1)[0], "1,11,-0.5,3.25,127.5,10,1");
    EXPECT_EQ(entries(68, 2)[0], "1,55,100,100,0,0,0");
}

}  // namespace
