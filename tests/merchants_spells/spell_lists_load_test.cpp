/*
 * Checks what the spell list editor shows after opening and how its two grids react to presses and
 * edits, without saving anything. Pressing a row in master_list loads that list's entries into
 * NPCspell, and most tests start from there through editor_on_list. Edits go through user_press
 * and user_edit, so the grids' own rules on what may be typed apply.
 */
#include "spell_fixture.h"

class SpellListsLoad : public SpellFixture {};

TEST_F(SpellListsLoad, EmptyTableLeavesAnEmptyVisibleListAndSetsTheMainCaptions)
{
    // A different title first, so the check below shows that opening the editor replaced it.
    w->ddx->setTitle("LOADING...");
    Spell_Lists* e = open_editor();
    EXPECT_EQ(e->windowTitle(), "Spell List Editor");
    EXPECT_EQ(e->master_list->RowCount(), 0);
    EXPECT_TRUE(e->master_list->Visible());
    EXPECT_EQ(e->status->text(), "READY>");
    EXPECT_FALSE(e->paste->isEnabled());
    EXPECT_EQ(w->spellx->text(), "spell_lists");
    EXPECT_EQ(w->ddx->title(), "Spell_Lists");
    EXPECT_TRUE(e->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SpellListsLoad, ListsAndEntriesAsStoredWithUnknownSpellsHidden)
{
    add_lists();
    Spell_Lists* e = open_editor();
    ASSERT_EQ(e->master_list->RowCount(), 2);
    EXPECT_EQ(row_texts(e->master_list, 1), (QStringList{"1", "Cleric Heals", "0", "-1", "3"}));
    EXPECT_EQ(row_texts(e->master_list, 2), (QStringList{"2", "", "5", "10", "20"}));
    // CellText gives an empty string for the NULL name, so this also checks that the cell itself
    // counts as empty.
    EXPECT_TRUE(e->master_list->CellIsEmpty(2, 2));

    e->master_list->user_press(1, 3);
    EXPECT_EQ(e->shown_list_id(), 1);
    // List 1 has three stored entries, but the one with spell 9999 has no name to show and is left
    // out, which leaves two.
    ASSERT_EQ(e->NPCspell->RowCount(), 2);
    // Columns 2 to 11 are list id, spell, name, type, minlevel, maxlevel, manacost, recast_delay,
    // priority and resist_adjust. The stored NULL resist_adjust of spell 200 shows as 0.
    EXPECT_EQ(row_texts(e->NPCspell, 1),
              (QStringList{"", "1", "200", "Minor Healing", "2", "1", "20", "10", "-1", "1", "0"}));
    EXPECT_EQ(row_texts(e->NPCspell, 2),
              (QStringList{"", "1", "202", "Fireball", "1", "5", "60", "25", "3000", "2", "-10"}));
    EXPECT_TRUE(e->NPCspell->Visible());

    e->master_list->user_press(2, 1);  // a list without entries
    EXPECT_EQ(e->NPCspell->RowCount(), 0);
    EXPECT_EQ(e->shown_list_id(), 2);
}

TEST_F(SpellListsLoad, ReclickingTheCurrentListDropsUnsavedEdits)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    e->NPCspell->user_press(1, 6);
    e->NPCspell->user_edit(1, 6, "44");
    e->Command1_Click();
    // Pressing the same row again loads the stored entries afresh: two rows, with minlevel back
    // from 44 to 1.
    e->master_list->user_press(e->master_list->CurRow(), 2);
    EXPECT_EQ(e->NPCspell->RowCount(), 2);
    EXPECT_EQ(e->NPCspell->CellText(1, 6), "1");
}

TEST_F(SpellListsLoad, SpellNameLookupFollowsEveryCommittedEdit)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    // The cases run in order on the same row, so the third, which edits minlevel, still finds 5555
    // from the second. The text must be a number as a whole: 204abc finds nothing, while 0205
    // finds spell 205 and keeps its leading zero in the cell.
    struct Case {
        int col;
        const char* text;
        const char* spell_in_col3;
        const char* name;
    } cases[] = {
        {3, "204", "204", "Root"},
        {3, "5555", "5555", "ERROR!"},
        {6, "3", "5555", "ERROR!"},  // the lookup runs whatever the column
        {3, "204abc", "204abc", "ERROR!"},
        {3, "0205", "0205", "Heal's \"Best\" 50%_off"},
    };
    for (const Case& c : cases) {
        e->NPCspell->user_press(1, c.col);
        ASSERT_TRUE(e->NPCspell->user_edit(1, c.col, c.text)) << c.text;
        EXPECT_EQ(e->NPCspell->CellText(1, 3), c.spell_in_col3);
        EXPECT_EQ(e->NPCspell->CellText(1, 4), c.name) << c.text;
    }
}

TEST_F(SpellListsLoad, EditableColumnsByPressAndIdsNeverTyped)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    for (int col = 1; col <= 5; ++col) {
        e->master_list->user_press(1, col);
        // Editable belongs to the whole grid and follows the column pressed last, so it is read
        // right after each press.
        EXPECT_EQ(e->master_list->Editable(), col >= 2) << "master_list column " << col;
    }
    for (int col = 1; col <= 11; ++col) {
        e->NPCspell->user_press(1, col);
        EXPECT_EQ(e->NPCspell->Editable(), col == 3 || col >= 5) << "NPCspell column " << col;
    }
    // After a load the whole grid is editable, yet ids, list ids and names stay as they are.
    e->master_list->user_press(1, 2);
    // Switches editing on for the whole grid, so a refusal below comes from the column and not
    // from this flag.
    e->master_list->setEditable(true);
    EXPECT_FALSE(e->master_list->user_edit(1, 1, "2"));
    EXPECT_EQ(e->master_list->CellText(1, 1), "1");
    e->NPCspell->setEditable(true);
    for (int col : {1, 2, 4})
        EXPECT_FALSE(e->NPCspell->user_edit(1, col, "7")) << col;
    EXPECT_EQ(row_texts(e->NPCspell, 1).mid(0, 4), (QStringList{"", "1", "200", "Minor Healing"}));
}

TEST_F(SpellListsLoad, SpellTypesAndTheFinderFromTheMenu)
{
    Spell_Lists* e = open_editor();
    e->VST->trigger();
    // One message holding all the lines. The values double from 1 to 256, so each type has a bit
    // of its own.
    EXPECT_EQ(shown(), QStringList{"Nuke=1\r\nHeal=2\r\nRoot=4\r\nBuff=8\r\nEscape=16\r\nPet=32\r\nLifetap=64\r\n"
                                   "Snare=128\r\nDOT=256\r\n"});
    e->spell_find->trigger();
    // Asked before forms::get, which opens a form itself, as open_editor relies on, and would hide
    // a menu entry that did nothing.
    ASSERT_TRUE(forms::loaded<spell_finder>());
    EXPECT_TRUE(forms::get<spell_finder>()->isVisible());
}
