// What the user typed is what is saved, through the shown windows' own cell editors and menu bars: a position
// cell opened and left keeps its stored fraction, a typed one is stored as typed, and a Save chosen from the
// menu bar with an editor still open saves what the editor holds.
#include "grid_fixture.h"
#include "spawn_fixture.h"

#include "Lenient.h"
#include "SharedDb.h"
#include "UserGestures.h"

namespace {

class SpawnCells : public SpawnFixture {
protected:
    // The stored position as the binary numbers stored (x*1e0), and the respawn time.
    static QStringList position_of(int point)
    {
        return rows(QString("SELECT x*1e0, y*1e0, z*1e0, heading*1e0, respawntime FROM spawn2 WHERE id=%1")
                        .arg(point))
            .value(0);
    }
    Spawn_Editor* shown_group_10()
    {
        Spawn_Editor* e = show_group_10();
        gestures::show(e);
        return e;
    }
};

TEST_F(SpawnCells, PositionsOpenedAndLeftKeepTheirFractions)
{
    exec("UPDATE spawn2 SET x=-1234.567871, y=10.75, z=-0.25, heading=255.5 WHERE id=100");
    const QString before = checksums();
    const QStringList stored = position_of(100);
    ASSERT_EQ(stored.value(0), "-1234.56787109375");
    Spawn_Editor* e = shown_group_10();
    qv::IGrid& g = *e->spawn2_grid;
    ASSERT_EQ(g.CellText(1, 2), "-1235");
    for (int col = 2; col <= 5; ++col)
        gestures::open_and_leave(g, 1, col);
    ASSERT_NE(gestures::open_cell(g, 2, 2), nullptr);  // still open when Save is chosen
    gestures::choose(e, e->save);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(checksums(), before);

    // another column of the row typed: the positions stay as stored
    gestures::open_and_leave(g, 1, 2);
    QLineEdit* editor = gestures::open_cell(g, 1, 6);
    ASSERT_NE(editor, nullptr);
    gestures::type(editor, "700");
    gestures::enter(editor);
    gestures::open_and_leave(g, 1, 3);
    shown().clear();
    gestures::choose(e, e->save);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(position_of(100), stored.mid(0, 4) + QStringList{"700"});
}

// A typed position is stored as typed, its fraction included, on a strict and a lenient server and on MyISAM.
TEST_F(SpawnCells, TypedPositionsAreStoredAsTyped)
{
    for (const auto& [engine, lenient] : {std::pair{"InnoDB", false}, {"MyISAM", false}, {"MyISAM", true}}) {
        SCOPED_TRACE(std::string(engine) + (lenient ? " lenient" : " strict"));
        if (lenient)
            use_lenient_session(dir);
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
        exec("UPDATE spawn2 SET x=-1234.567871, y=10.75, z=-0.25, heading=255.5 WHERE id=100");
        Spawn_Editor* e = shown_group_10();
        const char* typed[] = {"-1234.5", "12.345678", "-1235", "0.125"};
        for (int k = 0; k < 4; ++k) {
            QLineEdit* editor = gestures::open_cell(*e->spawn2_grid, 1, 2 + k);
            ASSERT_NE(editor, nullptr);
            gestures::type(editor, typed[k]);
            gestures::enter(editor);
        }
        shown().clear();
        gestures::choose(e, e->save);
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        EXPECT_EQ(rows("SELECT x, y, z, heading, respawntime FROM spawn2 WHERE id=100"),
                  (QList<QStringList>{{"-1234.5", "12.345678", "-1235", "0.125", "640"}}));
        EXPECT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
}

// A Save chosen from the menu bar while a cell's editor is open saves the text in the editor; a text that does
// not fit is refused as at any save, and nothing is written.
TEST_F(SpawnCells, SaveFromTheMenuBarTakesTheOpenEditorsText)
{
    Spawn_Editor* e = shown_group_10();
    QLineEdit* editor = gestures::open_cell(*e->spawn2_grid, 1, 6);
    ASSERT_NE(editor, nullptr);
    gestures::type(editor, "777");
    gestures::choose(e, e->save);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(testdb::scalar("SELECT respawntime FROM spawn2 WHERE id=100"), "777");

    const QString before = checksums();
    editor = gestures::open_cell(*e->spawn2_grid, 1, 6);
    ASSERT_NE(editor, nullptr);
    gestures::type(editor, "360.5");
    shown().clear();
    gestures::choose(e, e->save);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Row 1 of the spawn location list: \"respawntime\" must hold a whole number"))
        << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
}

class GridCells : public GridEdit {
protected:
    Grid_Edit* shown_grid_1()
    {
        Grid_Edit* e = editor();
        e->allgrids->user_press(1, 2);
        gestures::show(e);
        return e;
    }
};

TEST_F(GridCells, WaypointsOpenedAndLeftKeepTheirFractions)
{
    testdb::exec("UPDATE grid_entries SET x=0.57, heading=-0.125 WHERE zoneid=68 AND gridid=1 AND number=5");
    const QString before = checksums();
    Grid_Edit* e = shown_grid_1();
    qv::IGrid& g = *e->grids;
    ASSERT_EQ(g.CellText(3, 2), "0");
    for (int row = 1; row <= 3; ++row)
        for (int col = 2; col <= 5; ++col)
            gestures::open_and_leave(g, row, col);
    ASSERT_NE(gestures::open_cell(g, 1, 2), nullptr);  // still open when Save is chosen
    gestures::choose(e, e->Savex);
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(testdb::rows("SELECT x, heading FROM grid_entries WHERE zoneid=68 AND gridid=1 AND number=5"),
              (QList<QStringList>{{"0.57", "-0.125"}}));
}

TEST_F(GridCells, SaveFromTheMenuBarTakesTheOpenEditorsText)
{
    testdb::exec("UPDATE grid_entries SET x=0.57 WHERE zoneid=68 AND gridid=1 AND number=5");
    Grid_Edit* e = shown_grid_1();
    QLineEdit* editor = gestures::open_cell(*e->grids, 3, 2);
    ASSERT_NE(editor, nullptr);
    gestures::type(editor, "7.25");
    gestures::choose(e, e->Savex);
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(entries(68, 1), (QStringList{"1,10.75,-0.5,3.25,127.5,10,1", "2,20,21,22,23,0,0",
                                           "5,7.25,12.75,0,0,30,1"}));
}

}  // namespace
