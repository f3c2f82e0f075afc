/*
 * Checks how the merchant editor writes sell lists: Save, "Add to Selected Merchants" and the
 * renumbering of slots. The fixture puts two merchants and their lists in the database, opens the
 * editor and loads them; a test then fills the items grid or the buffer, selects merchants, fires
 * the action and reads merchantlist back. Lists are compared as "slot:item" texts, and whole-table
 * checksums are used where nothing may change. Some tests alter the table itself with triggers,
 * another engine, narrower columns or a dropped key, and these changes must be undone before the
 * next test runs.
 */
#include "merchant_fixture.h"

#include "Lenient.h"
#include "SharedDb.h"
#include "MessageBox.h"
#include "Random.h"
#include "numbers.h"

namespace {

// Anna (list 1) and Bob (list 2) loaded into the editor.
class MerchantSave : public MerchantFixture {
protected:
    void SetUp() override
    {
        MerchantFixture::SetUp();
        // Item 9 is in both lists and item 6 only in Anna's, so a write that reaches the wrong
        // list shows up. The rows have to be there before load_all() searches for them.
        npc(10, "Anna", 41, 1);
        npc(11, "Bob", 41, 2);
        list(1, {{1, 6}, {2, 9}});
        list(2, {{1, 9}});
        // Every item these tests write has its items row, so the sell list grid can show it.
        testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('item ', seq) FROM seq_1_to_20");
        // MariaDB offers seq_A_to_B as a ready table of the numbers A to B. This range covers the
        // long list (2000 to 2255) and the statement count (up to 2599). Items 900 and 901 fall in
        // neither range, which the test of rows the grid does not show depends on.
        testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('item ', seq) FROM seq_2000_to_2700");
        open();
        load_all();
    }
    void TearDown() override
    {
        // Triggers, the engine and the indexes belong to the table and outlast a test, even one
        // that stops at a failed ASSERT. They are therefore put back here and not at the end of
        // the tests that change them.
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_insert");
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_update");
        testdb::exec("ALTER TABLE merchantlist ENGINE=InnoDB");
        if (testdb::scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema=DATABASE() AND "
                           "table_name='merchantlist' AND index_name='merchantlist_item'") == "0") {
            // The key is missing after the test that drops it to store an item twice. Adding a
            // unique key fails while such repeats exist, so the rows go first.
            testdb::exec("DELETE FROM merchantlist");
            testdb::exec("ALTER TABLE merchantlist ADD UNIQUE KEY merchantlist_item (merchantid, item)");
        }
        MerchantFixture::TearDown();
    }
    void load_all()
    {
        e->zonename->setText("ALL");
        e->search_Click();
    }
    // indexOf counts from 0 and the grid from 1, hence the added 1. A name that is not in the grid
    // gives -1 + 1 = 0, which is no data row.
    int row_of(const QString& name) const { return column(e->merchant_grid, 1).indexOf(name) + 1; }
    // Replaces the selection rather than adding to it: after a call just the named merchants are
    // selected.
    void select_merchants(std::initializer_list<const char*> names)
    {
        e->merchant_grid->ClearSelection();
        for (const char* n : names)
            e->merchant_grid->setCellSelected(row_of(n), 1, true);
    }
    // items_grid rows of (name, item id), with slot and list columns left as a user may find them.
    void shown_items(const QList<QStringList>& items)
    {
        QList<QStringList> cells;
        // 99 and 77 are deliberately wrong. A save must take the slot from the row's position and
        // the list from the selected merchant, so either number turning up in merchantlist means
        // the grid's own cells were used.
        for (const QStringList& i : items)
            cells << QStringList{i[0], i[1], "99", "77"};
        fill(e->items_grid, cells);
    }
    void buffer_items(const QStringList& ids)
    {
        QList<QStringList> cells;
        for (const QString& id : ids)
            cells << QStringList{"item " + id, id};
        fill(e->buffer, cells);
    }
    // CHECKSUM TABLE returns one row of table name and checksum, hence [0][1]. It is worked out
    // from the contents of the rows, so it also notices changes in columns that no test names.
    static QString checksum() { return testdb::rows("CHECKSUM TABLE merchantlist")[0][1]; }
    // Reads the slot and item together with columns the editor does not show. A database NULL
    // comes back as the text "<NULL>", which keeps it apart from an empty text.
    static QList<QStringList> extras(int id)
    {
        return rows("SELECT slot, item, faction_required, level_required, probability, content_flags FROM merchantlist "
                    "WHERE merchantid=? ORDER BY slot",
                    {id});
    }
};

// ---- Save ----

TEST_F(MerchantSave, SelectedMerchantsGetTheShownListInGridOrder)
{
    // The items are in neither id nor name order, so slots 1, 2 and 3 can only come from the rows'
    // positions. Both lists lose item 9, which is not in the grid.
    shown_items({{"Cloak", "7"}, {"Bread", "5"}, {"Water", "6"}});
    select_merchants({"Anna", "Bob"});
    e->save->trigger();
    EXPECT_EQ(list_of(1), (QStringList{"1:7", "2:5", "3:6"}));
    EXPECT_EQ(list_of(2), (QStringList{"1:7", "2:5", "3:6"}));
    EXPECT_EQ(e->status->text(), ">Ready");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(MerchantSave, EmptyGridEmptiesTheListsAndNoSelectionChangesNothing)
{
    shown_items({{"Cloak", "7"}});
    e->merchant_grid->ClearSelection();
    // Without a selected merchant Save sends no statement at all, though the grid holds an item.
    const long long before = data::statements_sent();
    e->save->trigger();
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
    EXPECT_EQ(e->status->text(), ">Ready");

    // An empty grid is a valid list of no items, not a reason to stop: Anna's rows are deleted,
    // and Bob, who is not selected, keeps his.
    e->items_grid->setRowCount(0);
    select_merchants({"Anna"});
    e->save->trigger();
    EXPECT_EQ(list_of(1), QStringList{});
    EXPECT_EQ(list_of(2), QStringList{"1:9"});
}

// Items that stay keep the columns the editor does not show; only their slot changes.
TEST_F(MerchantSave, RowsThatStayKeepTheirOtherColumns)
{
    testdb::exec("DELETE FROM merchantlist WHERE merchantid=1");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item, faction_required, probability) VALUES (1, 1, 5, -50, 30)");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 2, 6)");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item, level_required, content_flags) VALUES (1, 3, 7, 5, 'x')");
    select_merchants({"Anna"});
    // Item 7 moves from slot 3 to 1 and item 5 from 1 to 2, both with their own values. Item 6 is
    // gone, and item 8 is new and gets the column defaults: -100, 0, 100 and NULL.
    shown_items({{"Cloak", "7"}, {"Bread", "5"}, {"New", "8"}});
    e->save->trigger();
    EXPECT_EQ(extras(1), (QList<QStringList>{{"1", "7", "-100", "5", "100", "x"},
                                             {"2", "5", "-50", "0", "30", "<NULL>"},
                                             {"3", "8", "-100", "0", "100", "<NULL>"}}));
    // Two items swap places.
    shown_items({{"Bread", "5"}, {"Cloak", "7"}, {"New", "8"}});
    // In a swap the new slot of each row is still held by the other. Matching rows by slot instead
    // of item would leave -50 and 30 with the wrong item.
    e->save->trigger();
    EXPECT_EQ(extras(1), (QList<QStringList>{{"1", "5", "-50", "0", "30", "<NULL>"},
                                             {"2", "7", "-100", "5", "100", "x"},
                                             {"3", "8", "-100", "0", "100", "<NULL>"}}));
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(MerchantSave, UnchangedListStaysByteIdentical)
{
    // Gives Anna's rows values that differ from the defaults, so deleting and inserting them again
    // with only slot and item would change the checksum.
    testdb::exec("UPDATE merchantlist SET faction_required=-20, alt_currency_cost=3, min_expansion=2 WHERE merchantid=1");
    const QString before = checksum();
    e->merchant_grid->user_press(row_of("Anna"), 1);
    ASSERT_EQ(column(e->items_grid, 2), (QStringList{"6", "9"}));
    e->save->trigger();
    EXPECT_EQ(checksum(), before);
    // Anna's two rows and Bob's one still hold NULL; a save that wrote an empty text in its place
    // would lower this count.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist WHERE content_flags IS NULL"), "3");
}

// A row whose item has no items row never shows in the grid: a save keeps it, with its columns, after the shown
// rows; a grid row of the same item takes its place.
TEST_F(MerchantSave, RowsTheGridNeverShowedAreKept)
{
    // The trailing blank in 'gone ' has to survive the save as well. Anna gets two such rows after
    // her visible ones, Bob one.
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item, faction_required, content_flags) VALUES "
                 "(1, 3, 900, -7, 'gone '), (1, 4, 901, -8, NULL), (2, 2, 900, -9, NULL)");
    const QString before = checksum();
    e->merchant_grid->user_press(row_of("Anna"), 1);
    ASSERT_EQ(column(e->items_grid, 2), (QStringList{"6", "9"}));
    select_merchants({"Anna"});
    e->save->trigger();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    // The hidden rows follow the two shown ones, so they land in slots 3 and 4 again and nothing
    // differs.
    EXPECT_EQ(checksum(), before);

    select_merchants({"Anna", "Bob"});
    // Item 901 is now in the grid: Anna's hidden row moves to slot 3 and keeps its -8, and 900
    // comes after it in slot 4. Bob had no 901, so his is new, and his 900 moves from slot 2 to 4.
    shown_items({{"item 9", "9"}, {"item 5", "5"}, {"pasted", "901"}});
    e->save->trigger();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(extras(1), (QList<QStringList>{{"1", "9", "-100", "0", "100", "<NULL>"},
                                             {"2", "5", "-100", "0", "100", "<NULL>"},
                                             {"3", "901", "-8", "0", "100", "<NULL>"},
                                             {"4", "900", "-7", "0", "100", "gone "}}));
    EXPECT_EQ(list_of(2), (QStringList{"1:9", "2:5", "3:901", "4:900"}));
}

// On a lenient server and a MyISAM table, what the columns cannot hold (as the server reports their types) is
// refused before anything is written, the slot a long list needs included.
TEST_F(MerchantSave, ALenientServerAndAMyIsamTableGetTheSameRefusals)
{
    // A lenient session clips a number that is too large instead of refusing it, and MyISAM cannot
    // roll back. Neither the server nor a transaction would save the lists here, so the editor has
    // to check every value before its first write.
    use_lenient_session(dir);
    testdb::exec("ALTER TABLE merchantlist ENGINE=MyISAM");
    // The narrower types bring the limits within reach: a signed mediumint ends at 8388607 and an
    // unsigned tinyint at 255.
    testdb::exec("ALTER TABLE merchantlist MODIFY item mediumint(8) NOT NULL DEFAULT 0, "
                 "MODIFY slot tinyint(3) unsigned NOT NULL DEFAULT 0");
    // The destructor widens the columns however the test is left, a failed ASSERT included, and it
    // runs before TearDown.
    struct Restore {
        ~Restore()
        {
            testdb::exec("ALTER TABLE merchantlist MODIFY item int(11) NOT NULL DEFAULT 0, "
                         "MODIFY slot int(11) unsigned NOT NULL DEFAULT 0");
        }
    } restore;
    select_merchants({"Anna"});
    // The 256 items are valid ids, but the last one needs slot 256, one more than the column
    // holds. The message therefore names the list and not a grid row.
    QList<QStringList> long_list;
    for (int i = 0; i < 256; ++i)
        long_list << QStringList{QString("item %1").arg(2000 + i), QString::number(2000 + i)};
    const struct {
        QList<QStringList> items;
        const char* message;
    } cases[] = {
        {{{"item 5", "5"}, {"big", "8388608"}},
         "Row 2, column \"itemid\": \"item\" cannot hold \"8388608\": it holds whole numbers from -8388608 to 8388607. "
         "Nothing was saved."},
        {long_list,
         "The sell list 1: \"slot\" cannot hold \"256\": it holds whole numbers from 0 to 255. Nothing was saved."},
    };
    const QString before = checksum();
    for (const auto& c : cases) {
        shown_items(c.items);
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(checksum(), before);
        EXPECT_EQ(e->status->text(), ">Ready");
    }
    // "Add to Selected Merchants" checks the buffer's items the same way.
    buffer_items({"7", "8388608"});
    shown().clear();
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(shown(), QStringList{"Row 2, column \"id\": \"item\" cannot hold \"8388608\": it holds whole numbers "
                                   "from -8388608 to 8388607. Nothing was added."});
    EXPECT_EQ(checksum(), before);
    // ... and the slot the last item of each list takes, before any list is written: Anna's list fits, Bob's
    // does not.
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (2, 2, 10), (2, 3, 11), (2, 4, 12)");
    // Bob now fills slots 1 to 4, so 252 more items would reach slot 256, while Anna's two rows
    // would end at 254. Her list must stay as it is even though it would have fitted.
    const QString with_bobs = checksum();
    QStringList many;
    for (int i = 0; i < 252; ++i)
        many << QString::number(2000 + i);
    buffer_items(many);
    // At 100 percent every buffer item joins, which makes the number of slots needed certain.
    e->percent->setText("100");
    select_merchants({"Anna", "Bob"});
    shown().clear();
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(shown(), QStringList{"The sell list 2: \"slot\" cannot hold \"256\": it holds whole numbers from 0 to "
                                   "255. Nothing was added."});
    EXPECT_EQ(checksum(), with_bobs);
    testdb::exec("DELETE FROM merchantlist WHERE merchantid=2 AND slot > 1");
    select_merchants({"Anna"});

    // What fits is written as shown.
    shown_items({{"item 5", "5"}, {"top", "8388607"}});
    shown().clear();
    e->save->trigger();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    // 8388607 is the largest id the column holds and is stored unclipped.
    EXPECT_EQ(list_of(1), (QStringList{"1:5", "2:8388607"}));
    EXPECT_EQ(list_of(2), QStringList{"1:9"});
    ASSERT_TRUE(shared_db::reopen());  // as the save connects
    // The refusals above mean something only if the editor's own connection was lenient too, so
    // the mode is read from a newly opened shared connection.
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

TEST_F(MerchantSave, BadItemIdsAreRefusedBeforeAnythingChanges)
{
    // The cases run from an empty cell through text and a fraction to a number past the integer
    // limit. In the last one "12" and "012" are different texts but the same item, so repeats are
    // found by value, and the message names both rows.
    const struct {
        QList<QStringList> items;
        const char* message;
    } cases[] = {
        {{{"Cloak", "7"}, {"", ""}}, "Row 2, column \"itemid\": the item id is empty. Nothing was saved."},
        {{{"Cloak", "abc"}}, "Row 1, column \"itemid\": \"abc\" is not a whole item id. Nothing was saved."},
        {{{"Cloak", "7.5"}}, "Row 1, column \"itemid\": \"7.5\" is not a whole item id. Nothing was saved."},
        {{{"Cloak", "3000000000"}},
         "Row 1, column \"itemid\": \"item\" cannot hold \"3000000000\": it holds whole numbers from -2147483648 to "
         "2147483647. Nothing was saved."},
        {{{"Sword", "12"}, {"Cloak", "7"}, {"Pasted sword", "012"}},
         "Rows 1 and 3 of column \"itemid\" both hold item 12: a sell list holds each item once. Nothing was saved."},
    };
    select_merchants({"Anna", "Bob"});
    for (const auto& c : cases) {
        shown_items(c.items);
        shown().clear();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
        EXPECT_EQ(list_of(2), QStringList{"1:9"});
    }
}

// One transaction: a refusal while the second list is written leaves the first as it was.
TEST_F(MerchantSave, RefusalHalfWayKeepsEveryList)
{
    testdb::exec("CREATE TRIGGER refuse_list_insert BEFORE INSERT ON merchantlist FOR EACH ROW "
                 "IF NEW.merchantid = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'list 2 is locked'; END IF");
    // Items 7 and 5 are in neither list, so the save has to insert rows in both. The trigger lets
    // Anna's pass and stops Bob's.
    shown_items({{"Cloak", "7"}, {"Bread", "5"}});
    select_merchants({"Anna", "Bob"});
    e->save->trigger();
    // ASSERT stops the test here if no message came, since the next line reads the first one.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("list 2 is locked"));
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
    EXPECT_EQ(list_of(2), QStringList{"1:9"});
    EXPECT_EQ(e->status->text(), ">Ready");
}

// "Add to Selected Merchants" and the renumbering are one transaction each, as Save is: a refusal at the
// second list leaves the first as it was.
TEST_F(MerchantSave, AddAndRenumberingRefusedHalfWayKeepEveryList)
{
    // Both lists now have a gap, so the renumbering has to update each of them; with tidy slots it
    // would write nothing and the update trigger would not fire.
    testdb::exec("UPDATE merchantlist SET slot=3 WHERE merchantid=1 AND slot=2");
    testdb::exec("UPDATE merchantlist SET slot=4 WHERE merchantid=2");
    // One trigger stops the add and the other the renumbering. Their names, refuse_list_insert and
    // refuse_list_update, must match the ones TearDown drops.
    for (const char* event : {"INSERT", "UPDATE"})
        testdb::exec(QString("CREATE TRIGGER refuse_list_%1 BEFORE %2 ON merchantlist FOR EACH ROW IF NEW.merchantid = 2 "
                             "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'list 2 is locked'; END IF")
                         .arg(QString(event).toLower(), event));
    const QStringList anna{"1:6", "3:9"}, bob{"4:9"};

    buffer_items({"5"});
    select_merchants({"Anna", "Bob"});
    emit e->LiteBtnCtrl4->Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("list 2 is locked")) << shown()[0].toStdString();
    EXPECT_EQ(list_of(1), anna);
    EXPECT_EQ(list_of(2), bob);
    EXPECT_EQ(e->status->text(), ">Ready");

    shown().clear();
    e->status->setText("before");
    e->Gapsx->trigger();
    // The renumbering asks first, so the refusal is the second message.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].contains("list 2 is locked")) << shown()[1].toStdString();
    EXPECT_EQ(list_of(1), anna);
    EXPECT_EQ(list_of(2), bob);
    // A renumbering that completes ends with "Idle>", so that text must not appear after a
    // refusal.
    EXPECT_NE(e->status->text(), "Idle>");
}

TEST_F(MerchantSave, StatementsDoNotGrowWithTheItems)
{
    select_merchants({"Anna", "Bob"});
    shown_items({{"item 5", "5"}});
    e->save->trigger();  // the window reads the column types at its first save
    const auto statements_for = [&](int n) {
        QList<QStringList> items;
        // Adding n to the id keeps the two runs apart: 2003 to 2005 for three items, 2300 to 2599
        // for three hundred. Each save then replaces the whole list instead of finding items
        // already there.
        for (int i = 0; i < n; ++i)
            items << QStringList{QString("item %1").arg(i), QString::number(2000 + n + i)};
        shown_items(items);
        const long long before = data::statements_sent();
        e->save->trigger();
        // Confirms that the save really wrote n rows. The query falls inside the counted span in
        // both runs alike, so it cannot upset the comparison.
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist WHERE merchantid=2"), QString::number(n));
        return data::statements_sent() - before;
    };
    EXPECT_EQ(statements_for(3), statements_for(300));
}

// ---- Add to Selected Merchants ----

TEST_F(MerchantSave, AddPutsNewBufferItemsAfterEachListsOwn)
{
    testdb::exec("DELETE FROM merchantlist WHERE merchantid=2");
    buffer_items({"5", "6", "7"});
    select_merchants({"Anna", "Bob"});
    // Anna already has 6, so only 5 and 7 are added, in slots 3 and 4 without a gap for the
    // skipped item. Bob's list is empty and starts at slot 1.
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9", "3:5", "4:7"}));
    EXPECT_EQ(list_of(2), (QStringList{"1:5", "2:6", "3:7"}));
    EXPECT_EQ(e->status->text(), ">Ready");
}

// A percent of 0, one above 100, an empty box and an empty buffer each end the action early: no
// statement is sent, no message appears and even the status text stays as it was.
TEST_F(MerchantSave, AddWithoutAUsablePercentOrBufferDoesNothing)
{
    select_merchants({"Anna"});
    const struct {
        const char* percent;
        QStringList buffer;
    } cases[] = {{"0", {"5"}}, {"101", {"5"}}, {"", {"5"}}, {"100", {}}};
    for (const auto& c : cases) {
        buffer_items(c.buffer);
        e->percent->setText(c.percent);
        e->status->setText("before");
        const long long before = data::statements_sent();
        emit e->LiteBtnCtrl4->Click();
        EXPECT_EQ(data::statements_sent(), before) << c.percent;
        EXPECT_EQ(e->status->text(), "before");
        EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MerchantSave, AddToAListSelectedTwiceAddsEachItemOnce)
{
    npc(12, "Anna again", 41, 1);  // two merchants share list 1
    // The grid is filled by hand so that both rows carry list 1 in column 2.
    e->merchant_grid->setRowCount(2);
    e->merchant_grid->setCellValue(2, 1, "Anna again");
    e->merchant_grid->setCellValue(2, 2, 1);
    e->merchant_grid->setCellValue(1, 1, "Anna");
    e->merchant_grid->setCellValue(1, 2, 1);
    select(e->merchant_grid, {1, 2});
    // Item 9 is already in the list, and 5 comes twice in the buffer for a list that is selected
    // twice. It may still be inserted only once, as the table's unique key on list and item would
    // refuse a second row.
    buffer_items({"5", "9", "5"});
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9", "3:5"}));
}

// A draw from 1 to 100 joins when it is at most the percent.
TEST_F(MerchantSave, DrawEqualToThePercentJoinsAndOneAboveDoesNot)
{
    // Looks for a seed whose first draw is at least 2, because the test also uses draw - 1 as the
    // percent, and 0 would end the add before any draw.
    quint32 seed = 1;
    int draw = 1;
    for (; draw < 2; ++seed) {
        qv_random::seed(seed);
        draw = 1 + int(qv_random::rnd() * 100);
    }
    // The loop raises seed once more after the round that found the draw, so one is taken off
    // again.
    --seed;
    select_merchants({"Anna"});
    buffer_items({"5"});
    e->percent->setText(QString::number(draw - 1));
    // Seeding again makes the add draw the number found above. If that is 58, a percent of 57
    // leaves the item out and 58 lets it in.
    qv_random::seed(seed);
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
    e->percent->setText(QString::number(draw));
    qv_random::seed(seed);
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9", "3:5"}));
}

TEST_F(MerchantSave, AddRefusesABadBufferIdBeforeAnyList)
{
    select_merchants({"Anna", "Bob"});
    // The first row is a good item. It is not added either, which shows that the whole buffer is
    // checked before the first list is touched.
    fill(e->buffer, {{"Sword", "5"}, {"Pasted", ""}});
    emit e->LiteBtnCtrl4->Click();
    EXPECT_EQ(shown(), QStringList{"Row 2, column \"id\": the item id is empty. Nothing was added."});
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9"}));
}

// ---- renumbering ----

TEST_F(MerchantSave, RenumberingClosesGapsKeepingTheRows)
{
    testdb::exec("DELETE FROM merchantlist");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item, faction_required, probability) VALUES "
                 "(1, 1, 5, 0, 100), (1, 2, 6, 0, 100), (1, 5, 7, -40, 25)");
    // List 2 is already numbered 1 and 2 but its item ids run downwards; it must stay so, since
    // the order comes from the slots and not from the items.
    list(2, {{1, 9}, {2, 8}});
    e->Gapsx->trigger();
    EXPECT_EQ(shown(), QStringList{"This Can Take 20 Minutes to Run - ok?"});
    EXPECT_EQ(extras(1), (QList<QStringList>{{"1", "5", "0", "0", "100", "<NULL>"},
                                             {"2", "6", "0", "0", "100", "<NULL>"},
                                             {"3", "7", "-40", "0", "25", "<NULL>"}}));
    EXPECT_EQ(list_of(2), (QStringList{"1:9", "2:8"}));
    EXPECT_EQ(e->status->text(), "Idle>");
}

TEST_F(MerchantSave, RenumberingKeepsTheFirstSlotOfARepeatedItem)
{
    testdb::exec("DELETE FROM merchantlist");
    // The unique key would not let item 5 be stored twice in one list. TearDown adds the key
    // again.
    testdb::exec("ALTER TABLE merchantlist DROP INDEX merchantlist_item");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item, probability) VALUES "
                 "(1, 2, 5, 11), (1, 4, 6, 22), (1, 7, 5, 33)");
    // Slot 2 becomes 1 and slot 4 becomes 2. The second item 5, in slot 7, is deleted, so the
    // values of the first one remain: 11, not 33.
    e->Gapsx->trigger();
    EXPECT_EQ(rows("SELECT slot, item, probability FROM merchantlist ORDER BY slot"),
              (QList<QStringList>{{"1", "5", "11"}, {"2", "6", "22"}}));
}

TEST_F(MerchantSave, RenumberingAnsweredNoOrOnAnEmptyTableChangesNothing)
{
    list(3, {{4, 5}});
    ui::script::answer(ui::Answer::No);
    e->Gapsx->trigger();
    EXPECT_EQ(list_of(3), QStringList{"4:5"});

    testdb::exec("DELETE FROM merchantlist");
    e->status->setText("before");
    // With no rows to renumber the action ends without touching the status, whereas a finished run
    // would set it to "Idle>".
    e->Gapsx->trigger();
    EXPECT_EQ(e->status->text(), "before");
}

// Lists whose slots already run 1..n are read, never written.
TEST_F(MerchantSave, RenumberingWritesOnlyTheListsThatChange)
{
    // List 1 has a gap at slot 2 and is the only one that needs writing. Each call starts from an
    // emptied table, so the two counts differ only if a tidy list costs a statement of its own,
    // for reading or for writing.
    const auto statements_with = [&](int tidy_lists) {
        testdb::exec("DELETE FROM merchantlist");
        list(1, {{1, 5}, {3, 6}});
        for (int i = 0; i < tidy_lists; ++i)
            list(100 + i, {{1, 5}, {2, 6}});
        const long long before = data::statements_sent();
        e->Gapsx->trigger();
        EXPECT_EQ(list_of(1), (QStringList{"1:5", "2:6"}));
        return data::statements_sent() - before;
    };
    EXPECT_EQ(statements_with(1), statements_with(50));
}

// What an operator types is read whole on a lenient session too: the item ids of the sell list and the percent
// of "Add to Selected Merchants" are refused, naming the cell or box and any unseen character, unless the
// whole text is a number (only the server's blanks around it); nothing is written then.
TEST_F(MerchantSave, TypedNumbersAreReadWhole)
{
    use_lenient_session(dir);
    // A no-break space looks like a blank on screen but is not one the server skips, so it is
    // refused and the message has to make it visible.
    const QString nbsp = QString(QChar(0x00A0));
    // In a lenient session the server would take the leading digits of such texts, for example 1
    // from "1,500" and 12 from "12abc", and store the wrong item without an error.
    const QStringList refused = {"1,500", "12abc", "2 000", "1'500", nbsp + "5", "5" + nbsp};
    const QString kept[] = {"1:6", "2:9"};
    select_merchants({"Anna"});
    // Accepted values change the list, so it is put back to the rows in kept before every case;
    // otherwise a result could come from the case before.
    const auto restore = [] {
        testdb::exec("DELETE FROM merchantlist WHERE merchantid = 1");
        list(1, {{1, 6}, {2, 9}});
    };
    // The item id of the sell list's only row ("2.5" is no item id either).
    const struct {
        // What counts is the value of the whole text and not its spelling: "1e1" is 10, and a plus
        // sign or ordinary blanks around 5 still give 5.
        QString typed;
        const char* saved;  // the list after Save; nullptr: refused
    } items[] = {{"2.5", nullptr}, {"1e1", "1:10"}, {" 5 ", "1:5"}, {"+5", "1:5"}};
    QList<std::pair<QString, const char*>> item_cases;
    for (const QString& t : refused)
        item_cases << std::pair<QString, const char*>{t, nullptr};
    for (const auto& c : items)
        item_cases << std::pair<QString, const char*>{c.typed, c.saved};
    for (const auto& [typed, saved] : item_cases) {
        SCOPED_TRACE(typed.toStdString());
        restore();
        shown_items({{"typed", typed}});
        shown().clear();
        e->save->trigger();
        if (saved) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            EXPECT_EQ(list_of(1), QStringList{saved});
        } else {
            EXPECT_EQ(shown(), QStringList{QString("Row 1, column \"itemid\": %1 is not a whole item id. Nothing was "
                                                   "saved.")
                                               .arg(text::quoted(typed))});
            EXPECT_EQ(list_of(1), QStringList(std::begin(kept), std::end(kept)));
        }
    }
    // The percent, with one buffer item: added at 100, nothing without a message below 1 or above 100 (a
    // fraction is read as one) or when the box is empty.
    const struct {
        // "1e2" and "100.0" are both 100 and let the item in. "0.5" and "1e3" are numbers outside
        // 1 to 100, so they add nothing but, unlike the refused texts, give no message.
        QString typed;
        bool added;
    } percents[] = {{"1e2", true}, {" 100 ", true}, {"+100", true}, {"100.0", true},
                    {"0.5", false}, {"1e3", false}, {"", false}};
    QList<std::pair<QString, int>> percent_cases;  // 1 added, 0 not, -1 refused
    for (const QString& t : refused)
        percent_cases << std::pair<QString, int>{t, -1};
    for (const auto& c : percents)
        percent_cases << std::pair<QString, int>{c.typed, c.added ? 1 : 0};
    for (const auto& [typed, outcome] : percent_cases) {
        SCOPED_TRACE(typed.toStdString());
        restore();
        // Item 7 is not in Anna's list, so when the percent is accepted it takes slot 3, after 6
        // and 9.
        buffer_items({"7"});
        e->percent->setText(typed);
        shown().clear();
        emit e->LiteBtnCtrl4->Click();
        if (outcome < 0)
            EXPECT_EQ(shown(), QStringList{QString("The box Percent of Items holds %1, which is not a number. Nothing "
                                                   "was added.")
                                               .arg(text::quoted(typed))});
        else
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        QStringList expected(std::begin(kept), std::end(kept));
        if (outcome > 0)
            expected << "3:7";
        EXPECT_EQ(list_of(1), expected);
    }
    ASSERT_TRUE(shared_db::reopen());
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

}  // namespace
