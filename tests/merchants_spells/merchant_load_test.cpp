/*
 * Checks what opening the editor repairs in the database and how a zone search fills the merchant
 * grid, which in turn fills the item grid. On opening, an NPC of class 41 with merchant_id 0 gets
 * a new list, and a merchant's list without rows gets a placeholder row. Repair tests therefore
 * insert their rows before open() and read the tables after it. Load tests go on from there:
 * load() searches a zone, then a press or key in the merchant grid shows the sell list.
 */
#include "merchant_fixture.h"

#include "ButtonEx.h"
#include "Wiring.h"
#include "merchant_lists.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

class MerchantLoad : public MerchantFixture {
protected:
    // The trigger has to go even when a test stops half-way, or it would refuse the list inserts
    // of later tests.
    void TearDown() override
    {
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_insert");
        MerchantFixture::TearDown();
    }
    void close_editor()
    {
        forms::unload<Merchant_Editor>();
        // A widget passed to deleteLater lives until its DeferredDelete event is handled; sending
        // those events here finishes the old window before the next open().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList load(const QString& zone)
    {
        e->zonename->setText(zone);
        shown().clear();
        e->search_Click();
        return column(e->merchant_grid, 1);
    }
};

// ---- the repair at every opening ----

TEST_F(MerchantLoad, MerchantsWithoutAListGetTheNextIdsInOrder)
{
    list(500, {{1, 5}});
    // Inserted before NPC 10, yet list ids follow NPC id order: 10 gets 501, one above the highest
    // list, and 11 gets 502.
    npc(11, "second", 41, 0);
    npc(10, "first", 41, 0);
    npc(12, "not a merchant", 1, 0);
    open();
    EXPECT_EQ(rows("SELECT id, merchant_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"10", "501"}, {"11", "502"}, {"12", "0"}}));
    EXPECT_EQ(list_of(501), QStringList{"1:1001"});
    EXPECT_EQ(list_of(502), QStringList{"1:1001"});
    EXPECT_EQ(list_of(500), QStringList{"1:5"});
    EXPECT_EQ(e->status->text(), ">Ready");
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MerchantLoad, FirstListOfAnEmptyTableIsOne)
{
    npc(10, "first", 41, 0);
    open();
    EXPECT_EQ(rows("SELECT merchantid, slot, item FROM merchantlist"), (QList<QStringList>{{"1", "1", "1001"}}));
}

// A merchant whose list has no rows yet keeps it to itself: a new list never takes its id.
TEST_F(MerchantLoad, NewListsPassListIdsThatHaveNoRowsYet)
{
    list(500, {{1, 5}});
    // Counting only merchantlist rows would make the next id 500 + 1 = 501, which this merchant
    // already holds; NPC 11 must get 502.
    npc(10, "waiting", 41, 501);
    npc(11, "new", 41, 0);
    open();
    EXPECT_EQ(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=11"), "502");
    EXPECT_EQ(list_of(501), QStringList{"1:1001"});
    EXPECT_EQ(list_of(502), QStringList{"1:1001"});
}

// Only merchants' list ids count: another NPC's merchant_id names no list.
TEST_F(MerchantLoad, NewListIdsIgnoreOtherNpcsAndStopWhereTheColumnEnds)
{
    list(500, {{1, 5}});
    npc(10, "new", 41, 0);
    npc(12, "not a merchant", 1, 2147483647);
    open();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=10"), "501");
    EXPECT_EQ(list_of(501), QStringList{"1:1001"});
    close_editor();

    // A merchant holds the largest id there is: the next would not fit. Said once; the editor opens, and
    // lists without rows still get theirs.
    npc(13, "top", 41, 2147483647);
    // NPCs 14 and 15 need the id 2147483647 + 1, which does not fit, so both keep 0 and one
    // message counts them. NPC 16 already has an id and needs only the placeholder row.
    npc(14, "another new", 41, 0);
    npc(15, "and one more", 41, 0);
    npc(16, "empty list", 41, 600);
    shown().clear();
    open();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "2 merchants without a sell list were left without one: the next list id: \"merchantid\" "
                          "cannot hold \"2147483648\": it holds whole numbers from -2147483648 to 2147483647.");
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->status->text(), ">Ready");
    EXPECT_EQ(rows("SELECT merchant_id FROM npc_types WHERE id IN (14, 15) ORDER BY id"),
              (QList<QStringList>{{"0"}, {"0"}}));
    EXPECT_EQ(list_of(600), QStringList{"1:1001"});
    EXPECT_EQ(list_of(2147483647), QStringList{"1:1001"});
    EXPECT_EQ(list_of(0), QStringList{});  // no list is made for "no list"
}

TEST_F(MerchantLoad, ListWithoutRowsGetsOnePlaceholderAndReopeningAddsNothing)
{
    for (int id : {10, 11, 12})
        npc(id, QString("shared %1").arg(id), 41, 7);
    npc(13, "lone", 41, 8);
    npc(14, "stocked", 41, 9);
    npc(15, "not a merchant", 1, 20);
    list(9, {{1, 5}, {2, 6}});
    open();
    EXPECT_EQ(list_of(7), QStringList{"1:1001"});
    EXPECT_EQ(list_of(8), QStringList{"1:1001"});
    EXPECT_EQ(list_of(9), (QStringList{"1:5", "2:6"}));
    EXPECT_EQ(list_of(20), QStringList{});
    const QList<QStringList> before = rows("SELECT * FROM merchantlist ORDER BY merchantid, slot");
    close_editor();
    open();
    EXPECT_EQ(rows("SELECT * FROM merchantlist ORDER BY merchantid, slot"), before);
}

TEST_F(MerchantLoad, RepairSendsTheSameStatementsForFewAndManyMerchants)
{
    // Resets the database, then counts only the statements sent while open() runs. Each round adds
    // two merchants, one for each kind of repair, so 300 rounds must end with 600 list rows.
    const auto statements_for = [&](int merchants) {
        testdb::reset();
        for (int i = 1; i <= merchants; ++i) {
            npc(i, QString("m%1").arg(i), 41, 0);                // no list
            npc(100000 + i, QString("e%1").arg(i), 41, 50000 + i);  // a list without rows
        }
        const long long before = data::statements_sent();
        open();
        const long long sent = data::statements_sent() - before;
        EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), QString::number(2 * merchants));
        close_editor();
        return sent;
    };
    // Equal counts for 3 and 300 mean that no statement is sent per merchant.
    EXPECT_EQ(statements_for(3), statements_for(300));
}

TEST_F(MerchantLoad, RefusedRepairShowsTheReasonAndChangesNothing)
{
    npc(10, "first", 41, 0);
    npc(11, "empty", 41, 30);
    testdb::exec("CREATE TRIGGER refuse_list_insert BEFORE INSERT ON merchantlist FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no new lists today'");
    open();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("no new lists today"));
    // With the list insert refused, the merchant must not keep a new id, since it would name a
    // list that was never made.
    EXPECT_EQ(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=10"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
    EXPECT_TRUE(forms::loaded<Merchant_Editor>());
    EXPECT_EQ(e->status->text(), ">Ready");
    // Still usable.
    EXPECT_EQ(load("ALL").size(), 2);
}

// ---- Load ----

TEST_F(MerchantLoad, LoadListsTheMerchantsOfTheZoneOnce)
{
    npc(10, "Anna", 41, 1);
    for (int g : {1, 2, 3})
        spawn(10, g, "qeynos");
    npc(11, "Bob", 41, 2);
    spawn(11, 4, "qeynos");
    npc(12, "Carl", 1, 3);
    spawn(12, 5, "qeynos");
    npc(13, "Dora", 41, 4);
    spawn(13, 6, "freeport");
    npc(14, "Eve", 41, 5);
    // Without its spawngroup row this spawn is not found by zone; ALL lists Eve all the same, and
    // also anna, who has no spawn.
    spawn(14, 7, "qeynos", false);
    npc(15, "anna", 41, 6);
    // Only "ALL" in capitals lists everyone; "all" and an empty zone find nobody and give the
    // message.
    const struct {
        const char* zone;
        QStringList names;
    } cases[] = {
        {"qeynos", {"Anna", "Bob"}},
        {"ALL", {"Anna", "Bob", "Dora", "Eve", "anna"}},
        {"all", {}},
        {"", {}},
    };
    open();
    for (const auto& c : cases) {
        QStringList names = load(c.zone);
        names.sort();
        EXPECT_EQ(names, c.names) << c.zone;
        EXPECT_EQ(shown(), c.names.isEmpty() ? QStringList{"No Merchants Found!"} : QStringList{}) << c.zone;
        EXPECT_EQ(e->status->text(), ">Ready");
    }
    load("qeynos");
    EXPECT_EQ(column(e->merchant_grid, 2), (QStringList{"1", "2"}));
}

TEST_F(MerchantLoad, ZoneNameComesFromTheMainWindow)
{
    // Set before open(), because the editor takes the zone over while it opens.
    w->zone_text->setText("qeynos");
    open();
    EXPECT_EQ(e->zonename->text(), "qeynos");
}

// Column 2 numbers the rows, so the ids left show which ones were kept: of A, B, A, A rows 1 and 2
// stay. Five equal names in a row catch a loop that skips the row moving up after a removal. Names
// that differ in case count as different.
TEST(MerchantNames, EachNameStaysOnceInItsFirstRow)
{
    const struct {
        QStringList names;
        QStringList kept;
        QStringList ids;
    } cases[] = {
        {{"A", "B", "A", "A"}, {"A", "B"}, {"1", "2"}},
        {{"x", "x", "x", "x", "x"}, {"x"}, {"1"}},
        {{"A", "a"}, {"A", "a"}, {"1", "2"}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        qv::IGrid g;
        g.AddCol("NAME");
        g.AddCol("Merchant_Id");
        for (int i = 0; i < c.names.size(); ++i) {
            g.AddRow();
            g.setCellValue(i + 1, 1, c.names[i]);
            g.setCellValue(i + 1, 2, i + 1);
        }
        merchant::remove_duplicate_names(g);
        QStringList names, ids;
        for (int r = 1; r <= g.RowCount(); ++r) {
            names << g.CellText(r, 1);
            ids << g.CellText(r, 2);
        }
        EXPECT_EQ(names, c.kept) << c.names.join(",").toStdString();
        EXPECT_EQ(ids, c.ids);
    }
}

// ---- the sell list ----

TEST_F(MerchantLoad, SellListShowsItsItemsInSlotOrder)
{
    npc(10, "Anna", 41, 1);
    npc(11, "Bob", 41, 2);
    item(1001, "Bread");
    item(1002, "Water");
    item(1003, "Cloak");
    // Item 9999 has no items row, so slot 4 never reaches the grid and three of the four rows
    // show.
    list(1, {{2, 1001}, {3, 1002}, {1, 1003}, {4, 9999}});  // slot order is not item order
    list(2, {{1, 1002}});
    open();
    load("ALL");
    const int anna = column(e->merchant_grid, 1).indexOf("Anna") + 1;
    // indexOf counts from 0 and grid rows from 1; with two merchants the other row is 3 - anna, so
    // 1 gives 2 and 2 gives 1.
    const int bob = 3 - anna;
    e->merchant_grid->user_press(anna, 1, qv::IGrid::RightButton);
    EXPECT_EQ(column(e->items_grid, 1), (QStringList{"Cloak", "Bread", "Water"}));
    EXPECT_EQ(column(e->items_grid, 2), (QStringList{"1003", "1001", "1002"}));
    EXPECT_EQ(column(e->items_grid, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(e->items_grid, 4), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(Module1::record_count, 3);
    EXPECT_EQ(e->status->text(), ">Ready");

    // A press below the rows, and a key with no current row, load nothing.
    e->merchant_grid->user_press(0, 1);
    EXPECT_EQ(e->items_grid->RowCount(), 3);
    // The key handler takes no row and goes by the grid's current cell, so that is set before each
    // call.
    e->merchant_grid->setCurCell(0, 0);
    e->merchant_grid_GridKeyEvent();
    EXPECT_EQ(e->items_grid->RowCount(), 3);
    // A key move loads the current row's list.
    e->merchant_grid->setCurCell(bob, 1);
    e->merchant_grid_GridKeyEvent();
    EXPECT_EQ(column(e->items_grid, 1), QStringList{"Water"});
}

// ---- from the main window ----

TEST_F(MerchantLoad, MainWindowOpensOneEditorFromTheMenuAndTheColumnButton)
{
    wire_merchants_spells(*w);
    EXPECT_TRUE(w->merchx->isEnabled());
    // A second request while the first load runs reaches the window being loaded.
    QTimer::singleShot(0, w, [this] { w->merchx->trigger(); });
    w->merchx->trigger();
    QCoreApplication::processEvents();
    int editors = 0;
    // Hidden top-level windows are in this list too, so a second editor would be counted even if
    // it was never shown.
    for (QWidget* t : QApplication::topLevelWidgets())
        editors += qobject_cast<Merchant_Editor*>(t) != nullptr;
    EXPECT_EQ(editors, 1);
    ASSERT_TRUE(forms::loaded<Merchant_Editor>());
    EXPECT_TRUE(forms::get<Merchant_Editor>()->isVisible());
    close_editor();

    w->NPCGRID->setRowCount(1);
    w->NPCGRID->setCurCell(1, 16);
    w->NPCGRID_CellMouseEvent(1, 1, 16);
    // Emitting Click works on a disabled button as well, so the enabled state is checked on its
    // own.
    EXPECT_TRUE(w->ButtonEx1->isEnabled());
    emit w->ButtonEx1->Click();
    ASSERT_TRUE(forms::loaded<Merchant_Editor>());
    EXPECT_TRUE(forms::get<Merchant_Editor>()->isVisible());
}

TEST_F(MerchantLoad, MerchantMadeInTheMainWindowShowsAfterLoad)
{
    npc(20, "Zed", 1, 0);
    // Item 1001 is what the new list starts with; without its items row the sell list would show
    // nothing.
    item(1001, "Bread");
    w->NPCGRID->setRowCount(1);
    // The create action gets its NPC from the current row of this grid, so the row must match the
    // stored NPC 20.
    w->NPCGRID->setCellValue(1, 1, 20);
    w->NPCGRID->setCellValue(1, 2, "Zed");
    w->NPCGRID->setCurCell(1, 2);
    w->merchant_createx->trigger();
    open();
    EXPECT_EQ(load("ALL"), QStringList{"Zed"});
    e->merchant_grid->user_press(1, 1);
    EXPECT_EQ(column(e->items_grid, 1), QStringList{"Bread"});
}

}  // namespace
