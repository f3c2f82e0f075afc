/*
 * Drives the main window's creation of lootdrops and loot tables and its row buttons, then
 * compares the grids, the current ids and the stored rows. Most tests begin with select_npc(1),
 * which shows NPC 501 with loot table 40 and its lootdrops 10 and 11. Creating a lootdrop or loot
 * table writes to the database at once, whereas the row buttons change the grids and leave storing
 * to the save button. The failure tests therefore check both sides: nothing left in the tables and
 * nothing moved in the panel.
 */
#include "Lenient.h"
#include "loot_db.h"
#include "loot_fixture.h"

using Module1::current_loottable_id;
using Module1::current_lootdrop_id;

class LootCreate : public LootFixture {};

TEST_F(LootCreate, NewLootdropTakesTheSmallestFreeIdAndTheDagger)
{
    // The first list leaves 7 as the lowest gap, the second leaves 3, so the new id is neither the
    // highest plus one nor a count of the rows.
    const struct {
        QList<int> taken;
        int expected;
    } cases[] = {{{1, 2, 3, 4, 5, 6, 10, 11}, 7}, {{1, 2, 4, 5, 6, 10, 11}, 3}};
    for (const auto& c : cases) {
        // Removes what the previous pass created, down to the two lootdrops of the fixture.
        // Because those two are also in the taken lists, the insert below has to ignore
        // duplicates.
        testdb::exec("DELETE FROM lootdrop WHERE id NOT IN (10, 11)");
        testdb::exec("DELETE FROM loottable_entries WHERE lootdrop_id NOT IN (10, 11)");
        for (int id : c.taken)
            testdb::exec("INSERT IGNORE INTO lootdrop (id, name) VALUES (?, 'x')", {id});
        select_npc(1);
        emit w->lootid_add->Click();
        const QString d = QString::number(c.expected);
        EXPECT_EQ(current_lootdrop_id, c.expected);
        EXPECT_EQ(testdb::scalar("SELECT name FROM lootdrop WHERE id=?", {c.expected}), "custom_entry_40");
        EXPECT_EQ(rows("SELECT multiplier, probability, droplimit, mindrop FROM loottable_entries WHERE lootdrop_id=" + d),
                  (QList<QStringList>{{"1", "100", "1", "0"}}));
        // The sort is by text, so "10" and "11" come before "7" or "3"; the expected list relies
        // on that order.
        QStringList drops = col1(w->lootid);
        drops.sort();
        EXPECT_EQ(drops, (QStringList{"10", "11", d}));
        ASSERT_EQ(w->lootstuff->RowCount(), 1);
        EXPECT_EQ(grid_row(w->lootstuff, 1), (QStringList{"1001", "rusty dagger", "YES", "100", "1", "0", "127", "1"}));
        EXPECT_FALSE(hourglass_shown());
    }
}

TEST_F(LootCreate, CreationsNeedASelectedNpc)
{
    // The first creation is tried before any NPC is selected and the second with the grid's
    // current row set to 0. The row counts of 1 and 2 below are those of the fixture.
    w->Create_New_Loot_id->trigger();
    w->NPCGRID->setCurRow(0);
    w->Create_New_Loottable_id->trigger();
    EXPECT_EQ(shown(), (QStringList{"Select an NPC first!", "Select an NPC first!"}));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable"), "1");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop"), "2");
}

TEST_F(LootCreate, NoDaggerMeansNoLootdropAndNoLinkRow)
{
    // Item 1001 is the one every new lootdrop starts with. Without it the creation has to stop
    // with a message, and the table keeps its two links.
    testdb::exec("DELETE FROM items WHERE id=1001");
    select_npc(1);
    w->NEW_LOOTDROP_ID_MAKE();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("rusty dagger"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries"), "2");
    EXPECT_FALSE(hourglass_shown());
}

// When the lootdrop row is refused, the link and item rows must not stay behind.
TEST_F(LootCreate, RefusedLootdropRowLeavesNoLinkBehind)
{
    const QStringList tables{"loottable_entries", "lootdrop_entries", "lootdrop"};
    // InnoDB can roll the rows back, but MyISAM has no transactions, so there the same clean
    // result cannot come from a rollback.
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        set_engine(tables, engine);
        // A NOT NULL column without a default makes strict mode refuse an insert that does not
        // name it, so the lootdrop row fails while the other two tables still accept theirs.
        testdb::exec("ALTER TABLE lootdrop ADD COLUMN must_set INT NOT NULL");
        shown().clear();
        select_npc(1);
        w->NEW_LOOTDROP_ID_MAKE();
        // The column and the engines are restored before the first assertion, since a failing
        // ASSERT leaves the test and would hand the altered tables to later ones.
        testdb::exec("ALTER TABLE lootdrop DROP COLUMN must_set");
        set_engine(tables, "InnoDB");
        ASSERT_EQ(shown().size(), 1) << engine;
        EXPECT_TRUE(shown()[0].startsWith("The new lootdrop could not be made")) << engine;
        EXPECT_EQ(rows("SELECT lootdrop_id FROM loottable_entries ORDER BY 1"), (QList<QStringList>{{"10"}, {"11"}}))
            << engine;
        // With 10 and 11 taken, the refused lootdrop would have had id 1.
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=1"), "0") << engine;
        EXPECT_EQ(current_lootdrop_id, 10) << engine;
        EXPECT_FALSE(hourglass_shown()) << engine;
    }
}

TEST_F(LootCreate, NewLoottableIsNamedByTagOrZoneAndRelinksTheNpc)
{
    // A tag is used as it is and wins over the zone. Without one the name is the zone, an
    // underscore and the new table's id: "oasis_1", or "_1" when the zone is empty too.
    const struct {
        const char* tag;
        const char* zone;
        const char* name;
    } cases[] = {{"", "oasis", "oasis_1"}, {"raid", "oasis", "raid"}, {"", "", "_1"}};
    for (const auto& c : cases) {
        // With only table 40 left, the new loot table gets id 1 in every pass, which the names and
        // queries below count on.
        testdb::exec("DELETE FROM loottable WHERE id <> 40");
        testdb::exec("DELETE FROM loottable_entries WHERE loottable_id <> 40");
        Module1::loottable_name_tag = c.tag;
        w->zone_text->setText(c.zone);
        select_npc(1);
        w->Create_New_Loottable_id->trigger();
        EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
        EXPECT_EQ(current_loottable_id, 1);
        EXPECT_EQ(rows("SELECT name, mincash, maxcash, avgcoin FROM loottable WHERE id=1"),
                  (QList<QStringList>{{c.name, "1", "1000", "0"}}));
        EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=501"), "1");
        // Column 15 of the NPC grid holds the loot table id, and it has to follow the stored link.
        EXPECT_EQ(w->NPCGRID->CellText(1, 15), "1");
        EXPECT_EQ(w->mincash->text(), "1");
        EXPECT_EQ(w->maxcash->text(), "1000");
        EXPECT_EQ(col1(w->lootid), QStringList{QString::number(current_lootdrop_id)});
        EXPECT_EQ(w->lootstuff->CellText(1, 2), "rusty dagger");
        // The old table stays as it was.
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries WHERE loottable_id=40"), "2");
        // Both the stored link and the grid cell go back to 40, so that the next pass starts from
        // the old table again.
        testdb::exec("UPDATE npc_types SET loottable_id=40 WHERE id=501");
        w->NPCGRID->setCellValue(1, 15, 40);
    }
}

// A name the loottable's name column cannot hold (a lenient server would cut it) is refused as Save Loot refuses
// it, before anything is written: no loot table, no lootdrop, no link.
TEST_F(LootCreate, NewLoottableNameTooLongCreatesNothing)
{
    use_lenient_session(dir);
    // The shared connection is reopened so that it takes up the lenient mode; the empty session
    // mode below confirms it. A strict server would reject the long name by itself and hide a
    // missing check.
    ASSERT_TRUE(loot::open_shared(true));
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const QString long_text(300, u'x');
    const struct {
        QString tag;
        QString zone;
        // The full name counts, not the typed part: 300 characters from the tag, or 302 once "_1"
        // follows the zone. Both exceed the limit of 255.
        QString name;
    } cases[] = {{long_text, "oasis", long_text}, {"", long_text, long_text + "_1"}};
    const auto checksums = [] {
        return testdb::rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    };
    // Taken once for both cases, as neither may write anything.
    const QList<QStringList> before = checksums();
    select_npc(1);
    for (const auto& c : cases) {
        Module1::loottable_name_tag = c.tag;
        w->zone_text->setText(c.zone);
        shown().clear();
        w->Create_New_Loottable_id->trigger();
        EXPECT_EQ(shown(), QStringList{"The loottable name \"" + c.name +
                                       "\" is too long: at most 255 characters; use a shorter name tag. Nothing was "
                                       "saved."});
        EXPECT_EQ(checksums(), before);
        // The panel must not move either: table 40, its grid cell and its mincash of 5 stay.
        EXPECT_EQ(current_loottable_id, 40);
        EXPECT_EQ(w->NPCGRID->CellText(1, 15), "40");
        EXPECT_EQ(w->mincash->text(), "5");
    }
}

TEST_F(LootCreate, SaveAfterANewLootdropWritesIntoIt)
{
    select_npc(1);
    w->NEW_LOOTDROP_ID_MAKE();
    // Kept before the save, so the query below looks at the lootdrop just made and not at whatever
    // is current afterwards.
    const int d = current_lootdrop_id;
    // Column 4 is the chance. The 55 must reach the new lootdrop, while lootdrop 10, shown before
    // it, keeps its three items.
    w->lootstuff->setCellValue(1, 4, 55);
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=?", {d}), "55");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=10"), "3");
}

TEST_F(LootCreate, RowButtons)
{
    select_npc(1);
    // + with row 2 current inserts at 2 a cloth item below id 2000.
    w->lootstuff->setCurRow(2);
    emit w->lootstuff_add->Click();
    ASSERT_EQ(w->lootstuff->RowCount(), 4);
    EXPECT_EQ(w->lootstuff->CellText(3, 1), "1003");
    EXPECT_TRUE(QStringList({"1002", "1003"}).contains(w->lootstuff->CellText(2, 1)));
    // Either cloth item may have been inserted, so the comparison skips id and name and covers
    // just the default values from column 3 on.
    EXPECT_EQ(grid_row(w->lootstuff, 2).mid(2), (QStringList{"NO", "100", "1", "0", "127", "1"}));
    // With no current row the new item is appended: four rows become five, and the last one is
    // filled.
    w->lootstuff->setCurRow(0);
    emit w->lootstuff_add->Click();
    EXPECT_EQ(w->lootstuff->RowCount(), 5);
    EXPECT_FALSE(w->lootstuff->CellIsEmpty(5, 1));

    // - removes the selected row, then the one above it, then nothing.
    w->lootstuff->user_press(1, 1);
    emit w->lootstuff_minus->Click();
    EXPECT_EQ(w->lootstuff->RowCount(), 4);
    // Removing row 1 leaves 0 as the selected row, which means none, so the second press finds
    // nothing to remove.
    EXPECT_EQ(Module1::loot_item_row, 0);
    emit w->lootstuff_minus->Click();
    EXPECT_EQ(w->lootstuff->RowCount(), 4);

    // - on lootid drops the current lootdrop's row; the first remaining one becomes current.
    emit w->lootid_minus->Click();
    EXPECT_EQ(col1(w->lootid), QStringList{"11"});
    EXPECT_EQ(current_lootdrop_id, 11);
    EXPECT_EQ(col1(w->lootstuff), QStringList{"1004"});
    emit w->lootid_minus->Click();
    // Once the last lootdrop is gone, its items leave the grid as well and the current id falls to
    // 0.
    EXPECT_EQ(w->lootid->RowCount(), 0);
    EXPECT_EQ(w->lootstuff->RowCount(), 0);
    EXPECT_EQ(current_lootdrop_id, 0);
    // Both lootdrops left the grid, yet their two links are still stored because nothing has been
    // saved.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries"), "2");
}

TEST_F(LootCreate, AddRowWithoutClothItemsSaysSo)
{
    // The button picks its new item among those with "cloth" in the name; with none left it adds
    // no row and shows one message.
    testdb::exec("DELETE FROM items WHERE Name LIKE '%cloth%'");
    select_npc(1);
    emit w->lootstuff_add->Click();
    EXPECT_EQ(w->lootstuff->RowCount(), 3);
    EXPECT_EQ(shown().size(), 1);
}

// A press on the id column moves the NPC grid's current row without selecting the NPC: the panel still shows
// NPC 501's loot, and a save after a new lootdrop links NPC 501, not the NPC of the current row.
TEST_F(LootCreate, NewLootdropKeepsTheShownNpcForTheSave)
{
    select_npc(1);
    w->NPCGRID->user_press(2, 1);
    // Guards the premise: the current row is now NPC 502, while the loot on show is still that of
    // 501.
    ASSERT_EQ(w->NPCGRID->CurRow(), 2);
    w->NEW_LOOTDROP_ID_MAKE();
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(rows("SELECT id, loottable_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"501", "40"}, {"502", "0"}}));
}

// A new loot table belongs to the NPC of the current row; the save that follows links that NPC.
TEST_F(LootCreate, NewLoottableAndTheSaveAfterItLinkTheCurrentRowsNpc)
{
    select_npc(1);
    w->NPCGRID->user_press(2, 1);
    w->Create_New_Loottable_id->trigger();
    ASSERT_EQ(current_loottable_id, 1);
    EXPECT_EQ(w->NPCGRID->CellText(2, 15), "1");
    EXPECT_FALSE(hourglass_shown());
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    // Row 2 is NPC 502, whose link goes from 0 to 1; NPC 501 keeps table 40 although its loot was
    // on show before.
    EXPECT_EQ(rows("SELECT id, loottable_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"501", "40"}, {"502", "1"}}));
}

// A loot table whose first lootdrop cannot be made is taken back: the panel, the NPC's link and the database are
// as before, and a save right after it writes what the panel showed before.
TEST_F(LootCreate, FailedNewLoottablePutsEverythingBackAndTheSaveAfterItKeepsTheOldTable)
{
    // The missing dagger makes the first lootdrop fail, and with it the whole creation of the loot
    // table.
    testdb::exec("DELETE FROM items WHERE id=1001");
    select_npc(1);
    // Puts three tables into one list, with a tag in the first column and the NPC rows padded to
    // six columns as UNION needs. Sorting by tag and ids makes two snapshots comparable row by
    // row.
    const auto database = [] {
        return rows("SELECT 'lt', id, name, mincash, maxcash, avgcoin FROM loottable UNION ALL "
                    "SELECT 'le', loottable_id, lootdrop_id, multiplier, probability, droplimit FROM loottable_entries "
                    "UNION ALL SELECT 'npc', id, loottable_id, '', '', '' FROM npc_types ORDER BY 1, 2, 3");
    };
    const auto before = database();
    const QStringList drops = col1(w->lootid), items = col1(w->lootstuff);
    w->Create_New_Loottable_id->trigger();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The new loottable could not be made")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("rusty dagger"));
    // Stored rows, current ids, grid cell, coins and both lists are compared one after another,
    // because a leftover in any of them would be written by the next save.
    EXPECT_EQ(database(), before);
    EXPECT_EQ(current_loottable_id, 40);
    EXPECT_EQ(current_lootdrop_id, 10);
    EXPECT_EQ(w->NPCGRID->CellText(1, 15), "40");
    EXPECT_EQ(w->mincash->text(), "5");
    EXPECT_EQ(w->maxcash->text(), "50");
    EXPECT_EQ(col1(w->lootid), drops);
    EXPECT_EQ(col1(w->lootstuff), items);
    EXPECT_FALSE(hourglass_shown());

    // The save shows whether hidden state was restored too: a leftover id of the failed table
    // would appear here as a changed link or an extra row.
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    auto after = database();
    for (QStringList& r : after)  // the save names the table after the NPC
        if (r[0] == "lt" && r[1] == "40")
            r[2] = "old";
    EXPECT_EQ(after, before);
}
