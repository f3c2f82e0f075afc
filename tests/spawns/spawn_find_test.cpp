/*
 * Checks the spawn editor's searches and selections against the rows SpawnFixture inserts. A
 * search fills the group list, a press or key on a row puts that group's id in the static
 * selected_spawngroup, and decode_spawn_data() fills the member and spawn point grids from that
 * value. The later tests add the main window, whose current NPC and zone are copied into the
 * editor's search boxes.
 */
#include "spawn_fixture.h"

#include "LiteBtnCtrl.h"
#include "NPC_EDIT.h"
#include "Wiring.h"

namespace {

using SpawnFind = SpawnFixture;

// The ids follow from the fixture: NPC 1234 is a member of groups 10, 11, 12 and 13, and 1235, the
// other gnoll, only of 12. With zone ALL, group 13 gets a blank row because it has no spawn
// points; with an empty zone text it is left out.
TEST_F(SpawnFind, EachNpcAndZoneCaseListsItsGroups)
{
    const struct {
        const char* npc;
        const char* zone;
        QStringList ids;  // column 1, "" for a group without spawn points or without a group row
    } cases[] = {
        {"ALL", "oasis", {"10", "12", ""}},           // zone equals; ordered by smallest member id; 15 has no row
        {"ALL", "", {}},                              // no rule: nothing found
        {"", "ALL", {"10", "10", "11", "12", "12", ""}},  // every member with an NPC row, group 13 without points
        {"", "oasis", {"10", "11", "12", ""}},        // zone contains the text
        {"1234", "ALL", {"10", "11", "12", ""}},      // once per member
        {" 1234 ", "oasis2", {"11"}},                 // a number with blanks around it
        {"1234", "", {"10", "11", "12"}},             // empty zone matches every zone
        {"gnoll", "ALL", {"10", "11", "12", "12", ""}},  // group 12 once per matching member
        {"gnoll", "oasis2", {"11"}},
    };
    for (const auto& c : cases) {
        // Messages add up, and each case compares the whole list, so those of the case before must
        // go first.
        shown().clear();
        Spawn_Editor* e = find(c.npc, c.zone);
        EXPECT_EQ(column(e->spawngroup_grid, 1), c.ids) << c.npc << " / " << c.zone;
        // Blank rows count as well: NPC 1234 in zone ALL gives four rows and a count of 4.
        EXPECT_EQ(Module1::record_count, c.ids.size()) << c.npc << " / " << c.zone;
        EXPECT_EQ(shown(), c.ids.isEmpty() ? QStringList{"No SPAWNS Found!"} : QStringList{}) << c.npc;
        EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "FIND");
    }
}

TEST_F(SpawnFind, ZoneOnlyListsGroupsBySmallestMemberNpcId)
{
    // Group 5's only member is 1300; group 9 has 1235 and 21005. Plain group order would give 5, 9, 10, 12, 15;
    // by largest member 12, 10, 5, 15, 9.
    exec("INSERT INTO spawngroup (id, name) VALUES (5,'oasis_late'),(9,'oasis_mid')");
    exec("INSERT INTO spawnentry (spawngroupID, npcID, chance) VALUES (5,1300,100),(9,1235,50),(9,21005,50)");
    exec("INSERT INTO spawn2 (id, spawngroupID, zone) VALUES (50,5,'oasis'),(90,9,'oasis'),(91,9,'oasis')");
    Spawn_Editor* e = find("ALL", "oasis");
    // The smallest member ids are 1234 for groups 10 and 12, 1235 for 9, and 1300 for 5 and 15.
    // Where they tie, the lower group id is expected first.
    EXPECT_EQ(column(e->spawngroup_grid, 1), (QStringList{"10", "12", "9", "5", ""}));  // 15 has no group row
}

TEST_F(SpawnFind, RowsHoldTheGroupColumnsAsNumbers)
{
    Spawn_Editor* e = find("ALL", "oasis");
    // 0.1 has no exact binary form: a float widened to double on its way to the cell would read
    // 0.10000000149011612 here.
    const QStringList row1{"10", "oasis_camp", "1", "2.5", "0.1", "0", "0", "0", "45000"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(e->spawngroup_grid->CellText(1, c), row1[c - 1]) << c;
    EXPECT_TRUE(e->spawngroup_grid->CellIsNumber(1, 3));
    // A search only lists groups; none is selected until a row is pressed.
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:NONE");
}

TEST_F(SpawnFind, SelectingShowsMembersAndRoundedSpawnPoints)
{
    Spawn_Editor* e = show_group_10();
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 10);
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:10");
    EXPECT_EQ(column(e->spawnentry_grid, 1), (QStringList{"1234", "1300"}));
    EXPECT_EQ(column(e->spawnentry_grid, 2), (QStringList{"a_gnoll", "orc_pawn"}));
    EXPECT_EQ(column(e->spawnentry_grid, 3), (QStringList{"80", "20"}));
    QStringList first;
    for (int c = 1; c <= 12; ++c)
        first << e->spawn2_grid->CellText(1, c);
    // Coordinates are rounded down, not to the nearest and not toward zero: spawn point 100 has x
    // -2.5, y 10.75 and heading 0.5, shown as -3, 10 and 0.
    EXPECT_EQ(first, (QStringList{"oasis", "-3", "10", "3", "0", "640", "10", "2", "0", "0", "1", "1"}));
    // Group 10 has two members and two spawn points, so selecting it has replaced the count of 4
    // left by the search.
    EXPECT_EQ(Module1::record_count, 2);

    // A key in the grid selects the current row the same way.
    e->spawngroup_grid->setCurRow(2);
    // The signal carries no row, so the current row has to be set before it is emitted.
    emit e->spawngroup_grid->GridKeyEvent();
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 11);
    EXPECT_EQ(column(e->spawnentry_grid, 1), QStringList{"1234"});
}

TEST_F(SpawnFind, EmptyRowsAndMemberlessGroupsShowNothing)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_press(4, 1);  // group 13: no spawn points, so an empty row
    // The blank id reads as 0 and replaces the selection, while the grids and the label keep
    // showing group 10.
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 0);
    EXPECT_EQ(column(e->spawnentry_grid, 1), (QStringList{"1234", "1300"}));
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:10");

    Spawn_Editor::selected_spawngroup = 14;  // its only member has no NPC row
    e->decode_spawn_data();
    EXPECT_EQ(e->spawnentry_grid->RowCount(), 0);
    // Group 14 does have spawn point 140, yet without a listed member its spawn points are not
    // shown either.
    EXPECT_EQ(e->spawn2_grid->RowCount(), 0);
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:14");
}

TEST_F(SpawnFind, GoListsByNameAndKeepsTheDetails)
{
    Spawn_Editor* e = show_group_10();
    e->sgname->setText("");
    emit e->Command1->clicked();
    // An empty name leaves the four rows of the earlier search in place.
    EXPECT_EQ(e->spawngroup_grid->RowCount(), 4);

    e->sgname->setText("nothing_like_it");
    emit e->Command1->clicked();
    // The list holds this one message only, so the empty name before it was passed over without a
    // word.
    EXPECT_EQ(shown(), QStringList{"No MATCHING SPAWNGROUP NAME Found!"});
    EXPECT_EQ(e->spawngroup_grid->RowCount(), 4);

    e->sgname->setText("oasis_");  // "_" stays a wildcard
    emit e->Command1->clicked();
    // Group 11 is the proof of the wildcard: "_" matches the "2" in oasis2_camp, which does not
    // contain a literal "oasis_".
    EXPECT_EQ(column(e->spawngroup_grid, 1), (QStringList{"10", "11", "12"}));
    EXPECT_EQ(column(e->spawngroup_grid, 2), (QStringList{"oasis_camp", "oasis2_camp", "oasis_two"}));
    EXPECT_EQ(e->spawnentry_grid->RowCount(), 2);
    EXPECT_EQ(e->spawngroup_selected->text(), "Current Selected:10");
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 10);
}

TEST_F(SpawnFind, TypedNpcIdFetchesItsName)
{
    Spawn_Editor* e = show_group_10();
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"1235", "a_gnoll_pup"}, {"4242", "npc_id ERROR"}, {"12abc", "npc_id ERROR"}, {"", "npc_id ERROR"}};
    // A failed lookup is reported in the name cell itself. 4242 has no NPC row, and 12abc is
    // refused as a whole.
    for (const auto& c : cases) {
        e->spawnentry_grid->user_edit(1, 1, c.typed);
        EXPECT_EQ(e->spawnentry_grid->CellText(1, 2), c.name) << c.typed;
    }
    EXPECT_TRUE(shown().isEmpty());
    e->spawnentry_grid->user_edit(2, 2, "renamed");
    // Typing a name brings up the hint but does not undo the edit, as the next check shows.
    EXPECT_EQ(shown(), QStringList{"Modify NPC's Via Editing id's"});
    EXPECT_EQ(e->spawnentry_grid->CellText(2, 2), "renamed");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM spawnentry WHERE spawngroupID=10"), "2");
}

// ---- with the main window ----

class SpawnWithMain : public SpawnFixture {
protected:
    void SetUp() override
    {
        SpawnFixture::SetUp();
        // The hook is static: it is set before the window is fetched, and TearDown() clears it so
        // that tests without the main window do not inherit it.
        NPC_EDIT::wire_tools = wire_all;
        w = forms::get<NPC_EDIT>();
        w->NPCGRID->setRowCount(2);
        w->NPCGRID->setCellValue(1, 1, 1234);
        w->NPCGRID->setCellValue(1, 2, "a_gnoll");
        w->NPCGRID->setCellValue(2, 1, 1300);
        w->NPCGRID->setCellValue(2, 2, "orc_pawn");
        w->zone_text->setText("oasis2");
    }
    void TearDown() override
    {
        NPC_EDIT::wire_tools = nullptr;
        SpawnFixture::TearDown();
    }
    // Belongs to forms; the base TearDown() unloads it, so it is not deleted here.
    NPC_EDIT* w = nullptr;
};

TEST_F(SpawnWithMain, LoadCopiesTheCurrentNpcAndZone)
{
    // Without a current row the zone stays ALL too, although zone_text already holds oasis2.
    EXPECT_EQ(editor()->npcname->text(), "ALL");  // no current row
    EXPECT_EQ(editor()->zonename->text(), "ALL");
    // The values are copied when the editor loads, so it has to be unloaded before the new current
    // row can show up.
    forms::unload<Spawn_Editor>();
    w->NPCGRID->setCurRow(2);
    EXPECT_EQ(editor()->npcname->text(), "1300");
    EXPECT_EQ(editor()->zonename->text(), "oasis2");
}

TEST_F(SpawnWithMain, MousePressesPushIntoAClosedEditorKeysDoNot)
{
    w->NPCGRID->user_press(1, 2);
    ASSERT_TRUE(forms::loaded<Spawn_Editor>());
    Spawn_Editor* e = editor();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->npcname->text(), "1234");
    EXPECT_EQ(e->zonename->text(), "oasis2");

    w->NPCGRID->setCurCell(1, 2);
    w->NPCGRID->user_key(Qt::Key_Down);
    EXPECT_EQ(w->NPCGRID->CurRow(), 2);
    // Row 2 is NPC 1300, but moving there by key leaves the 1234 from the press in the editor.
    EXPECT_EQ(e->npcname->text(), "1234");

    w->spawngroupx->trigger();
    EXPECT_TRUE(e->isVisible());
    emit e->LiteBtnCtrl1->Click();
    // Opening the editor kept 1234 as well: NPC 1300 is in no group with a spawn point in oasis2,
    // so a search for it would find nothing.
    EXPECT_EQ(column(e->spawngroup_grid, 1), QStringList{"11"});
}

TEST_F(SpawnWithMain, ClosingTheEditorLeavesTheProgramAndTheSelection)
{
    w->spawngroupx->trigger();
    Spawn_Editor* e = editor();
    e->spawngroup_grid->setRowCount(1);
    e->spawngroup_grid->setCellValue(1, 1, 12);
    e->spawngroup_grid->user_press(1, 1);
    e->quit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<Spawn_Editor>());
    EXPECT_TRUE(forms::loaded<NPC_EDIT>());
    // The selection is static and outlives the window, while a newly loaded editor starts with the
    // label NONE and an empty list.
    EXPECT_EQ(Spawn_Editor::selected_spawngroup, 12);
    w->spawngroupx->trigger();
    EXPECT_EQ(editor()->spawngroup_selected->text(), "Current Selected:NONE");
    EXPECT_EQ(editor()->spawngroup_grid->RowCount(), 0);
    for (QAction* a : {w->spawngroupx, w->find_zonex})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

}  // namespace
