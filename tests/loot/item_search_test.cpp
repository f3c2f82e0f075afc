/*
 * Drives the item finder through its own boxes and click handlers against a test database, then
 * reads back the grid, the messages shown and the count of statements sent. The fixture opens the
 * main window, writes the reference files, inserts five items and fetches the finder form, which
 * stays hidden unless a test shows it. Searches fill the grid; choosing a row copies it to the
 * boxes, and from there to the loot sheet or the stat sheet. The follow flag, record count and
 * loot row are globals shared by the forms, so tests set or read them directly.
 */
#include "Connection.h"
#include "Forms.h"
#include "Item_Search.h"
#include "Item_Stats.h"
#include "MainWindowFixture.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "reference_files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

class ItemSearch : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The hook is set first so that it is in place while the base SetUp runs. TearDown clears
        // it again, since it would otherwise outlive this fixture.
        NPC_EDIT::wire_tools = wire_loot;
        MainWindowFixture::SetUp();
        write_reference_files(dir);
        // Three names contain "Dagger", and two of those have hp above 200. Cloth Cap also passes
        // the hp filter, so a search that ignored the name would return it as well.
        for (auto [id, name, hp] : {std::tuple{1001, "Rusty Dagger", 0}, {1002, "Jagged Dagger", 250},
                                    {1003, "Cloth Cap", 300}, {1004, "Dagger of Dawn", 210}, {1005, "Short Sword", 0}})
            testdb::exec("INSERT INTO items (id, Name, hp, itemtype) VALUES (?, ?, ?, 2)", {id, name, hp});
        f = forms::get<Item_Search>();
    }
    void TearDown() override
    {
        NPC_EDIT::wire_tools = nullptr;
        MainWindowFixture::TearDown();
    }
    // Grid rows and columns count from 1, so the loop includes RowCount itself. Each row becomes
    // "id,name", the form the expected lists use.
    QStringList grid() const
    {
        QStringList out;
        for (int r = 1; r <= f->itemgrid->RowCount(); ++r)
            out << f->itemgrid->CellText(r, 1) + "," + f->itemgrid->CellText(r, 2);
        return out;
    }
    // Sets both boxes on each call, so no text is left from an earlier search. The extra filter is
    // not touched and keeps whatever the test put there.
    void find(const QString& name, const QString& id)
    {
        f->item_name->setText(name);
        f->item_id->setText(id);
        f->search_Click();
    }
    Item_Search* f = nullptr;
};

TEST_F(ItemSearch, OpensWithItsDesignValues)
{
    EXPECT_EQ(f->windowTitle(), "Item Search");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->item_name->text(), "Dagger");
    EXPECT_EQ(f->item_id->text(), "");
    EXPECT_EQ(f->adv->text(), "and HP>200");
    // The form is hidden, so isVisible would be false for each child; isVisibleTo asks whether the
    // box would show if the form did.
    EXPECT_FALSE(f->adv->isVisibleTo(f));
    EXPECT_EQ(f->itemgrid->ColHeaderText(1), "id");
    EXPECT_EQ(f->itemgrid->ColWidth(1), 48);
    EXPECT_EQ(f->itemgrid->ColHeaderText(2), "Name");
    EXPECT_EQ(f->itemgrid->ColWidth(2), 195);
    // Qt reads a single & in a button caption as a shortcut mark; && displays one ampersand.
    EXPECT_EQ(f->Command4->text(), "Transfer Selection to Loot&&Coin Tool");
    // The tolerance is just over one step of 1/255 (about 0.0039), so rounding to an 8-bit opacity
    // still passes.
    EXPECT_NEAR(f->windowOpacity(), 250 / 255.0, 0.004);
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ItemSearch, SearchByNameOrIdWithTheExtraFilter)
{
    // A name wins over an id: the first case ignores 1005. The filter counts only while its box is
    // shown, so the hidden "and 1=0" still gives three rows, while the shown "and HP>200" drops
    // Rusty Dagger with its hp of 0.
    const struct {
        const char* name;
        const char* id;
        bool adv_shown;
        const char* adv;
        QStringList rows;
    } cases[] = {
        {"Dagger", "1005", false, "and HP>200", {"1001,Rusty Dagger", "1002,Jagged Dagger", "1004,Dagger of Dawn"}},
        {"", "1005", false, "", {"1005,Short Sword"}},
        {"dagger", "", false, "and 1=0", {"1001,Rusty Dagger", "1002,Jagged Dagger", "1004,Dagger of Dawn"}},
        {"Dagger", "", true, "and HP>200", {"1002,Jagged Dagger", "1004,Dagger of Dawn"}},
        {"Dagger", "", true, "", {"1001,Rusty Dagger", "1002,Jagged Dagger", "1004,Dagger of Dawn"}},
        {"D_gger", "", false, "", {"1001,Rusty Dagger", "1002,Jagged Dagger", "1004,Dagger of Dawn"}},
        {"", "1003", true, "and hp>200", {"1003,Cloth Cap"}},
    };
    for (const auto& c : cases) {
        f->adv->setText(c.adv);
        // Command3_Click toggles the box and its state carries over between cases, so it is
        // clicked only when the state differs from the one wanted.
        if (f->adv->isVisibleTo(f) != c.adv_shown)
            f->Command3_Click();
        find(c.name, c.id);
        QStringList got = grid();
        // The search statement has no ORDER BY, so rows are sorted before they are compared.
        got.sort();
        EXPECT_EQ(got, c.rows) << c.name << "/" << c.id << "/" << c.adv;
        EXPECT_EQ(Module1::record_count, c.rows.size());
        EXPECT_TRUE(f->itemgrid->CellIsNumber(1, 1));
        EXPECT_EQ(f->search->text(), "Search");
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    // The recordset is closed after each search, but the connection stays open for the next one.
    EXPECT_FALSE(Module1::db_rs->is_open());
    EXPECT_TRUE(Module1::db_conn->is_open());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ItemSearch, NothingToSearchNoMatchAndRefusals)
{
    // Fills the list first: three rows still there later prove that an empty or refused search
    // left it alone.
    find("Dagger", "");
    ASSERT_EQ(f->itemgrid->RowCount(), 3);
    const long long before = data::statements_sent();
    find("", "");
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_EQ(f->itemgrid->RowCount(), 3);
    EXPECT_TRUE(shown().isEmpty());

    // A ";" outside quotes in the extra filter is refused before anything is sent; the list stays.
    f->Command3_Click();
    f->adv->setText("and 1=1; DELETE FROM items");
    const long long at_refusal = data::statements_sent();
    find("Dagger", "");
    EXPECT_EQ(data::statements_sent(), at_refusal);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("\";\"")) << shown()[0].toStdString();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM items"), "5");
    EXPECT_EQ(f->itemgrid->RowCount(), 3);

    // A condition the server rejects: its message, an empty list, the caption and pointer back.
    shown().clear();
    f->adv->setText("and nosuchcolumn > 1");
    find("Dagger", "");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The item search stopped - the database refused a statement:"));
    EXPECT_TRUE(shown()[0].contains("nosuchcolumn"));
    EXPECT_EQ(f->itemgrid->RowCount(), 0);
    EXPECT_EQ(f->search->text(), "Search");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    shown().clear();
    f->adv->setText("and name like '%;%'");  // quoted: allowed, matches nothing
    find("Dagger", "");
    EXPECT_EQ(shown(), QStringList{"Nothing Matched Query!"});
    EXPECT_EQ(f->itemgrid->RowCount(), 0);
    EXPECT_EQ(Module1::record_count, 0);
}

// The box takes one line: a control character is refused before anything is sent, since the server and a
// reader of the text end a comment at different characters.
TEST_F(ItemSearch, ControlCharactersInTheExtraFilterAreRefusedBeforeAnythingIsSent)
{
    // The single characters probe the edges of the control ranges: 0x00 and 0x1f end the first
    // block, 0x7f stands alone, and 0x85 lies in the block from 0x80 to 0x9f. The no-break space
    // tried afterwards, 0xa0, is the first code past it.
    const struct {
        const char* name;
        QString adv;
    } refused[] = {
        {"CR ends a comment for a reader only", "and 1=1 #\r'\n; DELETE FROM items WHERE id=1001; #'"},
        {"LF", "and hp>200\nand 1=1"},
        {"TAB opens a -- comment", "and 1=1 --\t'; DELETE FROM items; #'"},
        {"vertical tab", QString("and hp>200") + QChar(0x0b)},
        {"form feed", QString("and") + QChar(0x0c) + "hp>200"},
        {"NUL", QString("and hp>200") + QChar(0x00)},
        {"unit separator", QString("and hp>200") + QChar(0x1f)},
        {"DEL", QString("and hp>200") + QChar(0x7f)},
        {"next line (C1)", QString("and hp>200") + QChar(0x85)},
    };
    find("Dagger", "");
    f->Command3_Click();
    for (const auto& c : refused) {
        shown().clear();
        f->adv->setText(c.adv);
        const long long before = data::statements_sent();
        find("Dagger", "");
        EXPECT_EQ(data::statements_sent(), before) << c.name;
        // Stops the test here if no message came, since the next line indexes the list.
        ASSERT_EQ(shown().size(), 1) << c.name;
        EXPECT_EQ(shown()[0], "The extra filter takes one line without control characters (line breaks, tabs and "
                              "the like). Remove them and search again.")
            << c.name;
        EXPECT_EQ(f->itemgrid->RowCount(), 3) << c.name;
        EXPECT_EQ(f->search->text(), "Search");
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM items"), "5");

    // A no-break space is no control character: the condition is sent (and here matches nothing).
    shown().clear();
    f->adv->setText(QString("and name = 'Rusty") + QChar(0xa0) + "Dagger'");
    find("Dagger", "");
    EXPECT_EQ(shown(), QStringList{"Nothing Matched Query!"});
}

// "WORKING..." is on the screen while the query runs; a message comes with the normal pointer; a search sends
// one statement.
TEST_F(ItemSearch, TheCaptionIsDrawnBeforeTheQueryAndThePointerIsBackBeforeAMessage)
{
    // A hidden button gets no paint events. Showing the form and draining the queue also gets the
    // first paint, with the normal caption, done before recording starts.
    f->show();
    QCoreApplication::processEvents();
    // Notes the caption at each paint and returns false so that the button still draws itself. The
    // cast relies on the filter being installed on a push button only.
    struct PaintedTexts : QObject {
        QStringList texts;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                texts << static_cast<QPushButton*>(o)->text();
            return false;
        }
    } painted;
    f->search->installEventFilter(&painted);
    long long before = data::statements_sent();
    find("Dagger", "");
    EXPECT_EQ(data::statements_sent() - before, 1);
    EXPECT_TRUE(painted.texts.contains("WORKING...")) << painted.texts.join('|').toStdString();
    f->search->removeEventFilter(&painted);

    // A real message box: what the pointer is while it is up.
    ui::script::end();
    // The zero timer fires once an event loop turns. The message box runs its own loop inside
    // search_Click, so the pointer is sampled while the box is up, and closing the box lets the
    // click return. If no loop turns, the result stays empty and the comparison with false fails.
    const auto pointer_under_box = [&] {
        std::optional<bool> hourglass;
        QTimer::singleShot(0, [&] {
            hourglass = QApplication::overrideCursor() != nullptr;
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        f->search_Click();
        return hourglass;
    };
    f->item_name->setText("no such item");
    EXPECT_EQ(pointer_under_box(), std::optional<bool>(false));  // nothing matched
    // Opens the filter box so that the bad condition reaches the server.
    f->Command3_Click();
    f->adv->setText("and nosuchcolumn > 1");
    EXPECT_EQ(pointer_under_box(), std::optional<bool>(false));  // the server refused the condition
    // Switches scripted messages back on after the real boxes.
    ui::script::begin();
}

TEST_F(ItemSearch, ChoosingARowFillsTheBoxesAndFollowsOnTheSheet)
{
    find("Dagger", "");
    f->itemgrid->user_press(2, 2);
    EXPECT_EQ(f->item_id->text(), f->itemgrid->CellText(2, 1));
    EXPECT_EQ(f->item_name->text(), f->itemgrid->CellText(2, 2));
    EXPECT_FALSE(forms::loaded<Item_Stats>());  // not following: the sheet is not touched

    Module1::item_stats_follow = true;
    f->itemgrid->user_press(1, 1);
    ASSERT_TRUE(forms::loaded<Item_Stats>());
    Item_Stats* sheet = forms::get<Item_Stats>();
    // The sheet's heading is the name, a fixed separator and the id, so it shows which item was
    // loaded last.
    EXPECT_EQ(sheet->ITSname->text(), f->item_name->text() + "    --  " + f->item_id->text());
    EXPECT_FALSE(sheet->isVisible());
    // Moving by key must go through the same selection path as a press: both the boxes and the
    // sheet follow to row 2.
    f->itemgrid->user_key(Qt::Key_Down);
    EXPECT_EQ(f->itemgrid->CurRow(), 2);
    EXPECT_EQ(f->item_name->text(), f->itemgrid->CellText(2, 2));
    EXPECT_EQ(sheet->ITSname->text(), f->item_name->text() + "    --  " + f->item_id->text());

    // A press below the rows changes nothing.
    const QString before = f->item_id->text();
    f->itemgrid->user_press(0, 1);
    EXPECT_EQ(f->item_id->text(), before);

    Module1::item_stats_follow = false;
    // The boxes move on to row 3 while the sheet keeps row 2, so the two texts must differ.
    f->itemgrid->user_press(3, 1);
    EXPECT_NE(sheet->ITSname->text(), f->item_name->text() + "    --  " + f->item_id->text());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ItemSearch, PasteToLootWritesOnlyTheTwoCellsOfTheCurrentRow)
{
    // Each cell of row 2 gets its own marker, column 3 holding 30 and so on, so a stray write
    // shows up in the exact column it hit.
    w->lootstuff->setRowCount(2);
    for (int c = 1; c <= 8; ++c)
        w->lootstuff->setCellValue(2, c, c * 10);
    f->item_id->setText("1004");
    f->item_name->setText("Dagger of Dawn");
    // Row 0 means no current row: the click records 0 and leaves the cells as they were.
    w->lootstuff->setCurCell(0, 0);
    f->add_to_sheet_Click();
    EXPECT_EQ(Module1::loot_item_row, 0);
    EXPECT_EQ(w->lootstuff->CellText(2, 1), "10");

    w->lootstuff->setCurRow(2);
    f->add_to_sheet_Click();
    EXPECT_EQ(Module1::loot_item_row, 2);
    EXPECT_EQ(w->lootstuff->CellText(2, 1), "1004");
    EXPECT_EQ(w->lootstuff->CellText(2, 2), "Dagger of Dawn");
    for (int c = 3; c <= 8; ++c)
        EXPECT_EQ(w->lootstuff->CellText(2, c), QString::number(c * 10));
    EXPECT_TRUE(w->lootstuff->CellIsEmpty(1, 1));
}

TEST_F(ItemSearch, CollectingLinesAppendsAndSavesTheResultFile)
{
    find("", "1005");
    // Lines are appended straight after the existing text with no separator, so the first one
    // joins "typed by hand". Each line brings its own CR LF at the end.
    f->ids->setText("typed by hand");
    f->transfer_all_Click();
    f->transfer_all_Click();
    EXPECT_EQ(f->ids->text(), "typed by hand1005,Short Sword\r\n1005,Short Sword\r\n");

    find("Dagger", "");
    // Empties the collected lines only; the grid keeps its rows, which the selection below needs.
    f->Command5_Click();
    EXPECT_EQ(f->ids->text(), "");
    f->Command2_Click();  // nothing selected
    EXPECT_EQ(f->ids->text(), "");
    // Selecting the id cell alone is enough to copy both columns. Row 2 is left out to show that
    // rows between selected ones are skipped.
    f->itemgrid->setCellSelected(1, 1, true);
    f->itemgrid->setCellSelected(3, 1, true);
    f->Command2_Click();
    const QString two = f->itemgrid->CellText(1, 1) + "," + f->itemgrid->CellText(1, 2) + "\r\n" +
                        f->itemgrid->CellText(3, 1) + "," + f->itemgrid->CellText(3, 2) + "\r\n";
    EXPECT_EQ(f->ids->text(), two);
    f->Command2_Click();
    EXPECT_EQ(f->ids->text(), two + two);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The result file: " id ,name" and CR LF per row, in grid order.
    f->itemgrid->setRowCount(2);
    f->itemgrid->setCellValue(1, 1, 1001);
    f->itemgrid->setCellValue(1, 2, "Rusty Dagger");
    f->itemgrid->setCellValue(2, 1, -7);
    f->itemgrid->setCellValue(2, 2, "Odd, Item");
    f->save_data_Click();
    EXPECT_EQ(dir.read("item_results.txt"), QByteArray(" 1001 ,Rusty Dagger\r\n-7 ,Odd, Item\r\n"));
    EXPECT_EQ(shown(), QStringList{"Saved in root folder to file 'item_results.txt'"});

    // An empty list writes nothing and says nothing; the older file stays.
    shown().clear();
    f->Command1_Click();
    EXPECT_EQ(f->item_name->text(), "");
    EXPECT_EQ(f->item_id->text(), "");
    EXPECT_EQ(f->itemgrid->RowCount(), 0);
    f->save_data_Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(dir.read("item_results.txt"), QByteArray(" 1001 ,Rusty Dagger\r\n-7 ,Odd, Item\r\n"));
    EXPECT_FALSE(f->ids->text().isEmpty());  // "Clear" keeps the collected lines
}

TEST_F(ItemSearch, DoneAndClosingOnlyHide)
{
    // Done and the window's close are both tried, since each must leave the same form object with
    // its contents.
    f = opener::open_window<Item_Search>();
    find("Dagger", "");
    f->Command3_Click();
    f->adv->setText("and hp>1");
    f->ids->setText("1001,Rusty Dagger\r\n");
    f->done_Click();
    EXPECT_FALSE(f->isVisible());
    f->show();
    f->close();
    EXPECT_FALSE(f->isVisible());
    // Delivers pending deferred deletes at once. A form that had scheduled its own deletion would
    // be gone here, so the checks below prove that closing only hid it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(forms::loaded<Item_Search>());
    EXPECT_EQ(forms::get<Item_Search>(), f);
    EXPECT_EQ(f->item_name->text(), "Dagger");
    EXPECT_EQ(f->itemgrid->RowCount(), 3);
    EXPECT_EQ(f->ids->text(), "1001,Rusty Dagger\r\n");
    EXPECT_TRUE(f->adv->isVisibleTo(f));
    EXPECT_EQ(f->adv->text(), "and hp>1");
}

// The main window's entries and hooks reach the finder and the stat sheet.
TEST_F(ItemSearch, MainWindowEntriesAndHooks)
{
    // Hidden first, so that being visible afterwards can only come from the menu entry.
    f->hide();
    EXPECT_TRUE(w->find_itemx->isEnabled());
    EXPECT_TRUE(w->itm_stsX->isEnabled());
    w->find_itemx->trigger();
    EXPECT_TRUE(f->isVisible());
    f->hide();

    // Starting an edit of column 2 of lootstuff shows the finder; column 1 does not.
    w->lootstuff->setRowCount(2);
    // Only ids are filled in. Row 2 never gets a name, so "Cloth Cap" on the sheet later must have
    // been looked up by its id.
    w->lootstuff->setCellValue(1, 1, 1002);
    w->lootstuff->setCellValue(2, 1, 1003);
    w->lootstuff->user_edit(1, 1, "1002");
    EXPECT_FALSE(f->isVisible());
    w->lootstuff->user_edit(1, 2, "x");
    EXPECT_TRUE(f->isVisible());

    // Without "Show Item Stats" a selection leaves the sheet alone.
    Module1::item_stats_follow = false;
    w->lootstuff->user_press(2, 3);
    EXPECT_FALSE(forms::loaded<Item_Stats>());

    // This entry both shows the sheet and turns following on; from here each selection in the loot
    // grid updates it.
    w->itm_stsX->trigger();
    ASSERT_TRUE(forms::loaded<Item_Stats>());
    Item_Stats* sheet = forms::get<Item_Stats>();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(Module1::item_stats_follow);
    w->lootstuff->user_press(1, 3);
    EXPECT_EQ(sheet->ITSname->text(), "Jagged Dagger    --  1002");
    w->lootstuff->user_key(Qt::Key_Down);
    EXPECT_EQ(sheet->ITSname->text(), "Cloth Cap    --  1003");

    // Closed by its close mark, the next selection loads it again, hidden, and fills it.
    sheet->Image1_Click();
    // Unlike the finder, the sheet is really destroyed on closing, but only when its deferred
    // delete is delivered, so that is forced before checking.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<Item_Stats>());
    // Following is still on although the sheet is gone, so moving up to row 1 creates a new one.
    w->lootstuff->user_key(Qt::Key_Up);
    ASSERT_TRUE(forms::loaded<Item_Stats>());
    EXPECT_FALSE(forms::get<Item_Stats>()->isVisible());
    EXPECT_EQ(forms::get<Item_Stats>()->ITSname->text(), "Jagged Dagger    --  1002");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

}  // namespace
