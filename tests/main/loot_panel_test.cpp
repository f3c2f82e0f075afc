/*
 * Checks how the loot panel follows the selected NPC: the cash fields, the lootdrop grid and the
 * items of the current lootdrop. A case that needs a loaded panel starts with select_npc, which
 * sets the loot table id in Module1, loads the lootdrops and then the items of the lootdrop this
 * leaves current. User actions are then played on the grids, and the outcome is read back from
 * cells, Module1 globals and shown messages.
 */
#include "loot_fixture.h"

#include "Connection.h"

#include <Qt>

using Module1::current_lootdrop_id;

class LootPanel : public LootFixture {};

TEST_F(LootPanel, SelectingAnNpcShowsCashLootdropsAndTheFirstLootdropsItems)
{
    select_npc(1);
    EXPECT_EQ(w->mincash->text(), "5");
    EXPECT_EQ(w->maxcash->text(), "50");
    ASSERT_EQ(w->lootid->RowCount(), 2);
    // The grid puts mindrop before droplimit: the stored multiplier 2, droplimit 3, mindrop 1
    // reads 2, 1, 3 here.
    EXPECT_EQ(grid_row(w->lootid, 1), (QStringList{"10", "2", "1", "3", "50"}));
    EXPECT_EQ(current_lootdrop_id, 10);
    EXPECT_EQ(w->loot_npc_id, 501);
    ASSERT_EQ(w->lootstuff->RowCount(), 3);
    EXPECT_EQ(grid_row(w->lootstuff, 1), (QStringList{"1002", "cloth cap", "YES", "30", "1", "0", "127", "1"}));
    EXPECT_EQ(grid_row(w->lootstuff, 2), (QStringList{"1003", "cloth shirt", "NO", "12.5", "2", "10", "20", "1"}));
    // An item whose row is gone is listed with an empty name; equip_item 2 shows an empty cell.
    EXPECT_EQ(grid_row(w->lootstuff, 3), (QStringList{"9999", "", "", "1", "1", "0", "127", "1"}));
}

TEST_F(LootPanel, LoottableWithoutEntriesOrWithoutItsRow)
{
    testdb::exec("DELETE FROM loottable_entries");
    select_npc(1);
    EXPECT_EQ(w->mincash->text(), "5");
    EXPECT_EQ(w->lootid->RowCount(), 0);
    EXPECT_EQ(w->lootstuff->RowCount(), 0);
    EXPECT_EQ(current_lootdrop_id, 0);

    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (40, 11)");
    // Cash comes from the loottable row and the lootdrops from loottable_entries, so without the
    // row the cash falls to 0 while lootdrop 11 is still listed.
    testdb::exec("DELETE FROM loottable");
    select_npc(1);
    EXPECT_EQ(w->mincash->text(), "0");
    EXPECT_EQ(col1(w->lootid), QStringList{"11"});
}

TEST_F(LootPanel, WithoutLoottableTheItemLoaderEmptiesAndSendsNothing)
{
    select_npc(1);
    Module1::current_loottable_id = 0;
    // Passed by reference: the loader itself sets it from 10 to 0.
    qint32 drop = 10;
    const long long before = data::statements_sent();
    w->load_lootdrop_items(drop);
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_EQ(drop, 0);
    EXPECT_EQ(w->lootstuff->RowCount(), 0);
}

TEST_F(LootPanel, PressOnALootdropRowShowsItsItems)
{
    select_npc(1);
    w->lootid->user_press(2, 3);
    EXPECT_EQ(current_lootdrop_id, 11);
    EXPECT_EQ(col1(w->lootstuff), QStringList{"1004"});
    w->lootid->user_press(0, 1);  // below the rows
    EXPECT_EQ(current_lootdrop_id, 11);
    EXPECT_EQ(col1(w->lootstuff), QStringList{"1004"});
}

TEST_F(LootPanel, CommittedEditLooksUpTheItemName)
{
    select_npc(1);
    w->lootstuff->setCellValue(1, 2, "typed over");
    // Editing the chance also rereads the name for the id in column 1, which undoes the typed
    // name.
    w->lootstuff->user_edit(1, 4, "40");
    EXPECT_EQ(w->lootstuff->CellText(1, 2), "cloth cap");
    EXPECT_TRUE(shown().isEmpty());
    w->lootstuff->user_edit(1, 1, "1004");
    EXPECT_EQ(w->lootstuff->CellText(1, 2), "short sword");
    // An unknown, non-numeric or empty id brings the message and leaves the name of the last good
    // id, 1004.
    for (const char* bad : {"7777", "abc", ""}) {
        shown().clear();
        w->lootstuff->user_edit(1, 1, bad);
        EXPECT_EQ(shown(), QStringList{"This id does not exist in the database"}) << bad;
        EXPECT_EQ(w->lootstuff->CellText(1, 2), "short sword") << bad;
    }
}

TEST_F(LootPanel, PressAndKeySelectTheItemRow)
{
    select_npc(1);
    w->lootstuff->user_press(2, 1);
    EXPECT_EQ(Module1::loot_item_row, 2);
    w->lootstuff->user_key(Qt::Key_Down);
    EXPECT_EQ(Module1::loot_item_row, 3);
    // Unlike the lootdrop grid, which ignores a press below its rows, this one drops its selection
    // to 0.
    w->lootstuff->user_press(0, 1);
    EXPECT_EQ(Module1::loot_item_row, 0);
    // Reloading keeps the selection.
    w->lootstuff->user_press(2, 1);
    select_npc(1);
    EXPECT_EQ(Module1::loot_item_row, 2);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(LootPanel, NameTagTakesTheConfirmedTextAndCancelClearsIt)
{
    ui::script::answer_input("raid");
    w->Loottable_name_tag->trigger();
    EXPECT_EQ(Module1::loottable_name_tag, "raid");
    EXPECT_EQ(shown().last(), "New loottable name tag - ");
    // An empty answer stands for cancel, and it clears the earlier tag instead of keeping it.
    ui::script::answer_input("");
    w->Loottable_name_tag->trigger();
    EXPECT_EQ(Module1::loottable_name_tag, "");
}

TEST_F(LootPanel, ZoneLootNeedsAZone)
{
    // The comparison is case-sensitive: "ALL" is refused, "all" passes as a zone name.
    const struct {
        const char* zone;
        bool refused;
    } cases[] = {{"ALL", true}, {"", true}, {"all", false}, {"oasis", false}};
    for (const auto& c : cases) {
        shown().clear();
        w->zone_text->setText(c.zone);
        w->loot_in_zone_Click();
        EXPECT_EQ(shown(), c.refused ? QStringList{"A ZONE is needed!"} : QStringList{}) << c.zone;
    }
}

TEST_F(LootPanel, MassLootWithoutLoottableDoesNothing)
{
    // No NPC is selected first; the equal counts show that the click stops before any query.
    const long long before = data::statements_sent();
    emit w->mass_add_lootz->Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(data::statements_sent(), before);
}
