/*
 * Drives the item finder and the zone picker through their own buttons and grids, then checks the
 * grids, the messages shown and the database rows. Both pickers hand what is picked to the
 * merchant editor and open it when it is closed, so several tests look at the editor rather than
 * at the picker. The item tests share seeded rows and find(), which empties the message list
 * before it searches; messages read afterwards therefore belong to that search. Grid rows and
 * columns count from 1. Tests that compare statement counts take the count just before the action.
 */
#include "merchant_fixture.h"

#include "Merchant_Item_Search_Form.h"
#include "Merchant_Zone_Search.h"

#include <QFile>
#include <algorithm>

namespace {

class ItemFinder : public MerchantFixture {
protected:
    // The rows are picked for the searches below: two share the word "Rusty", 1200 and 1201 lie on
    // either side of a range's upper end, 1300 lies beyond it, and item 50 has an apostrophe in
    // its name, which must reach the server as plain text.
    void SetUp() override
    {
        MerchantFixture::SetUp();
        item(1000, "Rusty Dagger");
        item(1001, "Rusty Sword");
        item(1100, "Cloth Cap");
        item(1200, "Bread");
        item(1201, "Water");
        item(1300, "Bat Wing");
        item(50, "O'Brien's Hat");
        f = forms::show<Merchant_Item_Search_Form>();
    }
    void TearDown() override
    {
        // A trigger stays in the database after the test that made it, and this one would go on
        // refusing deletes from list 2 in later tests. IF EXISTS lets the tests that create no
        // trigger pass through here too.
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_delete");
        MerchantFixture::TearDown();
    }
    // Runs one search as a user would and returns the ids in column 1. They are sorted as text, so
    // tests do not depend on the grid's order, but an expected list must itself be in text order.
    QStringList find(const QString& text)
    {
        shown().clear();
        f->srch->setText(text);
        f->search->click();
        QStringList ids = column(f->items, 1);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void select_all_found()
    {
        f->items->SelectAllRows();
    }

    Merchant_Item_Search_Form* f = nullptr;
};

// A leading digit makes the text an id or a range, so "12a" is refused and not tried as a name.
// Ranges include both ends: 1001-1200 finds 1200 but not 1201. A reversed range finds nothing
// instead of being turned round, a third number is ignored, and a leading minus is refused.
TEST_F(ItemFinder, SearchFormsByTheirFirstCharacter)
{
    const struct {
        const char* text;
        QStringList ids;
        QStringList messages;
    } cases[] = {
        {"RUSTY", {"1000", "1001"}, {}},
        {"1001", {"1001"}, {}},
        {" 1001 ", {"1001"}, {}},
        {"1001-1200", {"1001", "1100", "1200"}, {}},
        {"1200-1001", {}, {"Nothing Returned"}},
        {"1001-1200-1300", {"1001", "1100", "1200"}, {}},
        {"-5", {}, {"Please check the input"}},
        {"12a", {}, {"Please check the input"}},
        {"O'Brien", {"50"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(c.text), c.ids) << c.text;
        EXPECT_EQ(shown(), c.messages) << c.text;
    }
    // An empty box does nothing, not even empty the grid.
    find("RUSTY");
    EXPECT_EQ(find(""), (QStringList{"1000", "1001"}));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(f->items->ColHeaderText(2), "Name");
    // Either the dagger or the sword may come first, so only the part their names share is
    // compared.
    EXPECT_EQ(f->items->CellText(1, 2).left(5), "Rusty");
}

// The extra condition is typed while its box is still hidden, and the first search ignores it.
// Command5 switches it on, which drops item 1000 from the result, and a second click switches it
// off again with the refused text still in the box.
TEST_F(ItemFinder, ExtraConditionCountsOnlyWhileShown)
{
    f->adv->setText("and id > 1000");
    EXPECT_EQ(find("RUSTY"), (QStringList{"1000", "1001"}));
    f->Command5->click();
    EXPECT_EQ(find("RUSTY"), QStringList{"1001"});
    // A statement break, or a control character that ends a comment for a reader but not for the server.
    for (const QString& extra : {QString("and id > 1000; DELETE FROM items"),
                                 QString("and id > 1000 #\r'\n; DELETE FROM items WHERE id=1001; #'")}) {
        f->adv->setText(extra);
        // An equal count after the search means the text was turned down before any statement went
        // out, the SELECT included. Checking only that the items survived would not show that.
        const long long before = data::statements_sent();
        EXPECT_EQ(find("RUSTY"), QStringList{});
        EXPECT_EQ(shown(), QStringList{"Please check the input"});
        EXPECT_EQ(data::statements_sent(), before);
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM items WHERE id = 1001"), "1");
    f->Command5->click();
    EXPECT_EQ(find("RUSTY"), (QStringList{"1000", "1001"}));
}

// Command3 and Command4 start disabled and are enabled by the first search that finds something. A
// later search without a match leaves them enabled; only a newly opened form has them disabled
// again.
TEST_F(ItemFinder, FindAndDeleteWaitForAFirstMatch)
{
    EXPECT_FALSE(f->Command3->isEnabled());
    EXPECT_FALSE(f->Command4->isEnabled());
    find("nothing like this");
    EXPECT_FALSE(f->Command3->isEnabled());
    find("RUSTY");
    EXPECT_TRUE(f->Command3->isEnabled());
    EXPECT_TRUE(f->Command4->isEnabled());
    find("nothing like this");
    EXPECT_TRUE(f->Command3->isEnabled());
    EXPECT_TRUE(f->Command4->isEnabled());
    f->done->click();
    EXPECT_FALSE(forms::loaded<Merchant_Item_Search_Form>());
    // The earlier form is no longer loaded, so f has to be taken again before it is used.
    f = forms::show<Merchant_Item_Search_Form>();
    EXPECT_FALSE(f->Command3->isEnabled());
    // The last text searched for was "nothing like this", so "rusty" is what a new form starts
    // with and not something carried over.
    EXPECT_EQ(f->srch->text(), "rusty");
    EXPECT_EQ(f->pos->text(), "Allowable Searches:\r\nRUSTY\r\n1001\r\n1001-1200");
}

// Names, not ids, decide what counts as a repeat. The buffer starts with three swords under the
// ids 7, 8 and 9; adding the found sword 1001 leaves one sword row, the first, still with id 7.
// The second click shows that adding the same items again changes nothing.
TEST_F(ItemFinder, AddingKeepsEachNameOnce)
{
    Merchant_Editor* e = open();
    fill(e->buffer, {{"Rusty Sword", "7"}, {"Rusty Sword", "8"}, {"Rusty Sword", "9"}});
    find("RUSTY");
    select_all_found();
    f->Command1->click();
    f->Command1->click();
    QStringList names = column(e->buffer, 1);
    EXPECT_EQ(names.count("Rusty Sword"), 1);
    EXPECT_EQ(names.count("Rusty Dagger"), 1);
    EXPECT_EQ(e->buffer->CellText(1, 2), "7");
    f->Command2->click();
    EXPECT_EQ(column(e->items_grid, 1).size(), 2);
    EXPECT_EQ(column(e->items_grid, 3), (QStringList{"", ""}));
}

TEST_F(ItemFinder, FindAllListsEveryMerchantGroupedByItem)
{
    npc(10, "Anna", 41, 1);
    npc(11, "Bob", 41, 2);
    list(1, {{1, 1001}, {2, 1000}});
    list(2, {{1, 1000}});
    Merchant_Editor* e = open();
    fill(e->items_grid, {{"x", "1"}});
    find("RUSTY");
    // Both editor grids hold leftover rows before the click, so the zero counts show that a search
    // with nothing selected still empties them.
    e->merchant_grid->setRowCount(3);
    f->items->ClearSelection();
    f->Command3->click();
    EXPECT_EQ(e->merchant_grid->RowCount(), 0);
    EXPECT_EQ(e->items_grid->RowCount(), 0);

    // The order of the two found rows is not fixed, so the sword's row is looked up. The rows are
    // 1 and 2, which add up to 3: with the sword in row 1 the dagger is in row 2, and the other
    // way round.
    const int sword = column(f->items, 1).indexOf("1001") + 1, dagger = 3 - sword;
    f->items->setCellSelected(sword, 1, true);
    f->items->setCellSelected(dagger, 1, true);
    const long long before = data::statements_sent();
    f->Command3->click();
    // Two selected items cost one statement together, not one each.
    EXPECT_EQ(data::statements_sent() - before, 1);
    // The dagger has two merchants and the sword one. With the dagger first its group is rows 1
    // and 2 and the sword's is row 3; otherwise the sword has row 1 and the dagger rows 2 and 3.
    // Anna sells both, so she is listed twice.
    QStringList first_two = column(e->merchant_grid, 1).mid(dagger < sword ? 0 : 1, 2);
    std::sort(first_two.begin(), first_two.end());
    EXPECT_EQ(e->merchant_grid->RowCount(), 3);
    EXPECT_EQ(first_two, (QStringList{"Anna", "Bob"}));  // the dagger's two merchants, side by side
    EXPECT_EQ(e->merchant_grid->CellText(sword < dagger ? 1 : 3, 1), "Anna");
    EXPECT_EQ(e->merchant_grid->CellText(sword < dagger ? 1 : 3, 2), "1");
}

TEST_F(ItemFinder, DeleteRemovesTheItemFromEveryListAfterOk)
{
    npc(10, "Anna", 41, 1);
    npc(11, "Bob", 41, 2);
    list(1, {{1, 1001}, {2, 1100}});
    list(2, {{1, 1001}});
    Merchant_Editor* e = open();
    find("1001");
    f->items->SelectAllRows();

    // This answer serves one question only: the next click on Command4 goes through without a new
    // one.
    ui::script::answer(ui::Answer::Cancel);
    f->Command4->click();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "3");

    fill(e->merchant_grid, {{"Anna", "1"}});
    shown().clear();
    f->Command4->click();
    EXPECT_EQ(shown(), (QStringList{"Are you sure?", "Done!"}));
    // The cloth cap stays in slot 2 although slot 1 is now free: deleting does not renumber a
    // list.
    EXPECT_EQ(list_of(1), QStringList{"2:1100"});
    EXPECT_EQ(list_of(2), QStringList{});
    EXPECT_EQ(e->merchant_grid->RowCount(), 0);

    // Nothing selected: nothing deleted, yet the grids are emptied and "Done!" shown.
    fill(e->merchant_grid, {{"Anna", "1"}});
    find("1100");
    f->items->ClearSelection();
    shown().clear();
    f->Command4->click();
    EXPECT_EQ(shown(), (QStringList{"Are you sure?", "Done!"}));
    EXPECT_EQ(list_of(1), QStringList{"2:1100"});
    EXPECT_EQ(e->merchant_grid->RowCount(), 0);
}

TEST_F(ItemFinder, RefusedDeleteKeepsEveryRow)
{
    list(1, {{1, 1001}});
    list(2, {{1, 1001}});
    // Only the row of list 2 is refused. The row of list 1 could be deleted by itself, so finding
    // both rows afterwards shows that the delete is all or nothing.
    testdb::exec("CREATE TRIGGER refuse_list_delete BEFORE DELETE ON merchantlist FOR EACH ROW "
                 "IF OLD.merchantid = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'list 2 is kept'; END IF");
    find("1001");
    f->items->SelectAllRows();
    shown().clear();
    f->Command4->click();
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].contains("list 2 is kept"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "2");
}

// Writing into a closed editor opens it, and its repair runs.
TEST_F(ItemFinder, AddingToAClosedEditorOpensIt)
{
    // Anna has no list yet. The repair gives her one when the editor opens, so a merchant_id other
    // than 0 at the end proves that it ran.
    npc(10, "Anna", 41, 0);
    find("1001");
    f->items->SelectAllRows();
    f->Command1->click();
    ASSERT_TRUE(forms::loaded<Merchant_Editor>());
    EXPECT_TRUE(forms::get<Merchant_Editor>()->isVisible());
    EXPECT_EQ(column(forms::get<Merchant_Editor>()->buffer, 1), QStringList{"Rusty Sword"});
    EXPECT_NE(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=10"), "0");
}

// ---- the zone picker ----

class ZonePicker : public MerchantFixture {
protected:
    static void zone(int id, const QString& short_name, const QString& long_name)
    {
        testdb::exec("INSERT INTO zone (zoneidnumber, short_name, long_name) VALUES (?, ?, ?)", {id, short_name, long_name});
    }
};

TEST_F(ZonePicker, ListsTheZonesThenAllAndPastesIntoTheEditor)
{
    zone(2, "qeynos2", " North Qeynos ");
    zone(9, "freportw", "West Freeport");
    auto* z = forms::show<Merchant_Zone_Search>();
    // By id, or by long name with its leading blank, qeynos2 would come first. The expected order
    // is therefore that of the short names, with ALL added after the zones.
    EXPECT_EQ(column(z->zonegrid, 2), (QStringList{"freportw", "qeynos2", "ALL"}));
    EXPECT_EQ(column(z->zonegrid, 1).last(), "ALL");
    z->zonegrid->setCurCell(3, 1);
    z->paste->click();
    Merchant_Editor* e = forms::get<Merchant_Editor>();
    EXPECT_EQ(e->zonename->text(), "ALL");
    z->zonegrid->setCurCell(2, 1);
    z->paste->click();
    EXPECT_EQ(e->zonename->text(), "qeynos2");
    EXPECT_EQ(w->zone_text->text(), "OASIS");
    EXPECT_TRUE(forms::loaded<Merchant_Zone_Search>());

    z->save_data->click();
    // Each line holds the id, the short name, an empty column and the long name, split by tabs and
    // ended by CR LF. The blanks stored around "North Qeynos" are gone, and the ALL row is written
    // as well.
    EXPECT_EQ(dir.read("zone_results.txt"), "9\tfreportw\t\tWest Freeport\r\n2\tqeynos2\t\tNorth Qeynos\r\nALL\tALL\t\tALL\r\n");

    // "Done" destroys it: the next opening reads the zones again.
    z->done->click();
    EXPECT_FALSE(forms::loaded<Merchant_Zone_Search>());
    zone(21, "kithicor", "Kithicor Forest");
    z = forms::show<Merchant_Zone_Search>();
    EXPECT_EQ(z->zonegrid->RowCount(), 4);
}

// Typing on a row (as one types to jump in a list) changes no cell: Paste and Save Results hand over the zones
// as stored.
TEST_F(ZonePicker, TypingChangesNoCell)
{
    zone(1, "acrylia", "Acrylia Caverns");
    zone(2, "qeynos2", "North Qeynos");
    Merchant_Editor* e = open();
    auto* z = forms::show<Merchant_Zone_Search>();
    z->zonegrid->setCurCell(1, 2);
    // Qt's letter keys are numbered in alphabetical order, so the distance from 'a' gives the key:
    // 'r' is Key_A + 17. This holds for the lower-case letters used here.
    for (QChar ch : QString("runnyeye"))
        z->zonegrid->user_key(Qt::Key_A + (ch.unicode() - 'a'), Qt::NoModifier, QString(ch));
    z->zonegrid->user_key(Qt::Key_Return);
    EXPECT_FALSE(z->zonegrid->user_edit(1, 2, "runnyeye"));
    EXPECT_EQ(column(z->zonegrid, 2), (QStringList{"acrylia", "qeynos2", "ALL"}));
    // The current cell is set afresh, so Paste reads row 1 whatever the keys did to the selection.
    z->zonegrid->setCurCell(1, 2);
    z->paste->click();
    EXPECT_EQ(e->zonename->text(), "acrylia");
    z->save_data->click();
    EXPECT_TRUE(dir.read("zone_results.txt").startsWith("1\tacrylia\t\tAcrylia Caverns\r\n"));
}

// Without zones there is no ALL row either. Paste then has no row to take and leaves the editor's
// zone alone, and Save Results creates no file.
TEST_F(ZonePicker, EmptyZoneTableGivesNoAllRow)
{
    Merchant_Editor* e = open();
    e->zonename->setText("qeynos2");
    auto* z = forms::show<Merchant_Zone_Search>();
    EXPECT_EQ(z->zonegrid->RowCount(), 0);
    z->paste->click();
    z->save_data->click();
    EXPECT_EQ(e->zonename->text(), "qeynos2");
    EXPECT_FALSE(QFile::exists(dir.file("zone_results.txt")));
}

TEST_F(ZonePicker, EditorsZoneLabelOpensThePickerAndItsDoubleClickClosesIt)
{
    zone(2, "qeynos2", "North Qeynos");
    Merchant_Editor* e = open();
    e->zonename->setText("qeynos2");
    // Qt delivers a double click as press, release, double click, release. The first pair already
    // opens the picker, so the double click has to close it again besides setting the zone to ALL.
    mouse(e->zonename, QEvent::MouseButtonPress);
    mouse(e->zonename, QEvent::MouseButtonRelease);
    EXPECT_TRUE(forms::loaded<Merchant_Zone_Search>());
    mouse(e->zonename, QEvent::MouseButtonDblClick);
    mouse(e->zonename, QEvent::MouseButtonRelease);
    EXPECT_EQ(e->zonename->text(), "ALL");
    EXPECT_FALSE(forms::loaded<Merchant_Zone_Search>());
}

TEST_F(ZonePicker, PastingIntoAClosedEditorOpensIt)
{
    zone(2, "qeynos2", "North Qeynos");
    npc(10, "Anna", 41, 0);
    auto* z = forms::show<Merchant_Zone_Search>();
    z->zonegrid->setCurCell(1, 1);
    z->paste->click();
    ASSERT_TRUE(forms::loaded<Merchant_Editor>());
    EXPECT_EQ(forms::get<Merchant_Editor>()->zonename->text(), "qeynos2");
    EXPECT_NE(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=10"), "0");
}

TEST_F(ZonePicker, ItemQueryOpensTheItemFinder)
{
    Merchant_Editor* e = open();
    EXPECT_TRUE(e->item_query->isEnabled());
    e->item_query->click();
    EXPECT_TRUE(forms::loaded<Merchant_Item_Search_Form>());
}

}  // namespace
