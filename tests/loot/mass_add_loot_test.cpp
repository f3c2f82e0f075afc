/*
 * Drives the mass_add_loot window from a list of item names to rows in the main window's lootstuff
 * grid. Quick-link buttons add names from resources/special_drops.txt to Text1, Identify
 * (Command1) looks the names up in items and puts an id before each, and Command2 and Command4
 * turn the result into replaced or appended rows. The order matters: the file must exist before
 * the window opens, since the captions are read then, and both grid buttons stay disabled until an
 * Identify leaves no name unknown.
 */
#include "CrLfTextBox.h"
#include "MainWindowFixture.h"
#include "mass_add_loot.h"

#include "Connection.h"
#include "GridRows.h"

namespace {

// Groups of the quick-link file: caption, count line, entries.
QByteArray drops_file(int groups, int first_entries = 2)
{
    // drops_file(1) gives the lines Group 0, 2, "Rusty Mace",1 and Item 1,2. The first name alone
    // is quoted, so the tests also cover the removal of quotes; a later group g has the single
    // entry Item g*10, such as Item 30 for group 3.
    QByteArray out;
    for (int g = 0; g < groups; ++g) {
        const int n = g == 0 ? first_entries : 1;
        out += QByteArray("Group ") + QByteArray::number(g) + "\r\n" + QByteArray::number(n) + "\r\n";
        for (int e = 0; e < n; ++e)
            out += (g == 0 && e == 0 ? QByteArray("\"Rusty Mace\"") : "Item " + QByteArray::number(g * 10 + e)) +
                   "," + QByteArray::number(e + 1) + "\r\n";
    }
    return out;
}

class MassLoot : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (auto [id, name] : {std::pair{1001, "Cloth Cap"}, {1002, "Rusty Dagger"}, {1003, "Rusty Mace"},
                                {1004, "Cloth Sleeves"}, {3000, "Twin Blade"}, {2999, "Twin Blade"}})
            testdb::exec("INSERT INTO items (id, Name) VALUES (?, ?)", {id, name});
        dir.write("resources/special_drops.txt", drops_file(12));
    }
    mass_add_loot* open()
    {
        // m is null until this has run and dangles after an unload, so a test calls open() before
        // identify() or any click.
        m = forms::get<mass_add_loot>();
        return m;
    }
    void identify(const QString& text)
    {
        m->Text1->setText(text);
        m->Command1->click();
    }
    QList<QStringList> loot_rows() const { return grid_rows(*w->lootstuff, 8); }
    void two_rows_in_lootstuff()
    {
        w->lootstuff->setRowCount(2);
        for (int r = 1; r <= 2; ++r) {
            const QVariant cells[] = {5000 + r, "old", "YES", 50, 2, 1, 60, 1};
            for (int c = 1; c <= 8; ++c)
                w->lootstuff->setCellValue(r, c, cells[c - 1]);
        }
    }
    mass_add_loot* m = nullptr;
};

TEST_F(MassLoot, OpensTopMostWithItsDesignAndTheQuickLinkCaptions)
{
    open();
    EXPECT_EQ(m->windowTitle(), "Mass Loot Addition Tool");
    EXPECT_TRUE(m->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m->Text1->text(), "Cloth Cap\r\nRusty Dagger\r\nCloth Sleeves\r\nRusty Mace\r\n");
    EXPECT_EQ(m->Command1->text(), "1.                        Identify");
    EXPECT_EQ(m->Command2->text(), "2a.      REPLACE  LOOTDROP");
    EXPECT_EQ(m->Command4->text(), "2b.        APPEND LOOTDROP");
    EXPECT_EQ(m->Command3->text(), "Make  NEW LOOTDROP");
    EXPECT_FALSE(m->Command2->isEnabled());
    EXPECT_FALSE(m->Command4->isEnabled());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m->loot1[i]->text(), QString("Group %1").arg(i));
        EXPECT_TRUE(m->loot1[i]->isEnabled());
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MassLoot, QuickLinkFileMissingOrShort)
{
    // In the last case the ten bytes cut off are exactly the entry "Item 2,3" with its line end:
    // the count says 3, two entries are left, and the group is unusable. In the case before it,
    // the five groups ahead of the bad count keep working.
    const struct {
        QByteArray content;  // empty: no file
        int usable;
        const char* says;
    } cases[] = {{"", 0, "could not be read"},
                 {drops_file(3), 3, "holds only 3 of the 12"},
                 {drops_file(5) + "Group 5\r\nmany\r\n", 5, "\"many\""},
                 {drops_file(1, 3).left(drops_file(1, 3).size() - 10), 0, "ends inside the entries of \"Group 0\""}};
    for (const auto& c : cases) {
        QFile::remove(dir.file("resources/special_drops.txt"));
        if (!c.content.isEmpty())
            dir.write("resources/special_drops.txt", c.content);
        shown().clear();
        open();
        ASSERT_EQ(shown().size(), 1) << c.says;
        EXPECT_TRUE(shown()[0].contains("resources/special_drops.txt")) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains(c.says)) << shown()[0].toStdString();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(m->loot1[i]->isEnabled(), i < c.usable) << c.says << " " << i;
        // The rest of the window works.
        identify("Cloth Cap");
        EXPECT_EQ(m->Text1->text(), "1001  Cloth Cap\r\n");
        // The captions are read when the window is built, so the old one must be gone before the
        // next case opens its own.
        forms::unload<mass_add_loot>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MassLoot, QuickLinkAppendsItsNamesBelowTheList)
{
    open();
    m->Text1->setText("Cloth Cap\r\n");
    m->loot1[0]->click();
    EXPECT_EQ(m->Text1->text(), "Cloth Cap\r\nRusty Mace\r\nItem 1\r\n");
    // A caption that the file no longer holds appends nothing.
    dir.write("resources/special_drops.txt", "Other\r\n1\r\nCloth Cap,1\r\n");
    // The button keeps the caption it got at opening, while a press reads the file again and
    // searches it for that caption.
    m->loot1[1]->click();
    EXPECT_EQ(m->Text1->text(), "Cloth Cap\r\nRusty Mace\r\nItem 1\r\n");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("\"Group 1\" is no longer in")) << shown()[0].toStdString();
}

TEST_F(MassLoot, IdentifyTrimsAndSkipsBlankLines)
{
    open();
    identify("Cloth Cap\r\n\r\n  Rusty Mace  \r\n   \r\n");
    EXPECT_EQ(m->Text1->text(), "1001  Cloth Cap\r\n1003  Rusty Mace\r\n");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(m->Command2->isEnabled());
    EXPECT_TRUE(m->Command4->isEnabled());
    // The identified lines are no item names; Restore List gives the plain names back.
    m->Command1->click();
    EXPECT_EQ(shown(), QStringList{"one or more items did not identify - item id=0 in textbox"});
    EXPECT_EQ(m->Text1->text(), "0  1001  Cloth Cap\r\n0  1003  Rusty Mace\r\n");
    EXPECT_TRUE(m->Command2->isEnabled());  // stays on once on
    // Restore_list writes the names as the last Identify read them. Here that was the second run,
    // so they still carry the ids of the first.
    m->Restore_list->click();
    EXPECT_EQ(m->Text1->text(), "1001  Cloth Cap\r\n1003  Rusty Mace\r\n");
}

TEST_F(MassLoot, IdentifyTakesTheServersComparisonAndFirstRow)
{
    open();
    const QString first = testdb::scalar("SELECT id FROM items WHERE name = 'twin blade'");
    // The name must match as a whole but not in case: "twin blade" finds Twin Blade, "Rusty" finds
    // nothing. The text keeps the typed spelling. The two unknown names keep both buttons off
    // although the others have ids.
    identify("twin blade\r\nCLOTH CAP\r\nNo Such Thing\r\nRusty");
    EXPECT_EQ(m->Text1->text(), first + "  twin blade\r\n1001  CLOTH CAP\r\n0  No Such Thing\r\n0  Rusty\r\n");
    EXPECT_EQ(shown(), QStringList{"one or more items did not identify - item id=0 in textbox"});
    EXPECT_FALSE(m->Command2->isEnabled());
    EXPECT_FALSE(m->Command4->isEnabled());
}

TEST_F(MassLoot, IdentifyOfManyNamesSendsOneQueryPerBatch)
{
    open();
    QString text;
    QString want;
    for (int i = 0; i < 200; ++i) {
        const char* name = i % 3 == 0 ? "Rusty Dagger" : i % 3 == 1 ? "Cloth Sleeves" : "Twin Blade";
        text += QString(name) + "\r\n";
    }
    const QString twin = testdb::scalar("SELECT id FROM items WHERE name = 'Twin Blade'");
    for (int i = 0; i < 200; ++i)
        want += (i % 3 == 0 ? "1002  Rusty Dagger" : i % 3 == 1 ? "1004  Cloth Sleeves" : twin + "  Twin Blade") +
                QString("\r\n");
    // The 200 lines hold three distinct names. The count starts after the query for the Twin Blade
    // id, which would otherwise use up the one statement allowed.
    const long long before = data::statements_sent();
    identify(text);
    EXPECT_LE(data::statements_sent() - before, 1);
    EXPECT_EQ(m->Text1->text(), want);
    EXPECT_EQ(m->names().size(), 200);
}

// A wholly empty text is refused, while a text of blank lines passes as a list of no names and
// enables the buttons, as NoIdentifiedNamesNeverDivideByZero shows.
TEST_F(MassLoot, EmptyListIsRefused)
{
    open();
    identify("");
    EXPECT_EQ(shown(), QStringList{"Add items first by Clicking on 'Item Search'"});
    EXPECT_FALSE(m->Command2->isEnabled());
}

TEST_F(MassLoot, ReplaceAndAppendSpreadTheChance)
{
    open();
    identify("Cloth Cap\r\nRusty Dagger\r\nRusty Mace\r\n");
    two_rows_in_lootstuff();
    m->Command2->click();
    // 100 / 3 leaves 33 for each row, the remainder is dropped, and the two old rows are gone.
    EXPECT_EQ(loot_rows(), (QList<QStringList>{{"1001", "Cloth Cap", "NO", "33", "1", "0", "127", "1"},
                                               {"1002", "Rusty Dagger", "NO", "33", "1", "0", "127", "1"},
                                               {"1003", "Rusty Mace", "NO", "33", "1", "0", "127", "1"}}));
    identify("Cloth Sleeves\r\nCloth Cap\r\n");
    two_rows_in_lootstuff();
    m->Command4->click();
    // Two old and two new rows share 100, which is 25 each. The old rows change only in column 4,
    // from 50 to 25.
    EXPECT_EQ(loot_rows(), (QList<QStringList>{{"5001", "old", "YES", "25", "2", "1", "60", "1"},
                                               {"5002", "old", "YES", "25", "2", "1", "60", "1"},
                                               {"1004", "Cloth Sleeves", "NO", "25", "1", "0", "127", "1"},
                                               {"1001", "Cloth Cap", "NO", "25", "1", "0", "127", "1"}}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(MassLoot, NoIdentifiedNamesNeverDivideByZero)
{
    open();
    identify("  \r\n\r\n");
    // Command2 has to be enabled here, since click() on a disabled Qt button does nothing and the
    // refusal would go untested.
    ASSERT_TRUE(m->Command2->isEnabled());
    two_rows_in_lootstuff();
    const auto before = loot_rows();
    m->Command2->click();
    EXPECT_EQ(loot_rows(), before);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("No item was identified"));
    // Appending nothing to two rows spreads the chance over the two.
    m->Command4->click();
    EXPECT_EQ(w->lootstuff->RowCount(), 2);
    EXPECT_EQ(w->lootstuff->CellText(1, 4), "50");
    w->lootstuff->setRowCount(0);
    shown().clear();
    // No rows and no names would make the divisor 0, so the press is refused with the same
    // message.
    m->Command4->click();
    EXPECT_EQ(w->lootstuff->RowCount(), 0);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("No item was identified"));
}

TEST_F(MassLoot, FailedIdentificationNeverKeepsEarlierIds)
{
    open();
    identify("Cloth Cap\r\nRusty Dagger\r\n");
    testdb::exec("ALTER TABLE items RENAME TO items_away");
    struct Undo {
        ~Undo() { testdb::exec("ALTER TABLE items_away RENAME TO items"); }
    } undo;
    // This list is as long as the first, so the ids 1001 and 1002, if kept, would pair up with the
    // wrong names. The failed run has to store the new names and set their ids to 0.
    identify("Rusty Mace\r\nCloth Sleeves\r\n");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Identify stopped")) << shown()[0].toStdString();
    EXPECT_EQ(m->names(), (QStringList{"Rusty Mace", "Cloth Sleeves"}));
    EXPECT_EQ(m->ids(), (QVector<qint32>{0, 0}));
    m->Restore_list->click();
    EXPECT_EQ(m->Text1->text(), "Rusty Mace\r\nCloth Sleeves\r\n");
}

TEST_F(MassLoot, ClearAndRestoreBeforeAnyIdentification)
{
    open();
    m->Command5->click();
    EXPECT_EQ(m->Text1->text(), "");
    m->Text1->setText("x");
    m->Restore_list->click();
    EXPECT_EQ(m->Text1->text(), "");
}

TEST_F(MassLoot, MakeNewLootdropNeedsASelectedNpc)
{
    open();
    // A current loot table alone is not enough: with no row selected in NPCGRID the press stops
    // before it writes.
    Module1::current_loottable_id = 40;
    m->Command3->click();
    EXPECT_EQ(shown(), QStringList{"Select an NPC first!"});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop"), "0");

    shown().clear();
    testdb::exec("INSERT INTO items (id, Name) VALUES (1010, 'rusty dagger')");
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (501, 'a_skeleton', 40)");
    testdb::exec("INSERT INTO loottable (id, name) VALUES (40, 'a_skeleton')");
    w->NPCGRID->setRowCount(1);
    w->NPCGRID->setCellValue(1, 1, 501);
    w->NPCGRID->setCellValue(1, 15, 40);
    // The first press had no current row to work with. The lootdrop table is still empty, so the
    // new lootdrop gets id 1, is linked to loot table 40 and becomes the current one, all without
    // an Identify.
    w->NPCGRID->setCurRow(1);
    m->Command3->click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::rows("SELECT loottable_id, lootdrop_id FROM loottable_entries"), (QList<QStringList>{{"40", "1"}}));
    EXPECT_EQ(Module1::current_lootdrop_id, 1);
}

}  // namespace
