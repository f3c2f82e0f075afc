/*
 * Tests how the spell list editor adds, deletes, copies and pastes entry rows in its grid. The
 * fixture fills the grid with numbered rows that are not saved, the tests call the click methods
 * of the editor's buttons, and the order of the spell ids in column 3 then shows where each row
 * went. Rows and columns count from 1, and current row 0 means that no row is current.
 */
#include "spell_fixture.h"

class SpellListsRows : public SpellFixture {
protected:
    // The editor on list 1 with n entry rows whose spell ids are 301, 302, ... and names "s1", "s2", ...
    Spell_Lists* editor_with_rows(int n)
    {
        Spell_Lists* e = editor_on_list(1);
        e->NPCspell->setRowCount(n);
        for (int row = 1; row <= n; ++row) {
            e->NPCspell->setCellValue(row, 2, 1);
            e->NPCspell->setCellValue(row, 3, 300 + row);
            e->NPCspell->setCellValue(row, 4, QString("s%1").arg(row));
        }
        return e;
    }
};

TEST_F(SpellListsRows, AddRowPlacesTheDefaultRow)
{
    add_lists();
    const QStringList fresh{"NA", "1", "200", "Minor Healing", "2", "1", "70", "-1", "-1", "0", "0"};
    struct Case {
        const char* name;
        int rows;
        int current;  // 0: none
        QStringList col3_after;
    } cases[] = {
        {"empty grid", 0, 0, {"200"}},
        {"middle row current", 3, 2, {"301", "302", "200", "303"}},
        {"last row current", 3, 3, {"301", "302", "303", "200"}},
        {"no current row", 3, 0, {"301", "302", "303", "200"}},
    };
    for (const Case& c : cases) {
        Spell_Lists* e = editor_with_rows(c.rows);
        // A new row goes below the current one, so with row 2 of 3 current it becomes row 3; with
        // no current row it goes to the end.
        e->NPCspell->setCurCell(c.current, c.current ? 3 : 0);
        e->Command1_Click();
        EXPECT_EQ(column(e->NPCspell, 3), c.col3_after) << c.name;
        // The filled rows start at 301, so 200 can only be the new row; indexOf counts from 0,
        // hence the + 1.
        EXPECT_EQ(row_texts(e->NPCspell, c.col3_after.indexOf("200") + 1), fresh) << c.name;
    }
}

TEST_F(SpellListsRows, DeleteRowRemovesOnlyTheCurrentRow)
{
    add_lists();
    Spell_Lists* e = editor_with_rows(3);
    // No row has been made current yet, so this click must delete nothing.
    e->Command2_Click();
    EXPECT_EQ(e->NPCspell->RowCount(), 3);
    e->NPCspell->setCurCell(2, 3);
    e->Command2_Click();
    EXPECT_EQ(column(e->NPCspell, 3), (QStringList{"301", "303"}));
}

TEST_F(SpellListsRows, PasteOverwritesFromTheCurrentRowDownAndKeepsTheClipboard)
{
    add_lists();
    struct Case {
        const char* name;
        int rows;
        QList<int> copied;
        int rows_when_pasting;
        int paste_at;
        QStringList col3_after;
    } cases[] = {
        {"three onto row 2 of 5", 5, {1, 2, 3}, 5, 2, {"301", "301", "302", "303", "305"}},
        {"five onto the last of 3", 5, {1, 2, 3, 4, 5}, 3, 3, {"301", "302", "301", "302", "303", "304", "305"}},
    };
    for (const Case& c : cases) {
        Spell_Lists* e = editor_with_rows(c.rows);
        for (int row : c.copied)
            e->NPCspell->setCellSelected(row, 3, true);
        e->NPCspell->setCurCell(c.copied.first(), 3);
        e->COPY_Click();
        EXPECT_TRUE(e->paste->isEnabled());
        EXPECT_EQ(e->row_clipboard().size(), c.copied.size());
        // In the second case the grid shrinks to 3 rows after five were copied: pasting at row 3
        // overwrites that row and adds four more, which gives 7.
        e->NPCspell->setRowCount(c.rows_when_pasting);
        e->NPCspell->setCurCell(c.paste_at, 3);
        e->paste_Click();
        EXPECT_EQ(column(e->NPCspell, 3), c.col3_after) << c.name;
        // A pasted row shows NA in place of an id, like a fresh row, and carries the number of
        // list 1.
        for (int row = c.paste_at; row < c.paste_at + c.copied.size(); ++row)
            EXPECT_EQ(row_texts(e->NPCspell, row).mid(0, 2), (QStringList{"NA", "1"})) << c.name << " row " << row;
        EXPECT_EQ(e->row_clipboard().size(), c.copied.size());
    }
}

TEST_F(SpellListsRows, CopyTakesEverySelectedRowAndPasteIntoAnEmptyGrid)
{
    add_lists();
    Spell_Lists* e = editor_with_rows(300);
    e->NPCspell->SelectAllRows();
    e->NPCspell->setCurCell(1, 3);
    e->COPY_Click();
    EXPECT_EQ(e->row_clipboard().size(), 300);
    e->NPCspell->Clear();
    e->paste_Click();
    EXPECT_EQ(e->NPCspell->RowCount(), 300);
}
