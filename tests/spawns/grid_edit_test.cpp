#include "Forms.h"
#include "Grid_Edit.h"
#include "grid_fixture.h"
#include "Lenient.h"
#include "LiteBtnCtrl.h"
#include "ModuleFixture.h"
#include "Random.h"
#include "OtherSession.h"
#include "SharedDb.h"

#include <QAction>
#include <QCoreApplication>

namespace {

TEST_F(GridEdit, LoadListsButcherAndShowsWaypointsRoundedDown)
{
    Grid_Edit* e = editor();
    EXPECT_EQ(e->windowTitle(), "Grid Editor");
    EXPECT_EQ(rows_of(e->allgrids), (QStringList{"1,0,1", "2,3,2", "7,1,0"}));
    EXPECT_EQ(Module1::current_zoneid.toInt(), 68);
    EXPECT_EQ(e->hlp->text(), "WanderType:\r\nWannderType /type/\r\n0: Circular\r\n1: Random 10\r\n2: Random\r\n"
                              "3: Patrol Fwd<->Back\r\n\r\nPausetype  /type2/\r\n0: Random half\r\n1: Full\r\n"
                              "2: Random pause");
    e->allgrids->user_press(1, 1);
    EXPECT_FALSE(e->allgrids->Editable());
    EXPECT_EQ(rows_of(e->grids), (QStringList{"1,10,-1,3,127,10", "2,20,21,22,23,0", "5,-13,12,0,0,30"}));
    EXPECT_EQ(Module1::record_count, 3);
    e->allgrids->user_press(2, 2);
    EXPECT_TRUE(e->allgrids->Editable());
    EXPECT_EQ(rows_of(e->grids), QStringList{"1,100,100,100,0,0"});
    e->allgrids->setCurRow(1);
    emit e->allgrids->GridKeyEvent();
    EXPECT_TRUE(e->allgrids->Editable());
    EXPECT_EQ(e->grids->RowCount(), 3);
    EXPECT_TRUE(shown().isEmpty());

    e->allgrids->user_press(3, 1);  // grid 7 has no waypoints
    EXPECT_EQ(shown(), QStringList{"No GRIDS_POINTS for this GRID:7"});
    EXPECT_EQ(e->grids->RowCount(), 0);

    shown().clear();
    for (const char* zone : {"oasis", "nowhere"}) {
        e->zonename->setText(zone);
        emit e->load_zone->clicked();
        EXPECT_EQ(e->allgrids->RowCount(), 0);
    }
    EXPECT_EQ(shown(), (QStringList{"No GRIDS found in:oasis", "No GRIDS found in:nowhere"}));
    EXPECT_EQ(Module1::current_zoneid.toInt(), 37);  // a zone without a row keeps the zone loaded last
}

TEST_F(GridEdit, WaypointsAndWritesBelongToTheListedZone)
{
    Grid_Edit* e = editor();
    e->zonename->setText("qeynos2");  // typed, not loaded
    e->allgrids->user_press(1, 2);
    EXPECT_EQ(rows_of(e->grids), (QStringList{"1,10,-1,3,127,10", "2,20,21,22,23,0", "5,-13,12,0,0,30"}));
    const QString before = checksums();
    e->Savex->trigger();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(Module1::current_gridid.toInt(), 1);

    // New Grid goes into the zone listed, then lists the typed zone.
    emit e->addgridrow->Click();
    EXPECT_EQ(testdb::rows("SELECT type, type2 FROM grid WHERE zoneid=68 AND id=8"), (QList<QStringList>{{"2", "0"}}));
    EXPECT_EQ(entries(68, 8), QStringList{"1,0,0,0,0,0,0"});
    EXPECT_EQ(rows_of(e->allgrids), QStringList{"1,2,2"});
    EXPECT_EQ(Module1::current_zoneid.toInt(), 2);
    EXPECT_EQ(e->grids->RowCount(), 0);

    // Save right after: the waypoints list is empty because the command emptied it: types only.
    e->allgrids->setCurRow(1);
    e->allgrids->setCellValue(1, 2, 3);
    e->Savex->trigger();
    EXPECT_EQ(testdb::scalar("SELECT type FROM grid WHERE zoneid=2 AND id=1"), "3");
    EXPECT_EQ(entries(2, 1).size(), 2);
}

TEST_F(GridEdit, NewGridIds)
{
    Grid_Edit* e = editor();
    emit e->addgridrow->Click();
    EXPECT_EQ(testdb::scalar("SELECT MAX(id) FROM grid WHERE zoneid=68"), "8");
    e->zonename->setText("oasis");
    emit e->load_zone->clicked();
    emit e->addgridrow->Click();
    EXPECT_EQ(testdb::rows("SELECT id, type, type2 FROM grid WHERE zoneid=37"), (QList<QStringList>{{"1", "2", "0"}}));
    EXPECT_EQ(entries(37, 1), QStringList{"1,0,0,0,0,0,0"});
    EXPECT_EQ(rows_of(e->allgrids), QStringList{"1,2,0"});
}

// Waypoints or spawn points left pointing at a grid whose row is missing: a new grid takes an id above them, and
// none of them becomes its own; a grid id another session takes meanwhile gives way to the next one.
TEST_F(GridEdit, NewGridIdsSkipIdsThatRowsStillPointAtOrAnotherSessionTakes)
{
    Grid_Edit* e = editor();
    testdb::exec("INSERT INTO grid_entries (gridid, zoneid, number, x, y, z, heading, pause) VALUES (9, 68, 1, 5, 5, 5, 0, 0)");
    emit e->addgridrow->Click();
    EXPECT_EQ(testdb::scalar("SELECT MAX(id) FROM grid WHERE zoneid=68"), "10");
    EXPECT_EQ(entries(68, 10), QStringList{"1,0,0,0,0,0,0"});
    testdb::exec("INSERT INTO spawn2 (id, spawngroupID, zone, pathgrid) VALUES (77, 5, 'butcher', 12)");
    emit e->addgridrow->Click();
    EXPECT_EQ(testdb::scalar("SELECT MAX(id) FROM grid WHERE zoneid=68"), "13");
    EXPECT_EQ(OtherSession::change_during({"INSERT INTO grid (id, zoneid) VALUES (14, 68)"},
                                          [&] { emit e->addgridrow->Click(); }),
              "");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(testdb::rows("SELECT id, type FROM grid WHERE zoneid=68 AND id >= 14 ORDER BY id"),
              (QList<QStringList>{{"14", "0"}, {"15", "2"}}));
    EXPECT_TRUE(entries(68, 14).isEmpty());
}

TEST_F(GridEdit, RowCommands)
{
    Grid_Edit* e = editor();
    emit e->plusrow->Click();  // on an empty list
    EXPECT_EQ(rows_of(e->grids), QStringList{"1,0,0,0,0,0"});

    e->allgrids->user_press(1, 1);
    e->grids->setCurRow(1);
    emit e->addrow->Click();
    EXPECT_EQ(rows_of(e->grids), (QStringList{"1,0,0,0,0,0", "2,10,-1,3,127,10", "3,20,21,22,23,0", "4,-13,12,0,0,30"}));
    EXPECT_EQ(e->grids->CurRow(), 2);
    e->grids->setCurRow(2);
    emit e->removegridrow->Click();
    EXPECT_EQ(rows_of(e->grids), (QStringList{"1,0,0,0,0,0", "2,20,21,22,23,0", "3,-13,12,0,0,30"}));
    e->grids->setCurCell(0, 0);
    emit e->addrow->Click();
    emit e->removegridrow->Click();
    EXPECT_EQ(e->grids->RowCount(), 3);
}

TEST_F(GridEdit, SaveKeepsDecimalsAndHiddenColumnsAndLeavesOutEmptyPauses)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->allgrids->setCellValue(3, 3, 2);  // types of another grid
    e->grids->user_edit(2, 2, "25");     // typed: goes as typed
    e->grids->setCellValue(3, 6, QVariant());  // empty pause: left out
    e->Savex->trigger();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(entries(68, 1), (QStringList{"1,10.75,-0.5,3.25,127.5,10,1", "2,25,21,22,23,0,0"}));
    EXPECT_EQ(testdb::scalar("SELECT type2 FROM grid WHERE zoneid=68 AND id=7"), "2");

    // Insert moves the stored values with their rows, and the columns the list does not show with them: the
    // first waypoint keeps its centerpoint under its new number, the new row takes the column's default.
    e->allgrids->user_press(1, 2);
    e->grids->setCurRow(1);
    emit e->addrow->Click();
    e->Savex->trigger();
    EXPECT_EQ(entries(68, 1), (QStringList{"1,0,0,0,0,0,0", "2,10.75,-0.5,3.25,127.5,10,1", "3,25,21,22,23,0,0"}));
}

TEST_F(GridEdit, AGridWithoutWaypointsGetsItsFirstOnes)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(3, 1);  // grid 7: none yet
    EXPECT_EQ(shown(), QStringList{"No GRIDS_POINTS for this GRID:7"});
    emit e->plusrow->Click();
    emit e->plusrow->Click();
    e->grids->user_edit(2, 2, "40");
    e->grids->user_edit(2, 6, "12");
    shown().clear();
    e->Savex->trigger();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(entries(68, 7), (QStringList{"1,0,0,0,0,0,0", "2,40,0,0,0,12,0"}));
    const QString after = checksums();
    e->Savex->trigger();
    EXPECT_EQ(checksums(), after);

    // Rows added while no grid is shown (a command emptied the list) go into the grid of the current row.
    emit e->addgridrow->Click();  // grid 8, with its first waypoint
    e->allgrids->setCurRow(4);
    emit e->plusrow->Click();
    emit e->plusrow->Click();
    e->Savex->trigger();
    EXPECT_EQ(entries(68, 8), (QStringList{"1,0,0,0,0,0,0", "2,0,0,0,0,0,0"}));
}

TEST_F(GridEdit, HiddenColumnsFollowTheirWaypointAndSavesCanBeRepeated)
{
    // centerpoint is set on waypoints 1 and 5 of grid 1.
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->grids->setCurRow(1);
    emit e->addrow->Click();  // a new first row: the old ones become 2, 3, 4
    e->Savex->trigger();
    EXPECT_EQ(entries(68, 1), (QStringList{"1,0,0,0,0,0,0", "2,10.75,-0.5,3.25,127.5,10,1", "3,20,21,22,23,0,0",
                                           "4,-12.25,12.75,0,0,30,1"}));
    const QString after = checksums();
    e->Savex->trigger();
    EXPECT_EQ(checksums(), after);

    // The last one removed, then numbers typed by the user: waypoints 2 and 3 swap places.
    e->grids->setCurRow(4);
    emit e->removegridrow->Click();
    e->grids->user_edit(2, 1, "3");
    e->grids->user_edit(3, 1, "2");
    e->Savex->trigger();
    EXPECT_EQ(entries(68, 1), (QStringList{"1,0,0,0,0,0,0", "2,20,21,22,23,0,0", "3,10.75,-0.5,3.25,127.5,10,1"}));
    const QString swapped = checksums();
    e->Savex->trigger();
    EXPECT_EQ(checksums(), swapped);
    EXPECT_EQ(entries(2, 1).size(), 2);  // another zone's grid 1 is untouched
}

TEST_F(GridEdit, SaveSendsFewStatementsForManyWaypoints)
{
    QStringList grids, points;
    for (int g = 10; g < 60; ++g)
        grids << QString("(%1,68,0,0)").arg(g);
    for (int n = 1; n <= 1200; ++n)
        points << QString("(10,68,%1,%1.5,0,0,0,0,%2)").arg(n).arg(n % 2);
    testdb::exec("INSERT INTO grid (id, zoneid, type, type2) VALUES " + grids.join(','));
    testdb::exec("INSERT INTO grid_entries (gridid, zoneid, number, x, y, z, heading, pause, centerpoint) VALUES " +
                 points.join(','));
    Grid_Edit* e = editor();
    e->allgrids->user_press(4, 2);  // grid 10
    ASSERT_EQ(e->grids->RowCount(), 1200);
    const QString before = checksums();
    long long sent = data::statements_sent();
    e->Savex->trigger();
    // The column types (once per window), the types of 53 grids, the delete, the updates of 1,200 waypoints
    // (500 a statement), the locking read of the grid's row and waypoints, and which tables keep no
    // transactions.
    EXPECT_LE(data::statements_sent() - sent, 8);
    EXPECT_EQ(checksums(), before);

    // Insert at the top renumbers every waypoint: they move aside and back, 500 a statement, and one insert.
    e->grids->setCurRow(1);
    emit e->addrow->Click();
    sent = data::statements_sent();
    e->Savex->trigger();
    EXPECT_LE(data::statements_sent() - sent, 11);
    EXPECT_EQ(testdb::scalar("SELECT SUM(centerpoint) FROM grid_entries WHERE zoneid=68 AND gridid=10 AND number % 2 = 0"),
              "600");  // each centerpoint moved with its waypoint, numbered one higher

    // Tables without transactions: the rows Save writes are read first, one statement a table.
    testdb::exec("ALTER TABLE grid ENGINE=MyISAM");
    testdb::exec("ALTER TABLE grid_entries ENGINE=MyISAM");
    const QString before_myisam = checksums();
    sent = data::statements_sent();
    e->Savex->trigger();
    EXPECT_EQ(shown().last(), "Completed!");
    EXPECT_LE(data::statements_sent() - sent, 10);
    EXPECT_EQ(checksums(), before_myisam);
    testdb::exec("ALTER TABLE grid ENGINE=InnoDB");
    testdb::exec("ALTER TABLE grid_entries ENGINE=InnoDB");
}

// Another session deletes the shown grid, or one of its waypoints, after the window read it; committed before
// Save, or held open until Save waits for it. Save refuses, names what is gone, writes nothing, and shows what is
// stored; no waypoint is left without its grid.
TEST_F(GridEdit, AGridOrWaypointDeletedByAnotherSessionIsRefused)
{
    const QStringList delete_grid = {"DELETE FROM grid WHERE zoneid=68 AND id=1",
                                     "DELETE FROM grid_entries WHERE zoneid=68 AND gridid=1"};
    const char* grid_gone = "Grid 1 of zone 68 is no longer in the database: another session deleted it after its "
                            "waypoints were shown. Nothing was saved. The window now shows what is stored.";
    const struct {
        QStringList change;
        bool held;        // committed only after Save started
        bool added_row;   // the user added a waypoint
        const char* message;
        const char* list_after;  // the grid list afterwards
        int rows_after;          // waypoints shown afterwards
    } cases[] = {
        {delete_grid, false, false, grid_gone, "2,7", 0},
        {delete_grid, false, true, grid_gone, "2,7", 0},
        {delete_grid, true, true, grid_gone, "2,7", 0},
        {{"DELETE FROM grid_entries WHERE zoneid=68 AND gridid=1 AND number=5"}, true, false,
         "Waypoint 5 of grid 1 is no longer in the database: another session deleted or renumbered it after the "
         "grid was shown. Nothing was saved. The window now shows what is stored.",
         "1,2,7", 2},
    };
    const bool edits_a_point[] = {false, false, false, true};  // the waypoints are written only when edited
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto& c = cases[i];
        TearDown();
        SetUp();
        Grid_Edit* e = editor();
        e->allgrids->user_press(1, 2);
        e->allgrids->setCellValue(2, 2, 9);  // another grid's type: not written either
        if (c.added_row)
            emit e->plusrow->Click();
        if (edits_a_point[i])
            e->grids->user_edit(1, 2, "11");
        shown().clear();
        if (c.held) {
            EXPECT_EQ(OtherSession::change_during(c.change, [&] { e->Savex->trigger(); }), "");
        } else {
            for (const QString& sql : c.change)
                testdb::exec(sql);
            const QString before = checksums();
            e->Savex->trigger();
            EXPECT_EQ(checksums(), before);
        }
        EXPECT_EQ(shown(), QStringList{c.message}) << c.change.join(';').toStdString();
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM grid WHERE type=9"), "0");
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM grid_entries e WHERE NOT EXISTS (SELECT 1 FROM grid g WHERE "
                                 "g.zoneid=e.zoneid AND g.id=e.gridid)"),
                  "0");
        QStringList listed;
        for (int r = 1; r <= e->allgrids->RowCount(); ++r)
            listed << e->allgrids->CellText(r, 1);
        EXPECT_EQ(listed.join(','), c.list_after);
        EXPECT_EQ(e->grids->RowCount(), c.rows_after);
    }
}

// A cell the column cannot hold, as the server reports it (here a pause column of small unsigned numbers),
// stops Save and Copy Grid before anything is written: on a strict server, on tables without transactions, and
// on a lenient server (which would store the nearest value it can) with such tables.
TEST_F(GridEdit, BadCellsAndRepeatedNumbersWriteNothingOnEitherEngineOrServer)
{
    testdb::exec("ALTER TABLE grid_entries MODIFY pause smallint unsigned NOT NULL DEFAULT 0");
    const struct {
        int grid;  // 0 the grid list, 1 the waypoints
        int row, col;
        const char* text;
        const char* named;
    } cases[] = {
        {1, 2, 1, "1", "Rows 1 and 2 of the waypoint list hold the same waypoint number 1"},
        {1, 3, 3, "north", "Row 3 of the waypoint list: \"y\" must hold a number"},
        {1, 1, 1, "", "Row 1 of the waypoint list: \"waypoint\" must hold a number"},
        {1, 2, 6, "70000", "Row 2 of the waypoint list: \"pause\" cannot hold \"70000\": it holds whole numbers from 0 to 65535"},
        {1, 3, 6, "-1", "Row 3 of the waypoint list: \"pause\" cannot hold \"-1\""},
        {1, 1, 2, "1e39", "Row 1 of the waypoint list: \"x\" cannot hold \"1e39\""},
        {0, 2, 2, "fast", "Row 2 of the grid list: \"wonder type\" must hold a number"},
        {0, 2, 2, "3000000000", "Row 2 of the grid list: \"wonder type\" cannot hold \"3000000000\": it holds whole numbers from -2147483648 to 2147483647"},
        // Typed fractions for whole-number columns are refused, never rounded; unseen characters are named.
        {1, 2, 6, "2.5", "Row 2 of the waypoint list: \"pause\" must hold a whole number, not \"2.5\"."},
        {1, 3, 1, "2.5", "Row 3 of the waypoint list: \"waypoint\" must hold a whole number, not \"2.5\"."},
        {0, 3, 3, "0.5", "Row 3 of the grid list: \"pause type\" must hold a whole number, not \"0.5\"."},
        {1, 3, 2, "\u00A012", "Row 3 of the waypoint list: \"x\" must hold a number, not \"\u00A012\" (with a no-break space (U+00A0) in it)."},
        {0, 1, 2, "1\u00A0", "Row 1 of the grid list: \"wonder type\" must hold a number, not \"1\u00A0\" (with a no-break space (U+00A0) in it)."},
    };
    Grid_Edit* e = editor();
    for (const auto& [engine, lenient] : {std::pair{"InnoDB", false}, {"MyISAM", false}, {"MyISAM", true}}) {
        if (lenient)
            use_lenient_session(dir);
        testdb::exec(QString("ALTER TABLE grid ENGINE=%1").arg(engine));
        testdb::exec(QString("ALTER TABLE grid_entries ENGINE=%1").arg(engine));
        const QString before = checksums();
        for (const auto& c : cases) {
            e->zonename->setText("butcher");
            emit e->load_zone->clicked();
            e->allgrids->user_press(1, 2);
            e->allgrids->setCellValue(3, 3, 2);  // a change that would be written first
            (c.grid == 0 ? e->allgrids : e->grids)->setCellValue(c.row, c.col, QString::fromUtf8(c.text));
            shown().clear();
            e->Savex->trigger();
            ASSERT_EQ(shown().size(), 1) << engine << " " << c.text;
            EXPECT_TRUE(shown()[0].startsWith(c.named)) << shown()[0].toStdString();
            EXPECT_EQ(checksums(), before) << engine << " " << c.text;
            EXPECT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient) << engine;
            if (c.grid == 0 || c.col == 1)
                continue;
            shown().clear();
            emit e->Copy_grid->Click();
            ASSERT_EQ(shown().size(), 1) << engine << " " << c.text;
            EXPECT_TRUE(shown()[0].endsWith("Nothing was copied.")) << shown()[0].toStdString();
            EXPECT_EQ(checksums(), before) << engine << " " << c.text;
        }
    }
    // Copy Grid refuses any empty cell it would write.
    const QString before = checksums();
    emit e->load_zone->clicked();
    e->allgrids->user_press(1, 2);
    e->grids->setCellValue(2, 6, QVariant());
    shown().clear();
    emit e->Copy_grid->Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].endsWith("Nothing was copied.")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
    // On the lenient server the limit goes as typed.
    shown().clear();
    e->grids->user_edit(2, 6, "65535");
    e->Savex->trigger();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(entries(68, 1)[1], "2,20,21,22,23,65535,0");
    testdb::exec("ALTER TABLE grid_entries MODIFY pause int(10) NOT NULL DEFAULT 0");
    testdb::exec("ALTER TABLE grid ENGINE=InnoDB");
    testdb::exec("ALTER TABLE grid_entries ENGINE=InnoDB");
}

TEST_F(GridEdit, CopyGridKeepsDecimalsAndDeleteGridRemovesIt)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    e->grids->user_edit(3, 6, "45");
    emit e->Copy_grid->Click();
    EXPECT_EQ(testdb::rows("SELECT type, type2 FROM grid WHERE zoneid=68 AND id=8"), (QList<QStringList>{{"2", "0"}}));
    EXPECT_EQ(entries(68, 8), (QStringList{"1,10.75,-0.5,3.25,127.5,10,0", "2,20,21,22,23,0,0", "5,-12.25,12.75,0,0,45,0"}));
    EXPECT_EQ(e->grids->RowCount(), 0);
    EXPECT_EQ(e->allgrids->RowCount(), 4);

    // Delete every grid of the zone from the window.
    e->allgrids->user_press(1, 2);
    for (int i = 0; i < 4; ++i) {
        e->allgrids->setCurRow(1);
        emit e->remove_grid->Click();
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM grid WHERE zoneid=68"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM grid_entries WHERE zoneid=68"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM grid_entries WHERE zoneid=2"), "2");

    // The zone's grids gone from the database while the list still shows one: the copy takes id 1.
    e->zonename->setText("qeynos2");
    emit e->load_zone->clicked();
    e->allgrids->user_press(1, 2);
    testdb::exec("DELETE FROM grid WHERE zoneid=2");
    testdb::exec("DELETE FROM grid_entries WHERE zoneid=2");
    emit e->Copy_grid->Click();
    EXPECT_EQ(testdb::rows("SELECT id, type, type2 FROM grid WHERE zoneid=2"), (QList<QStringList>{{"1", "2", "0"}}));
    EXPECT_EQ(entries(2, 1), (QStringList{"1,-5,-5,-5,0,0,0", "2,-6,-6,-6,0,0,0"}));
}

TEST_F(GridEdit, RefusedStatementUndoesTheWholeCommand)
{
    Grid_Edit* e = editor();
    const struct {
        const char* trigger;  // refuses the command's last statement
        const char* action;
        void (*run)(Grid_Edit*);
    } cases[] = {
        {"BEFORE INSERT ON grid_entries", "Save",
         [](Grid_Edit* g) {
             g->allgrids->setCellValue(1, 2, 3);  // a type, written first
             g->grids->setCurRow(2);
             emit g->removegridrow->Click();  // waypoint 5 goes away, deleted before the insert
             emit g->plusrow->Click();        // a new waypoint: inserted last
             g->Savex->trigger();
         }},
        {"BEFORE INSERT ON grid_entries", "Copy Grid", [](Grid_Edit* g) { emit g->Copy_grid->Click(); }},
        {"BEFORE INSERT ON grid_entries", "New Grid", [](Grid_Edit* g) { emit g->addgridrow->Click(); }},
        {"BEFORE DELETE ON grid_entries", "Delete Grid", [](Grid_Edit* g) { emit g->remove_grid->Click(); }},
    };
    for (const auto& c : cases) {
        e->zonename->setText("butcher");
        emit e->load_zone->clicked();
        e->allgrids->user_press(1, 2);
        const QString before = checksums();
        testdb::exec(QString("CREATE TRIGGER refuse_waypoints %1 FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'waypoints are locked'")
                         .arg(c.trigger));
        shown().clear();
        c.run(e);
        testdb::exec("DROP TRIGGER refuse_waypoints");
        ASSERT_EQ(shown().size(), 1) << c.action;
        EXPECT_TRUE(shown()[0].startsWith(QString(c.action) + " stopped")) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("waypoints are locked")) << c.action;
        EXPECT_EQ(checksums(), before) << c.action;
    }
}

// A statement of Save refused after earlier ones wrote. Tables without transactions (MyISAM) keep what ran: the
// message says exactly what stays changed, and the window shows the stored types and waypoints again, so that
// the next Save with nothing edited writes nothing new.
TEST_F(GridEdit, ASaveStoppedPartWaySaysWhatStaysChanged)
{
    const QStringList waypoints_read{"1,10.75,-0.5,3.25,127.5,10,1", "2,20,21,22,23,0,0", "5,-12.25,12.75,0,0,30,1"};
    const QStringList waypoints_kept{"1,10.75,-0.5,3.25,127.5,10,1", "2,25,21,22,23,0,0"};
    const struct {
        QStringList myisam;
        const char* kept;  // empty: nothing stays changed, today's message
        QStringList waypoints_after;
        const char* type_after;
    } cases[] = {
        {{}, "", waypoints_read, "0"},
        {{"grid", "grid_entries"},
         "The tables grid and grid_entries keep no transactions, so this stays changed: the types of the listed "
         "grids (grid 1 (type) changed); the waypoints of grid 1 of zone 68 (waypoint 2 (x) changed, waypoint 5 "
         "removed).",
         waypoints_kept, "3"},
        {{"grid_entries"},
         "The table grid_entries keeps no transactions, so this stays changed: the waypoints of grid 1 of zone 68 "
         "(waypoint 2 (x) changed, waypoint 5 removed). Unchanged: the types of the listed grids.",
         waypoints_kept, "0"},
    };
    for (bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        for (const auto& c : cases) {
            testdb::exec("DROP TRIGGER IF EXISTS refuse_waypoints");
            TearDown();
            SetUp();
            for (const char* t : {"grid", "grid_entries"})
                testdb::exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, c.myisam.contains(t) ? "MyISAM" : "InnoDB"));
            testdb::exec("CREATE TRIGGER refuse_waypoints BEFORE INSERT ON grid_entries FOR EACH ROW IF NEW.pause = 77 "
                         "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'pause refused'; END IF");
            const QString before = checksums();
            Grid_Edit* e = editor();
            e->allgrids->user_press(1, 2);
            e->allgrids->setCellValue(1, 2, 3);  // grid 1's type, written first
            e->grids->user_edit(2, 2, "25");     // waypoint 2's x
            e->grids->setCurRow(3);
            emit e->removegridrow->Click();      // waypoint 5 goes
            emit e->plusrow->Click();            // a new waypoint 3, inserted last: refused
            e->grids->user_edit(3, 6, "77");
            shown().clear();
            e->Savex->trigger();
            const std::string label = c.myisam.join(',').toStdString() + (lenient ? " lenient" : " strict");
            EXPECT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient) << label;
            ASSERT_EQ(shown().size(), 1) << label;
            const QString message = shown()[0];
            EXPECT_TRUE(message.startsWith("Save stopped - the database refused a statement:\r\n")) << message.toStdString();
            EXPECT_TRUE(message.contains("pause refused")) << message.toStdString();
            EXPECT_EQ(entries(68, 1), c.waypoints_after) << label;
            EXPECT_EQ(testdb::scalar("SELECT type FROM grid WHERE zoneid=68 AND id=1"), c.type_after) << label;
            if (QString(c.kept).isEmpty()) {
                EXPECT_EQ(message.count("\r\n"), 1) << message.toStdString();
                EXPECT_EQ(checksums(), before) << label;
                EXPECT_EQ(e->grids->RowCount(), 3);  // the edits stay in the window
                continue;
            }
            EXPECT_TRUE(message.endsWith(QString("\r\n") + c.kept + " The window now shows what is stored."))
                << message.toStdString();
            EXPECT_EQ(rows_of(e->allgrids)[0], QString("1,%1,1").arg(c.type_after)) << label;
            EXPECT_EQ(rows_of(e->grids), (QStringList{"1,10,-1,3,127,10", "2,25,21,22,23,0"})) << label;
            const QString after = checksums();
            shown().clear();
            e->Savex->trigger();
            EXPECT_EQ(shown(), QStringList{"Completed!"}) << label;
            EXPECT_EQ(checksums(), after) << label;
        }
    }
    testdb::exec("DROP TRIGGER IF EXISTS refuse_waypoints");
    testdb::exec("ALTER TABLE grid ENGINE=InnoDB");
    testdb::exec("ALTER TABLE grid_entries ENGINE=InnoDB");
}

TEST_F(GridEdit, SuggestValuesDrawsFromTheZonesWaypoints)
{
    Grid_Edit* e = editor();
    e->allgrids->user_press(1, 2);
    qv_random::seed(5);
    emit e->grid_random->Click();
    const QStringList references{"10,-1,3,127", "20,21,22,23", "-13,12,0,0", "100,100,100,0"};
    ASSERT_EQ(e->grids->RowCount(), 3);
    const QStringList numbers{"1", "2", "5"};
    QStringList drawn;
    for (int r = 1; r <= 3; ++r) {
        const QStringList cells = row(e->grids, r);
        EXPECT_EQ(cells[0], numbers[r - 1]);
        EXPECT_TRUE(references.contains(cells.mid(1, 4).join(','))) << cells.join(',').toStdString();
        EXPECT_EQ(cells[5], "0");
        drawn << cells.join(',');
    }
    EXPECT_EQ(Module1::record_count, 4);
    qv_random::seed(5);
    emit e->grid_random->Click();
    EXPECT_EQ(rows_of(e->grids), drawn);
    e->Savex->trigger();  // the drawn values go as shown
    EXPECT_EQ(entries(68, 1).size(), 3);
    EXPECT_TRUE(entries(68, 1)[0].startsWith("1," + drawn[0].section(',', 1, 4)));

    e->zonename->setText("oasis");
    emit e->load_zone->clicked();
    emit e->addgridrow->Click();
    testdb::exec("DELETE FROM grid_entries WHERE zoneid=37");
    e->allgrids->user_press(1, 1);
    shown().clear();
    emit e->grid_random->Click();
    EXPECT_EQ(shown(), QStringList{"No Reference GRIDS to use"});
}

}  // namespace

// Delete Grid stopped by another session on mixed engines: the table with transactions goes first, so a refusal
// there leaves the grid row too; a refusal on a table without transactions names it. Never "Save again".
TEST_F(GridEdit, DeleteGridStoppedOnMixedEnginesSaysWhatStaysDeleted)
{
    const struct {
        const char* grid;
        const char* entries;
        const char* held;
        const char* kept;
    } cases[] = {
        {"InnoDB", "InnoDB", "UPDATE grid_entries SET x = 1 WHERE zoneid = 68 AND gridid = 1 AND number = 2",
         "Nothing was deleted."},
        {"MyISAM", "InnoDB", "UPDATE grid_entries SET x = 1 WHERE zoneid = 68 AND gridid = 1 AND number = 2",
         "Nothing was deleted."},
        {"InnoDB", "MyISAM", "LOCK TABLES grid_entries READ",
         "The table grid_entries keeps no transactions, so what was deleted there before it stopped stays deleted."},
    };
    Grid_Edit* e = editor();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + "/" + c.entries);
        testdb::exec(QString("ALTER TABLE grid ENGINE=%1").arg(c.grid));
        testdb::exec(QString("ALTER TABLE grid_entries ENGINE=%1").arg(c.entries));
        e->zonename->setText("butcher");
        emit e->load_zone->clicked();
        e->allgrids->user_press(1, 2);
        const QString before = checksums();
        shown().clear();
        HeldRows other({c.held});
        other.ms_while_held([&] { emit e->remove_grid->Click(); });
        EXPECT_EQ(other.failure(), "");
        EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Delete Grid", c.kept, "Delete again")});
        EXPECT_EQ(checksums(), before);
    }
    testdb::exec("ALTER TABLE grid ENGINE=InnoDB");
    testdb::exec("ALTER TABLE grid_entries ENGINE=InnoDB");
}
