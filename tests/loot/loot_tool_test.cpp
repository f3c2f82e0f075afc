/*
 * Presses the buttons of the loot_tool window against a test database and checks the
 * loottable_entries rows, the texts gathered by shown() and the window's own text box. The ADD
 * tests fill the main grid first, because Execute ADD takes its loot tables from column 15 there,
 * and then emit the button's Click signal. The links made by Execute ADD carry probability 99, and
 * Execute DELETE picks its rows by that value alone, so a change to it must be made on both sides.
 */
#include "ButtonEx.h"
#include "CrLfTextBox.h"
#include "LiteBtnCtrl.h"
#include "MainWindowFixture.h"
#include "loot_tool.h"
#include "RowsFreeAtBox.h"

#include "Connection.h"

namespace {

class LootTool : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A new window holds "1" in Loot_id, and lootdrop 1 is among the rows below, so a test
        // that presses Execute ADD without typing an id still names a lootdrop that exists.
        t = forms::get<loot_tool>();
        // The lootdrops the tests link ("Execute ADD" links only a lootdrop that has its row).
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (1, 'one'), (4, 'four'), (8, 'eight'), (12, 'twelve'), "
                     "(55, 'fifty-five')");
    }
    // Lists NPCs in the main grid with these loot table cells (an invalid value: an empty cell).
    void list_npcs(const QVariantList& loottables)
    {
        // Only grid cells are filled, no npc_types rows. Grid rows count from 1 and the list from
        // 0, so the first loot table goes to row 1 as NPC 501.
        w->NPCGRID->setRowCount(int(loottables.size()));
        for (int r = 1; r <= loottables.size(); ++r) {
            w->NPCGRID->setCellValue(r, 1, 500 + r);
            w->NPCGRID->setCellValue(r, 15, loottables[r - 1]);
        }
    }
    static QList<QStringList> links()
    {
        return testdb::rows("SELECT loottable_id, lootdrop_id, multiplier, probability, droplimit, mindrop "
                            "FROM loottable_entries ORDER BY loottable_id, lootdrop_id");
    }
    loot_tool* t = nullptr;
};

TEST_F(LootTool, OpensWithItsDesignTexts)
{
    EXPECT_EQ(t->windowTitle(), "LOOTDROP Distribution Tool v1.1");
    EXPECT_EQ(t->Loot_id->text(), "1");
    EXPECT_EQ(t->loot_contents->text(), "EMPTY");
    EXPECT_TRUE(t->loot_contents->isReadOnly());
    EXPECT_TRUE(t->help->text().startsWith("The selected LOOTDROP_ID will be given"));
    EXPECT_FALSE(t->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(t->windowOpacity(), 1.0);
    EXPECT_EQ(t->Label1->text(), "LOOTDROP ID");
    EXPECT_EQ((QStringList{t->accept->Caption(), t->LiteBtnCtrl2->Caption(), t->LiteBtnCtrl3->Caption(),
                           t->LiteBtnCtrl1->Caption()}),
              (QStringList{"Execute ADD", "View LOOT Content", "Execute DELETE", "Cancel"}));
}

// Five rows lead to one new link: the second 7 is a duplicate, 0 and the empty cell name no loot
// table, and 9 has its link already.
TEST_F(LootTool, AddLinksTheLootdropOnceIntoEachListedLoottable)
{
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (9, 55, 100)");
    list_npcs({7, 7, 0, QVariant(), 9});
    Module1::current_loottable_id = 40;
    Module1::current_lootdrop_id = 10;
    t->Loot_id->setText("55");
    emit t->accept->Click();
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    // 9 was linked already: the existing link stays as it was.
    const QList<QStringList> once = {{"7", "55", "1", "99", "1", "0"}, {"9", "55", "1", "100", "0", "0"}};
    EXPECT_EQ(links(), once);
    emit t->accept->Click();
    EXPECT_EQ(links(), once);
    EXPECT_EQ(Module1::current_loottable_id, 40);
    EXPECT_EQ(Module1::current_lootdrop_id, 10);
}

// A link added into the loot table the main window shows appears in its panel, so "Save Loot" keeps it.
TEST_F(LootTool, AddIntoTheShownLoottableShowsInThePanelAndSurvivesSaveLoot)
{
    testdb::exec("INSERT INTO loottable (id, name) VALUES (7, 'seven')");
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (10, 'ten')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (10, 1001, 50)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (7, 10, 100)");
    list_npcs({7});
    w->NPCGRID->setCurCell(1, 2);
    Module1::current_loottable_id = 7;
    w->load_loottable_grids();
    w->load_lootdrop_items();
    t->Loot_id->setText("55");
    emit t->accept->Click();
    // The two rows are lootdrops 10 and 55. The current lootdrop stays 10, so the refresh does not
    // move the user to the new link.
    EXPECT_EQ(w->lootid->RowCount(), 2);
    EXPECT_EQ(Module1::current_lootdrop_id, 10);
    // This is the main window's button. The tool has a member of the same name, t->LiteBtnCtrl3,
    // which runs Execute DELETE and would remove the new link with its probability of 99.
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(links(), (QList<QStringList>{{"7", "10", "1", "100", "0", "0"}, {"7", "55", "1", "99", "1", "0"}}));
}

// A typo such as 99999 names no lootdrop: linking it would give every listed loot table a link to nothing.
TEST_F(LootTool, AddRefusesALootdropWithoutItsRow)
{
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (77, 1001)");  // items, but no row
    list_npcs({7, 8, 9});
    for (const char* typed : {"99999", "77"}) {
        shown().clear();
        t->Loot_id->setText(typed);
        emit t->accept->Click();
        EXPECT_EQ(shown(), QStringList{QStringLiteral("Lootdrop %1 does not exist (there is no lootdrop row with that "
                                                      "id): nothing was linked.")
                                           .arg(typed)});
        EXPECT_TRUE(links().isEmpty()) << typed;
    }
}

// Any id the lootdrop columns hold (int unsigned) is taken; an id no lootdrop row has is refused as any other.
TEST_F(LootTool, AddTakesEveryIdTheLootdropColumnHolds)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (2147483648, 'past int'), (4294967295, 'last')");
    list_npcs({7});
    const QString missing = "Lootdrop %1 does not exist (there is no lootdrop row with that id): nothing was linked.";
    // 2147483648 is one more than a signed 32-bit int holds, and 4294967295 is the largest
    // unsigned one. If -1 were wrapped to unsigned it would become 4294967295, which has a row
    // here and would be linked, so its refusal also shows that the number is not wrapped.
    const struct {
        const char* typed;
        QString said;
        const char* linked;  // the lootdrop linked into loot table 7; null: none
    } cases[] = {
        {"2147483648", "DONE!", "2147483648"},
        {"4294967295", "DONE!", "4294967295"},
        {"4294967296", missing.arg("4294967296"), nullptr},
        {"-1", missing.arg("-1"), nullptr},
        {"1e30", "The LOOTDROP ID \"1e30\" is too large for a lootdrop id: nothing was added.", nullptr},
    };
    for (const auto& c : cases) {
        testdb::exec("DELETE FROM loottable_entries");
        // CHECKSUM TABLE returns the table name and then the checksum, hence value(1).
        const QString before = testdb::rows("CHECKSUM TABLE loottable_entries").first().value(1);
        shown().clear();
        t->Loot_id->setText(c.typed);
        emit t->accept->Click();
        EXPECT_EQ(shown(), QStringList{c.said}) << c.typed;
        if (c.linked)
            EXPECT_EQ(links(), (QList<QStringList>{{"7", c.linked, "1", "99", "1", "0"}})) << c.typed;
        else
            EXPECT_EQ(testdb::rows("CHECKSUM TABLE loottable_entries").first().value(1), before) << c.typed;
    }
}

// The lootdrop is looked up with a lock until its links are committed; the refusal waits for the user only after
// that lock is let go: another session can add the lootdrop meanwhile.
TEST_F(LootTool, AMissingLootdropIsSaidWithNoLockHeld)
{
    list_npcs({7});
    t->Loot_id->setText("99999");
    // The message appears inside the Click() below, so the competing INSERT is handed over
    // beforehand. An empty refused list then means that it went through while the message was
    // open.
    RowsFreeAtBox box({"INSERT INTO lootdrop (id, name) VALUES (99999, 'added meanwhile')"});
    emit t->accept->Click();
    ASSERT_EQ(box.boxes.size(), 1);
    EXPECT_TRUE(box.boxes[0].startsWith("Lootdrop 99999 does not exist")) << box.boxes[0].toStdString();
    EXPECT_EQ(box.refused, QStringList{});
    // Lootdrop 99999 exists by now, but the press was already refused and does not look again.
    EXPECT_TRUE(links().isEmpty());
}

// 3000 grid rows hold 1500 distinct loot tables, which makes two inserts, of 1000 and 500. Sent
// with the duplicates they would take three, one statement above the limit of five.
TEST_F(LootTool, AddOverManyLoottablesSendsOneInsertPerThousand)
{
    QVariantList tables;
    for (int i = 1; i <= 1500; ++i)
        tables << i << i;  // every loot table twice
    list_npcs(tables);
    t->Loot_id->setText("4");
    const long long before = data::statements_sent();
    emit t->accept->Click();
    EXPECT_LE(data::statements_sent() - before, 5);  // the lootdrop's row, two inserts, begin and commit at most
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id=4 AND probability=99"), "1500");
}

// Loot_id still holds "1", which has its row, so the refusal comes from the empty grid and not
// from the lootdrop.
TEST_F(LootTool, AddWithoutListedNpcsWritesNothing)
{
    emit t->accept->Click();
    EXPECT_EQ(shown(), QStringList{"No NPC's in Main GRID- run a search first"});
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(LootTool, RefusedStatementsShowTheServerMessageNotDone)
{
    list_npcs({7});
    testdb::exec("ALTER TABLE loottable_entries RENAME TO loottable_entries_away");
    // The destructor renames the table back even when ASSERT_EQ leaves the test early; otherwise
    // the tests that follow would find no loottable_entries.
    struct Undo {
        ~Undo() { testdb::exec("ALTER TABLE loottable_entries_away RENAME TO loottable_entries"); }
    } undo;
    emit t->accept->Click();
    emit t->LiteBtnCtrl3->Click();
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[0].startsWith("Execute ADD stopped")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[1].startsWith("Execute DELETE stopped")) << shown()[1].toStdString();
    EXPECT_FALSE(shown().contains("DONE!"));
}

// The grid is empty and Loot_id holds "1", yet the links of lootdrops 1 and 5 both go: neither
// narrows the deletion. 98.5 stays, so the probability is compared exactly and not after rounding
// to 99.
TEST_F(LootTool, DeleteRemovesEveryLinkOfProbability99)
{
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES "
                 "(1, 1, 99), (2, 5, 99), (2, 6, 98.5), (3, 1, 100)");
    emit t->LiteBtnCtrl3->Click();
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_EQ(testdb::rows("SELECT loottable_id, lootdrop_id FROM loottable_entries ORDER BY loottable_id"),
              (QList<QStringList>{{"2", "6"}, {"3", "1"}}));
}

TEST_F(LootTool, ViewListsTheNamesOfItemsThatExist)
{
    testdb::exec("INSERT INTO items (id, Name) VALUES (1001, 'Rusty Dagger'), (1002, 'Cloth Cap')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (5, 1001), (5, 1002), (5, 4444), "
                 "(6, 4444)");
    const struct {
        const char* typed;
        QStringList names;  // in any order: the query asks for none
        const char* text;
    } cases[] = {{"5", {"Rusty Dagger", "Cloth Cap"}, nullptr},
                 {"6", {}, "LOOTDROP id DOES NOT EXIST"},  // entries, but their item is gone
                 {"7", {}, "LOOTDROP id DOES NOT EXIST"}};
    for (const auto& c : cases) {
        t->Loot_id->setText(c.typed);
        emit t->LiteBtnCtrl2->Click();
        if (c.text) {
            EXPECT_EQ(t->loot_contents->text(), c.text);
            continue;
        }
        const QString text = t->loot_contents->text();
        // The last name ends in CR LF too, so splitting leaves an empty part behind, which
        // SkipEmptyParts drops.
        EXPECT_TRUE(text.endsWith("\r\n"));
        QStringList got = text.split("\r\n", Qt::SkipEmptyParts);
        got.sort();
        QStringList want = c.names;
        want.sort();
        EXPECT_EQ(got, want);
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(LootTool, ViewLogsTheQueryWithTheTypedIdButNeverRunsIt)
{
    testdb::exec("INSERT INTO items (id, Name) VALUES (1001, 'Rusty Dagger'), (1002, 'Cloth Cap')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (5, 1001), (6, 1002)");
    // The server reads the text as the number it starts with; the rest stays text.
    t->Loot_id->setText("5' OR '1'='1");
    // Spliced into the query unescaped, the text would make the condition true for each entry and
    // list the Cloth Cap of lootdrop 6 as well.
    emit t->LiteBtnCtrl2->Click();
    EXPECT_EQ(t->loot_contents->text(), "Rusty Dagger\r\n");
    const QString log = QString::fromUtf8(dir.read("logfile.txt"));
    const QString line = log.split("\n").filter("User pressed SEARCH criteria:").value(0).trimmed();
    EXPECT_TRUE(line.startsWith("User pressed SEARCH criteria:SELECT ")) << line.toStdString();
    // Each typed quote is logged as two, which keeps the whole text one SQL string.
    EXPECT_TRUE(line.contains("lootdrop_id = '5'' OR ''1''=''1'")) << line.toStdString();
}

TEST_F(LootTool, CancelDestroysTheWindow)
{
    t->Loot_id->setText("77");
    emit t->LiteBtnCtrl1->Click();
    EXPECT_FALSE(forms::loaded<loot_tool>());
    // The window counts as unloaded at once, but its object is deleted later. The test does not
    // return to an event loop, so the pending deletion is delivered by hand before a new window is
    // asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(forms::get<loot_tool>()->Loot_id->text(), "1");
}

}  // namespace
