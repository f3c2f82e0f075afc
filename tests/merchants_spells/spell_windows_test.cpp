/*
 * Tests the two windows that search spells and spell lists, and the ways to open them and the
 * editor from the main window. The tests put text into the search fields, emit the buttons' click
 * signals and compare the ids left in the grid. The last test goes through the main window's
 * entries and its column button, and checks that opening the editor twice gives one window.
 */
#include "spell_fixture.h"

#include "WindowOpener.h"

#include <QApplication>
#include <QTimer>

class SpellWindows : public SpellFixture {};

TEST_F(SpellWindows, FinderMatchesTheWordAnywhereInLowerCaseAsPlainText)
{
    add_spells();
    spell_finder* f = forms::get<spell_finder>();
    EXPECT_EQ(f->windowTitle(), "Find Spell by Keyword");
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    struct Case {
        const char* word;
        QStringList ids;
    } cases[] = {
        {"heal", {"200", "201", "203", "205"}},
        {"HEAL", {"200", "201", "203", "205"}},
        {"", {"200", "201", "202", "203", "204", "205", "206"}},
        {"nothing like it", {}},
        {"ro%t", {"204"}},
        {"s_are", {"206"}},
        {"heal's \"best\"", {"205"}},
    };
    // In an SQL LIKE pattern % and _ are wildcards and a quote can end the text. The last three
    // words find one spell each only if all of these are taken as plain characters.
    for (const Case& c : cases) {
        f->Text1->setText(c.word);
        emit f->Command1->Click();
        QStringList ids = column(f->splist, 1);
        // Sorted, so the test does not depend on the order in which the finder lists its matches.
        ids.sort();
        EXPECT_EQ(ids, c.ids) << c.word;
    }
    f->Text1->setText("minor");
    emit f->Command1->Click();
    EXPECT_EQ(row_texts(f->splist, 1), (QStringList{"200", "Minor Healing"}));
    emit f->ButtonEx1->Click();
    // The closed window is deleted through a deferred event, which has to be delivered before the
    // finder counts as unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<spell_finder>());
}

// Ids of any length show whole: the id column is as wide as its widest cell needs.
TEST_F(SpellWindows, FinderShowsWholeIds)
{
    exec("INSERT INTO spells_new (id, name) VALUES (7, 'Healing Seven'), (2147483, 'Healing Wide')");
    spell_finder* f = forms::show<spell_finder>();
    f->Text1->setText("healing");
    emit f->Command1->Click();
    ASSERT_EQ(f->splist->RowCount(), 2);
    // Qt's table view redeclares sizeHintForColumn as protected, so the call goes through the base
    // class. Its columns count from 0, those of ColWidth from 1: both checks below measure the id
    // column.
    const int needed = static_cast<QAbstractItemView*>(f->splist)->sizeHintForColumn(0);  // as the view draws it
    // Guards the test itself: a hint no wider than the bare digits would make the width checks
    // below prove too little.
    EXPECT_GT(needed, f->splist->fontMetrics().horizontalAdvance("2147483"));
    EXPECT_GE(f->splist->ColWidth(1), needed);
    EXPECT_GE(f->splist->columnWidth(0), needed);
}

TEST_F(SpellWindows, OverviewFiltersCombineAndResetBringsAllBack)
{
    add_lists();
    exec("INSERT INTO npc_spells (id, name) VALUES (3, 'Druid heal and root'), (4, 'Shaman ROOTS'), "
         "(5, 'heal only')");
    ALL_NPC_SPELL_LIST* o = forms::get<ALL_NPC_SPELL_LIST>();
    EXPECT_EQ(o->windowTitle(), "NPC Spell Lists");
    EXPECT_TRUE(o->windowFlags() & Qt::WindowStaysOnTopHint);
    const auto ids = [o] {
        QStringList out = column(o->spelllists, 1);
        out.sort();
        return out;
    };
    const QStringList all{"1", "2", "3", "4", "5"};
    EXPECT_EQ(ids(), all);
    emit o->filter->Click();  // "heal" in any case
    EXPECT_EQ(ids(), (QStringList{"1", "3", "5"}));
    // The second filter works on the rows the first one left. List 4, "Shaman ROOTS", has this
    // word but not "heal", so only list 3 remains.
    o->fltr->setText("ROOT");
    emit o->filter->Click();  // both words
    EXPECT_EQ(ids(), (QStringList{"3"}));
    o->fltr->setText("zzz");
    emit o->filter->Click();
    EXPECT_EQ(ids(), QStringList{});
    // The grid is empty at this point, so the reset has to bring the rows back from outside it.
    emit o->Command2->Click();
    EXPECT_EQ(ids(), all);
    o->fltr->clear();
    emit o->filter->Click();  // an empty filter keeps every row, the nameless list too
    EXPECT_EQ(ids(), all);
    EXPECT_TRUE(o->spelllists->Visible());
}

TEST_F(SpellWindows, OverviewOfAnEmptyTableIsEmptyAndVisible)
{
    ALL_NPC_SPELL_LIST* o = forms::get<ALL_NPC_SPELL_LIST>();
    EXPECT_EQ(o->spelllists->RowCount(), 0);
    EXPECT_TRUE(o->spelllists->Visible());
}

TEST_F(SpellWindows, MainWindowEntriesAndColumnButtonOpenTheirWindows)
{
    add_lists();
    EXPECT_TRUE(w->spellx->isEnabled());
    EXPECT_TRUE(w->npc_spell_list->isEnabled());
    w->npc_spell_list->trigger();
    EXPECT_TRUE(forms::loaded<ALL_NPC_SPELL_LIST>());
    // Closed again, so that the second check can only pass if the column button opens the window
    // anew.
    forms::unload<ALL_NPC_SPELL_LIST>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The button is expected to be enabled once a cell in the npc_spells_id column is pressed, so
    // the column is looked up by name.
    const int col = w->NPCGRID->ColIndex("npc_spells_id");
    w->NPCGRID->setRowCount(1);
    w->NPCGRID->user_press(1, col);
    ASSERT_TRUE(w->ButtonEx1->isEnabled());
    emit w->ButtonEx1->Click();
    EXPECT_TRUE(forms::loaded<ALL_NPC_SPELL_LIST>());

    // Chosen twice, the second time while the first load still runs: one editor, captions back.
    int triggered = 0;
    // A zero timer fires as soon as events are processed, during the load or at the latest in
    // processEvents below; the counter proves that the second trigger took place.
    QTimer::singleShot(0, w, [&] {
        ++triggered;
        w->spellx->trigger();
    });
    w->spellx->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered, 1);
    Spell_Lists* first = forms::get<Spell_Lists>();
    w->spellx->trigger();
    EXPECT_EQ(forms::get<Spell_Lists>(), first);
    // The forms functions hand out a single editor, so a second window could go unnoticed there;
    // counting the application's top-level widgets would reveal it.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* x) { return qobject_cast<Spell_Lists*>(x); }),
              1);
    EXPECT_EQ(w->ddx->title(), "Spell_Lists");
    EXPECT_EQ(w->spellx->text(), "spell_lists");
}
