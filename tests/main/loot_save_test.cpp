/*
 * Checks what "Save Loot" writes to the database and when it refuses. A test selects an NPC so
 * that the panel reads its loot, edits the grids and boxes or the stored rows behind them, clicks
 * the button through save(), and then compares the stored rows, the messages shown and the help
 * caption. Where a refusal must leave the tables alone, they are read once just before the click
 * and again after it, so the edits have to come before that first reading. Tests that change a
 * column, an engine or a trigger also put it back, because such a change outlives the rows.
 */
#include "loot_fixture.h"

#include "Connection.h"
#include "Lenient.h"
#include "SharedDb.h"

using Module1::current_lootdrop_id;

class LootSave : public LootFixture {
protected:
    // Emitting the signal runs the connected slots at once, on Qt's default connection within one
    // thread. The save is therefore over when this returns, and a test can read the tables on its
    // next line.
    void save() { emit w->LiteBtnCtrl3->Click(); }
    static QList<QStringList> items_of_10()
    {
        // Sorted by item id, so that a comparison does not depend on the order of the grid or of
        // the insert. disabled_chance is read although the grid has no column for it: a kept row
        // must hold its old value and a new row gets 0.
        return rows("SELECT item_id, item_charges, equip_item, chance, disabled_chance, npc_min_level, npc_max_level, "
                    "multiplier FROM lootdrop_entries WHERE lootdrop_id=10 ORDER BY item_id");
    }
    static QList<QStringList> loot_state()
    {
        // The items of lootdrop 10 come first, and ItemStatementRefusedKeepsTheRowsThatStay relies
        // on that: with three items stored, mid(0, 3) of this list is exactly the item rows.
        // Another table has to be added behind them.
        QList<QStringList> all = items_of_10();
        all << rows("SELECT * FROM loottable_entries ORDER BY lootdrop_id") << rows("SELECT * FROM loottable")
            << rows("SELECT id, loottable_id FROM npc_types ORDER BY id");
        return all;
    }
};

// One save carries an edit, a removal and an addition, so that each way of changing the item list
// is checked against the others. Item 1002 must keep its disabled_chance of 5, which the grid does
// not show, while the new item 1004 starts with 0.
TEST_F(LootSave, WritesTheGridsKeepingColumnsTheyDoNotShow)
{
    select_npc(1);
    w->lootstuff->setCellValue(1, 4, 45);          // chance of 1002
    w->lootstuff->setCellValue(2, 3, "yes");       // not exactly YES: stored as 0
    w->lootstuff->RemoveRow(3);                    // 9999 goes away
    // Two rows are left after the removal, so this opens an empty third row for item 1004.
    w->lootstuff->setRowCount(3);
    const QVariant added[] = {1004, "short sword", "YES", 7, 3, 1, 50, 2};
    // Grid columns count from 1 and the array from 0. The grid's order is id, name, equip, chance,
    // charges, lowest level, highest level, multiplier, which is not the order of items_of_10():
    // the 3 charges typed in column 5 come back as the second value, and YES comes back as 1.
    for (int c = 1; c <= 8; ++c)
        w->lootstuff->setCellValue(3, c, added[c - 1]);
    w->lootid->setCellValue(2, 5, "75");
    w->mincash->setText(" 12 ");  // the server's blanks around a number
    w->maxcash->setText("");      // an empty box stores 0
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(items_of_10(), (QList<QStringList>{{"1002", "1", "1", "45", "5", "0", "127", "1"},
                                                 {"1003", "2", "0", "12.5", "0", "10", "20", "1"},
                                                 {"1004", "3", "1", "7", "0", "1", "50", "2"}}));
    // All columns are read, so a save that reset one of them while storing the new probability of
    // 75 for lootdrop 11 would show up here.
    EXPECT_EQ(rows("SELECT * FROM loottable_entries ORDER BY lootdrop_id"),
              (QList<QStringList>{{"40", "10", "2", "3", "1", "50"}, {"40", "11", "1", "1", "0", "75"}}));
    // The blanks around 12 are dropped, the emptied box gives 0 instead of the stored 50, and
    // avgcoin, which was not edited, stays 7.
    EXPECT_EQ(rows("SELECT name, mincash, maxcash, avgcoin FROM loottable WHERE id=40"),
              (QList<QStringList>{{"a_skeleton", "12", "0", "7"}}));
    EXPECT_EQ(current_lootdrop_id, 10);
}

// The tag is joined to the NPC name with an underscore, and only when there is a tag: "raid" and
// "a_skeleton" give "raid_a_skeleton", an empty tag gives the bare name, and an empty name still
// leaves "raid_".
TEST_F(LootSave, NamesTheLoottableWithTheTag)
{
    const struct {
        const char* tag;
        const char* npc;
        const char* name;
    } cases[] = {{"", "a_skeleton", "a_skeleton"}, {"raid", "a_skeleton", "raid_a_skeleton"}, {"raid", "", "raid_"}};
    for (const auto& c : cases) {
        // Selecting comes before the texts are set, so that the name box holds this case's text
        // when the save reads it.
        select_npc(1);
        Module1::loottable_name_tag = c.tag;
        w->curr_NPC->setText(c.npc);
        save();
        EXPECT_EQ(testdb::scalar("SELECT name FROM loottable WHERE id=40"), c.name);
    }
}

TEST_F(LootSave, AddsAMissingLoottableRowAndLinksOnlyTheShownNpc)
{
    // Deleted before the selection, so the panel reads an NPC that is linked to loot table 40
    // while no such row exists. The save has to insert the row under that same id, with the NPC's
    // name and no coin.
    testdb::exec("DELETE FROM loottable");
    select_npc(1);
    // The grid's current row now points at NPC 502 while the panel still shows 501. The link must
    // follow the panel, so 502 keeps loot table 0.
    w->NPCGRID->setCurRow(2);  // moved without selecting
    save();
    EXPECT_EQ(rows("SELECT id, name, mincash, maxcash FROM loottable"), (QList<QStringList>{{"40", "a_skeleton", "0", "0"}}));
    EXPECT_EQ(rows("SELECT id, loottable_id FROM npc_types ORDER BY id"), (QList<QStringList>{{"501", "40"}, {"502", "0"}}));
}

TEST_F(LootSave, SendsTheSameFewStatementsWhateverTheRowCount)
{
    select_npc(1);
    w->lootstuff->setRowCount(200);
    // Rows 1 to 3 keep the stored items, and rows 4 to 200 get the ids 5004 to 5200. The ids must
    // differ from each other, because a repeated item id makes the save refuse.
    for (int r = 4; r <= 200; ++r)
        for (int c = 1; c <= 8; ++c)
            w->lootstuff->setCellValue(r, c, c == 1 ? QVariant(5000 + r) : c == 3 ? QVariant("NO") : QVariant(1));
    // Read after the selection and the filling of the grid, so that the difference counts only
    // what the save sends. One statement per row would give about 200 and break the limit of 9.
    const long long before = data::statements_sent();
    save();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_LE(data::statements_sent() - before, 9);  // with the column types, read once a window
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=10"), "200");
}

TEST_F(LootSave, EmptyItemGridWritesNothing)
{
    select_npc(1);
    w->lootstuff->Clear();
    // The coin edit shows that an empty item grid stops the whole save and not just the item part:
    // the 999 is not stored either, and no message appears.
    w->mincash->setText("999");
    const auto before = loot_state();
    save();
    EXPECT_EQ(loot_state(), before);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(LootSave, WithoutACurrentLootdropNothingGoesUnderIdZero)
{
    select_npc(1);
    // Only the current id is cleared and the grid still holds its items, so the save has rows to
    // write but no lootdrop to put them under. It must ask for one instead of storing them under
    // id 0.
    current_lootdrop_id = 0;
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Choose a lootdrop"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=0"), "0");
}

// A name search empties the lists but keeps the current lootdrop: a row added then must not replace its items.
TEST_F(LootSave, AfterASearchTheHiddenLootdropIsNotReplaced)
{
    select_npc(1);
    w->npc_txt->setText("a_bat");
    w->zone_text->setText("ALL");
    w->search_Click();
    // These two checks pin down the situation the test is about: the id still says 10 while none
    // of its items are on screen. A save that trusted the id would replace three stored items with
    // the single row added below.
    ASSERT_EQ(current_lootdrop_id, 10);
    ASSERT_EQ(w->lootstuff->RowCount(), 0);
    shown().clear();
    w->lootstuff->setRowCount(1);
    for (int c = 1; c <= 8; ++c)
        w->lootstuff->setCellValue(1, c, QVariantList{1001, "rusty dagger", "NO", 10, 1, 0, 127, 1}[c - 1]);
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Nothing was saved"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=10"), "3");
}

// A bad value stops the save before anything is deleted, on MyISAM tables as on InnoDB ones.
TEST_F(LootSave, BadCellsStopTheSaveNamingRowAndColumn)
{
    const QStringList tables{"lootdrop_entries", "loottable_entries", "loottable"};
    const struct {
        bool items;
        int row, col;
        const char* text;
        const char* expect;
    } cases[] = {
        {true, 2, 4, "", "Row 2 of the item list: \"%Chance\" must hold a number"},
        {true, 1, 5, "12abc", "Row 1 of the item list: \"Charges\" must hold a number"},
        {true, 3, 8, "300", "Row 3 of the item list: \"Multiplier\" must be a number from 0 to 255"},
        {true, 2, 6, "-1", "Row 2 of the item list: \"MinLVL\" must be a number from 0 to 65535"},
        {true, 1, 5, "2.5", "Row 1 of the item list: \"Charges\" must hold a whole number, not \"2.5\". Nothing"},
        {true, 2, 7, "1,500", "Row 2 of the item list: \"MaxLVL\" must hold a number, not \"1,500\". Nothing"},
        {true, 1, 5, "\u00A01", "Row 1 of the item list: \"Charges\" must hold a number, not \"\u00A01\" (with a "
                                "no-break space (U+00A0) in it). Nothing"},
        {false, 2, 3, "0.5", "Row 2 of the lootdrop list: \"MinDrop\" must hold a whole number, not \"0.5\". Nothing"},
        {true, 2, 1, "1002", "Rows 1 and 2 of the item list hold the same item id 1002"},
        {false, 2, 1, "x", "Row 2 of the lootdrop list: \"Lootdrop_id\" must hold a number"},
        {false, 1, 3, "256", "Row 1 of the lootdrop list: \"MinDrop\" must be a number from 0 to 255"},
        {false, 2, 1, "10", "Rows 1 and 2 of the lootdrop list hold the same lootdrop id 10"},
    };
    // MyISAM cannot roll back, so unchanged rows there show that the values are checked before the
    // first write. On InnoDB alone, a rollback could give the same result.
    for (const char* engine : {"MyISAM", "InnoDB"}) {
        set_engine(tables, engine);
        for (const auto& c : cases) {
            shown().clear();
            // Selecting again fills the grids from the database and so drops the bad cell of the
            // previous case. Otherwise two cells would be wrong at once and the message could name
            // the earlier one.
            select_npc(1);
            // A caption that does not claim success has to survive a refused save. The success
            // caption must not, which RefusedSaveClearsTheSuccessCaption checks.
            w->help->setText("TIP");
            (c.items ? w->lootstuff : w->lootid)->setCellValue(c.row, c.col, QString(c.text));
            const auto before = loot_state();
            save();
            ASSERT_EQ(shown().size(), 1) << engine << c.expect;
            EXPECT_TRUE(shown()[0].startsWith(c.expect)) << shown()[0].toStdString();
            EXPECT_EQ(loot_state(), before) << c.expect;
            EXPECT_EQ(w->help->text(), "TIP");
        }
    }
    set_engine(tables, "InnoDB");
}

// The cash boxes are read wholly, as the server reads a number, on a strict and a lenient session: a text that
// is no whole number refuses the save (naming an invisible character) and nothing is written.
TEST_F(LootSave, CashBoxesTakeOnlyAWholeNumber)
{
    // A null in the stored column marks a text that must be refused, and the loop picks its checks
    // by it. A text that is accepted names the number expected in the table, such as "1e3" giving
    // 1000.
    const char* refused = nullptr;
    const struct {
        QString text;
        const char* stored;
        QString named = {};
    } cases[] = {
        {"1,500", refused}, {"12abc", refused}, {"2 000", refused}, {"1'500", refused},
        {"\u00A0" "500", refused, " (with a no-break space (U+00A0) in it)"},
        {"500\u200B", refused, " (with a zero-width space (U+200B) in it)"},
        {"2.5", refused},   {"abc", refused},   {"1e3", "1000"},   {" 500 ", "500"},
        {"+100", "100"},    {"", "0"},
    };
    // The strict pass has to come first, because nothing in the loop turns a lenient session back
    // into a strict one.
    for (const bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        // The SQL mode belongs to a connection, so a new one is opened before the mode is checked.
        // An empty mode means lenient; without the check below, both passes could run in the same
        // mode unnoticed.
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lenient ? "lenient " : "strict ") + c.text.toStdString());
            testdb::reset();
            SetUpRows();
            select_npc(1);
            w->mincash->setText(c.text);
            shown().clear();
            const auto before = loot_state();
            save();
            if (c.stored) {
                EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
                EXPECT_EQ(rows("SELECT mincash, maxcash FROM loottable WHERE id=40"),
                          (QList<QStringList>{{c.stored, "50"}}));
            } else {
                EXPECT_EQ(shown(), QStringList{QString("\"Min Cash\" must be a whole number from 0 to 4294967295, not \"%1\"%2. "
                                                       "Nothing was saved.")
                                                   .arg(c.text, c.named)});
                EXPECT_EQ(loot_state(), before);
                // The refused text stays in the box just as it was typed, with any invisible
                // character still in it.
                EXPECT_EQ(w->mincash->text(), c.text);
            }
        }
    }
}

// A decimal column keeps its places: a typed value with more is refused rather than rounded.
TEST_F(LootSave, ADecimalColumnRefusesMoreDecimalsThanItKeeps)
{
    testdb::exec("ALTER TABLE lootdrop_entries MODIFY chance decimal(5,2) NOT NULL DEFAULT 1");
    undo_after("ALTER TABLE lootdrop_entries MODIFY chance float NOT NULL DEFAULT 1");
    select_npc(1);
    // Three decimals in a column that keeps two: the server would round this to 12.35, so the save
    // has to refuse it before sending it.
    w->lootstuff->setCellValue(1, 4, QString("12.345"));
    const auto before = loot_state();
    save();
    EXPECT_EQ(shown(), QStringList{"Row 1 of the item list: \"%Chance\" cannot hold \"12.345\": it keeps 2 decimal "
                                   "places. Nothing was saved."});
    EXPECT_EQ(loot_state(), before);
    shown().clear();
    // Two decimals fit. A decimal column gives its digits back in full, so the expected text is
    // "12.30" and not "12.3".
    w->lootstuff->setCellValue(1, 4, QString("12.30"));
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1002"), "12.30");
}

TEST_F(LootSave, NegativeCashIsRefused)
{
    select_npc(1);
    // -5 is a whole number, so it passes the check of the form and only the lower limit can refuse
    // it.
    w->maxcash->setText("-5");
    const auto before = loot_state();
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("\"Max Cash\" must be a whole number from 0"));
    EXPECT_EQ(loot_state(), before);
}

// The last statement (the NPC link) is refused by the server: a failure, never the success caption.
TEST_F(LootSave, StatementRefusedHalfWay)
{
    // The trigger fires for each row the update matches, even when the value stays the same. NPC
    // 501 is already linked to loot table 40, and the save still runs into the error, after the
    // other tables have been written.
    testdb::exec("CREATE TRIGGER refuse_link BEFORE UPDATE ON npc_types FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'link refused'");
    const QStringList tables{"lootdrop_entries", "loottable_entries", "loottable"};
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        set_engine(tables, engine);
        shown().clear();
        select_npc(1);
        // The removed item and the new name give the earlier statements something to change.
        // Without them the tables would look the same whether or not the save was rolled back.
        w->lootstuff->RemoveRow(1);
        w->curr_NPC->setText("renamed");
        const auto before = loot_state();
        save();
        ASSERT_EQ(shown().size(), 1) << engine;
        EXPECT_TRUE(shown()[0].contains("link refused")) << engine;
        EXPECT_NE(w->help->text(), "Loots Updated Successfully!") << engine;
        // Only InnoDB can undo the statements that ran before the refused one. On MyISAM they
        // stay, so there just the message and the missing success caption are checked, and that
        // engine comes second so that InnoDB starts from untouched rows.
        if (QString(engine) == "InnoDB") {
            EXPECT_EQ(loot_state(), before);
        }
    }
    set_engine(tables, "InnoDB");
    testdb::exec("DROP TRIGGER refuse_link");
}

// A value read as NULL is written back as NULL; an item whose item row is gone stays in its lootdrop.
TEST_F(LootSave, NullReadIsWrittenBackAsNull)
{
    testdb::exec("ALTER TABLE lootdrop_entries MODIFY npc_max_level smallint(5) unsigned NULL DEFAULT NULL");
    undo_after("ALTER TABLE lootdrop_entries MODIFY npc_max_level smallint(5) unsigned NOT NULL DEFAULT 0");
    testdb::exec("ALTER TABLE loottable_entries MODIFY probability float NULL DEFAULT NULL");
    undo_after("ALTER TABLE loottable_entries MODIFY probability float NOT NULL DEFAULT 100");
    // Rows holding NULL would stand in the way of making the columns NOT NULL again, so emptying
    // both tables is part of the undo.
    undo_after("DELETE FROM lootdrop_entries");
    undo_after("DELETE FROM loottable_entries");
    testdb::exec("UPDATE lootdrop_entries SET npc_max_level=NULL WHERE item_id=1003");
    testdb::exec("UPDATE loottable_entries SET probability=NULL WHERE lootdrop_id=11");
    select_npc(1);
    // The edit is on item 1002, in the same lootdrop as the NULL of 1003, so the save has a real
    // change to store while the NULL next to it must not turn into 0 or an empty text.
    w->lootstuff->setCellValue(1, 4, 31);
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(rows("SELECT item_id, chance, npc_max_level FROM lootdrop_entries WHERE lootdrop_id=10 ORDER BY item_id"),
              (QList<QStringList>{{"1002", "31", "127"}, {"1003", "12.5", "<NULL>"}, {"9999", "1", "127"}}));
    EXPECT_EQ(rows("SELECT lootdrop_id, probability FROM loottable_entries ORDER BY lootdrop_id"),
              (QList<QStringList>{{"10", "50"}, {"11", "<NULL>"}}));
}

// The item statement is refused on its first row (a new item put at the top): the rows the grid keeps are
// never lost, on MyISAM as on InnoDB, and InnoDB keeps everything as it was.
TEST_F(LootSave, ItemStatementRefusedKeepsTheRowsThatStay)
{
    testdb::exec("CREATE TRIGGER refuse_item BEFORE INSERT ON lootdrop_entries FOR EACH ROW "
                 "IF NEW.item_id = 1004 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item refused'; END IF");
    undo_after("DROP TRIGGER refuse_item");
    const QStringList tables{"lootdrop_entries", "loottable_entries", "loottable"};
    for (const QString& t : tables)
        undo_after("ALTER TABLE " + t + " ENGINE=InnoDB");
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        set_engine(tables, engine);
        shown().clear();
        select_npc(1);
        // The new row goes above the stored ones, so the trigger refuses the first row of the
        // insert, before any kept item has been written.
        w->lootstuff->AddRow(1);
        const QVariant added[] = {1004, "short sword", "NO", 7, 1, 0, 127, 1};
        for (int c = 1; c <= 8; ++c)
            w->lootstuff->setCellValue(1, c, added[c - 1]);
        const auto before = loot_state();
        save();
        ASSERT_EQ(shown().size(), 1) << engine;
        EXPECT_TRUE(shown()[0].contains("item refused")) << engine;
        EXPECT_NE(w->help->text(), "Loots Updated Successfully!") << engine;
        // Compared on both engines. A save that deleted the old items before inserting the new
        // list would lose them here on MyISAM, where the delete cannot be taken back.
        EXPECT_EQ(items_of_10(), before.mid(0, 3)) << engine;
        if (QString(engine) == "InnoDB") {
            EXPECT_EQ(loot_state(), before);
        }
    }
}

// A save with nothing edited changes nothing: floats computed by a script (one chance spread over three items),
// NULLs and columns the panel does not show stay byte for byte, also after an edit that commits the shown text.
TEST_F(LootSave, NoEditSaveLeavesEveryRowByteIdentical)
{
    testdb::exec("UPDATE loottable SET name='a_skeleton', done=1, content_flags='halloween' WHERE id=40");
    testdb::exec("UPDATE lootdrop SET content_flags_disabled='x' WHERE id=10");
    testdb::exec("UPDATE lootdrop_entries SET equip_item=0 WHERE item_id=9999");  // 2 is shown as neither YES nor NO
    // Thirds and sevenths have no exact decimal text, so the grid can show only a shortened form
    // of what is stored. trivial_min_level is a column outside the grid and must come through as
    // well.
    testdb::exec("UPDATE lootdrop_entries SET chance=100/3, disabled_chance=1/7, trivial_min_level=4 "
                 "WHERE lootdrop_id=10 AND item_id=1002");
    testdb::exec("UPDATE lootdrop_entries SET chance=200/3 WHERE lootdrop_id=10 AND item_id=1003");
    testdb::exec("UPDATE loottable_entries SET probability=10/3 WHERE lootdrop_id=10");
    testdb::exec("UPDATE loottable_entries SET probability=0.1 WHERE lootdrop_id=11");
    testdb::exec("UPDATE npc_types SET healscale=100/3, trap_template=NULL WHERE id=501");
    const auto checksums = [] {
        // The checksum covers every column of these tables, so a change in one that no grid shows
        // is noticed too.
        return rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    };
    const auto before = checksums();
    select_npc(1);
    EXPECT_EQ(w->lootstuff->CellText(1, 4), "33.333332");
    // Committing the shown text unchanged must not count as an edit, although the cell has been
    // through the editor.
    w->lootstuff->user_edit(1, 4, w->lootstuff->CellText(1, 4));
    w->lootid->user_edit(1, 5, w->lootid->CellText(1, 5));
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(checksums(), before);
}

// A refused save after a successful one leaves no success caption on screen.
TEST_F(LootSave, RefusedSaveClearsTheSuccessCaption)
{
    select_npc(1);
    save();
    ASSERT_EQ(w->help->text(), "Loots Updated Successfully!");
    // The text is no number, so this save is refused while the caption of the first one is still
    // on screen. Left there, it would claim that the second save worked too.
    w->lootstuff->setCellValue(1, 5, "many");
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].endsWith("Nothing was saved."));
    EXPECT_NE(w->help->text(), "Loots Updated Successfully!");
}

// The database changed behind the panel (another operator, another connection): "Save Loot" writes nothing and
// says what changed, on a strict and on a lenient session, with and without an edit of the user's in the panel.
TEST_F(LootSave, ChangedBehindThePanelIsRefusedNamingWhatChanged)
{
    const struct {
        const char* change;
        const char* said;
    } cases[] = {
        {"UPDATE lootdrop_entries SET chance=77 WHERE lootdrop_id=10 AND item_id=1002", "the items of lootdrop 10"},
        {"INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (10, 1001)", "the items of lootdrop 10"},
        {"UPDATE loottable_entries SET probability=12 WHERE lootdrop_id=10", "the lootdrops of loot table 40"},
        {"DELETE FROM loottable_entries WHERE lootdrop_id=11", "the lootdrops of loot table 40"},
        {"UPDATE loottable SET maxcash=999 WHERE id=40", "the name or coin of loot table 40"},
        {"UPDATE loottable SET name='renamed' WHERE id=40", "the name or coin of loot table 40"},
        {"UPDATE npc_types SET loottable_id=0 WHERE id=501",
         "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 0)"},
    };
    const auto checksums = [] {
        return rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    };
    for (bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        for (bool edited : {false, true}) {
            for (const auto& c : cases) {
                // The previous case left its change in the tables, so each case starts again from
                // fresh rows and a fresh selection.
                testdb::reset();
                SetUpRows();
                select_npc(1);
                // With an edit, the first case has two values for one cell: 45 typed by the user
                // and 77 stored by the other side. The user's edit must neither win nor hide that
                // the stored value moved.
                if (edited)
                    w->lootstuff->setCellValue(1, 4, 45);
                testdb::exec(c.change);
                // Taken after the outside change, so equal checksums mean both that the newer row
                // was kept and that nothing from the panel was written.
                const auto before = checksums();
                shown().clear();
                save();
                ASSERT_EQ(shown().size(), 1) << c.change;
                EXPECT_EQ(shown()[0], QStringLiteral("The stored loot is not what the panel read: %1. Nothing was saved, "
                                                     "so that the newer rows are kept; select the NPC again to see the "
                                                     "stored loot.")
                                          .arg(c.said))
                    << c.change;
                EXPECT_EQ(checksums(), before) << c.change;
                EXPECT_NE(w->help->text(), "Loots Updated Successfully!") << c.change;
                EXPECT_EQ(testdb::session_mode(Module1::db_conn) == "", lenient) << c.change;
            }
        }
    }
}

// Each save renews what the panel remembers: saving twice writes the same rows again, and an edit saved after
// a save is stored.
TEST_F(LootSave, SavingAgainAfterASaveWorks)
{
    select_npc(1);
    w->lootstuff->setCellValue(1, 4, 45);
    w->mincash->setText("6");
    save();
    ASSERT_EQ(w->help->text(), "Loots Updated Successfully!");
    const auto first = loot_state();
    w->help->clear();
    // The NPC is not selected again in between. If the panel still remembered the rows from before
    // the first save, it would take its own 45 for somebody else's change and refuse.
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(loot_state(), first);
    w->lootstuff->setCellValue(2, 4, 11);
    w->lootid->setCellValue(1, 5, "60");
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1003"), "11");
    EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id=10"), "60");
    // The 6 was typed before the first save and not touched since, so it must still be there after
    // the third.
    EXPECT_EQ(testdb::scalar("SELECT mincash FROM loottable WHERE id=40"), "6");
}
