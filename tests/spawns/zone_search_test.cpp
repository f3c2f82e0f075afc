/*
 * Exercises the zone picker on its own, together with the spawn editor and from the main window.
 * The fixture puts two zones beside the two oasis zones already in the table, and each test drives
 * the window through its grid and button signals, then looks at the grid, the other windows, the
 * message texts or the file in the working folder. Windows come from the forms registry, so a
 * picker that is only hidden is the same object at the next call, while a destroyed one is built
 * anew and reads the table again.
 */
#include "spawn_fixture.h"

#include "NPC_EDIT.h"
#include "Wiring.h"
#include "Zone_Search.h"

#include <QDir>
#include <QFile>

namespace {

class ZonePicker : public SpawnFixture {
protected:
    // The rows go in out of alphabetical order, and one long name has spaces around it, so that
    // sorting and the trimming in the saved file both show in the results.
    void SetUp() override
    {
        SpawnFixture::SetUp();
        exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('butcher','  Butcherblock Mountains ',68),"
             "('abysmal','Abysmal Sea',279)");
    }
    Zone_Search* picker() { return forms::get<Zone_Search>(); }
};

TEST_F(ZonePicker, ListsZonesByShortName)
{
    Zone_Search* z = picker();
    EXPECT_EQ(column(z->zonegrid, 2), (QStringList{"abysmal", "butcher", "oasis", "oasis2"}));
    EXPECT_EQ(column(z->zonegrid, 1), (QStringList{"279", "68", "37", "38"}));
    EXPECT_EQ(z->zonegrid->ColHeaderText(3), "Long Name");
    EXPECT_EQ(Module1::record_count, 4);
    EXPECT_EQ(z->windowTitle(), "Zone Search");
}

TEST_F(ZonePicker, UseThisZoneWritesIntoAClosedEditor)
{
    Zone_Search* z = picker();
    z->show();
    emit z->paste->clicked();  // no current row
    EXPECT_FALSE(forms::loaded<Spawn_Editor>());
    // Row 2 is butcher, since the list is sorted by short name.
    z->zonegrid->user_press(2, 1);
    emit z->paste->clicked();
    ASSERT_TRUE(forms::loaded<Spawn_Editor>());
    Spawn_Editor* e = editor();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->zonename->text(), "butcher");
    EXPECT_TRUE(z->isVisible());  // the picker stays open
    EXPECT_EQ(forms::get<Zone_Search>(), z);
    emit e->LiteBtnCtrl1->Click();  // "ALL" in butcher: none there
    EXPECT_EQ(shown(), QStringList{"No SPAWNS Found!"});
}

TEST_F(ZonePicker, SaveResultsWritesTheListOnce)
{
    Zone_Search* z = picker();
    emit z->save_data->clicked();
    // The second click must replace the file: appending would give eight lines instead of four.
    emit z->save_data->clicked();
    EXPECT_EQ(dir.read("zone_results.txt"),
              QByteArray("279\tabysmal\t\tAbysmal Sea\r\n68\tbutcher\t\tButcherblock Mountains\r\n"
                         "37\toasis\t\tOasis of Marr\r\n38\toasis2\t\tOasis Two\r\n"));
    // An empty list leaves the file as it is.
    z->zonegrid->setRowCount(0);
    dir.write("zone_results.txt", "old");
    emit z->save_data->clicked();
    EXPECT_EQ(dir.read("zone_results.txt"), "old");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ZonePicker, UnwritableFileIsNamed)
{
    Zone_Search* z = picker();
    QDir().mkdir(dir.file("zone_results.txt"));  // a folder in the way
    emit z->save_data->clicked();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("\"zone_results.txt\""));
}

TEST_F(ZonePicker, GoBackHidesAndKeepsTheList)
{
    Zone_Search* z = picker();
    z->show();
    z->zonegrid->user_press(3, 1);
    // This zone would sort first and make five rows, so four rows with row 3 still current prove
    // that reopening did not read the table again.
    exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('aaa','new',1)");
    emit z->done->clicked();
    EXPECT_FALSE(z->isVisible());
    forms::show<Zone_Search>();
    EXPECT_EQ(forms::get<Zone_Search>(), z);
    EXPECT_EQ(z->zonegrid->RowCount(), 4);
    EXPECT_EQ(z->zonegrid->CurRow(), 3);
    // Its frame's close box destroys it; the next opening reads the zones again.
    z->close();
    // The window's deletion is only posted by the close, and no event loop runs here to carry it
    // out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<Zone_Search>());
    EXPECT_EQ(picker()->zonegrid->RowCount(), 5);
}

TEST_F(ZonePicker, MainWindowOpensItAndTakesTheZone)
{
    // The hook is set just around the creation of the main window and then cleared, so it does not
    // carry over into later tests.
    NPC_EDIT::wire_tools = [](NPC_EDIT& w) { wire_spawns(w); };
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    NPC_EDIT::wire_tools = nullptr;
    w->find_zonex->trigger();
    ASSERT_TRUE(forms::loaded<Zone_Search>());
    EXPECT_TRUE(picker()->isVisible());
    picker()->zonegrid->user_press(1, 1);
    emit picker()->paste->clicked();
    EXPECT_EQ(w->zone_text->text(), "abysmal");
    picker()->hide();
    w->zone_text_DblClick();
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_EQ(w->zone_text->text(), "");
}

}  // namespace
