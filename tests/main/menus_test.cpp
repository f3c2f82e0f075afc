/*
 * Checks the main window's menus, buttons, double-clicks and help link, and the helpers that open
 * tool windows from it. The window's outward calls go through replaceable functions, so a test
 * records the address or the moment of a call instead of opening a browser or a picker. For the
 * openers, small widgets count how often they are constructed and note what they see at that time.
 * Those notes are static and outlive a test, so a test resets the ones it compares from a known
 * start.
 */
#include "ButtonEx.h"
#include "MainWindowFixture.h"
#include "WindowOpener.h"

#include <QAction>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>

namespace {

struct Menus : MainWindowFixture {
    QList<QAction*> top() const { return w->menuBar()->actions(); }
};

void double_click(QWidget* box)
{
    // The event is sent straight to the box and handled before sendEvent returns, so the caller
    // can check the result without running the event loop.
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonDblClick, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(box, &e);
}

QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

TEST_F(Menus, MenuBarHoldsEveryEntryInOrder)
{
    EXPECT_EQ(captions(top()), (QStringList{"File", "Tools", "Spell_Lists", "Field Utilities",
                                            "Grid_SpawnGroup_Tools", "Special", "Youtube Video Help"}));
    const std::pair<QMenu*, QStringList> menus[] = {
        {w->filex, {"Quit"}},
        {w->toolx,
         {"All Loot Dropped IN ZONE", "Merchant Editor", "Find Zone", "Find Item", "User Tools",
          "Create New Lootdrop_id", "Create New Loottable_id", "Specify a New Loottable Name (tag)",
          "Search for NPC's by Level Range", "Backup ACCOUNTS"}},
        {w->ddx, {"Spell List Editor", "Show NPC Spell Sets"}},
        {w->fld,
         {"Add Sub Multiply Divide Field Values", "Propogate/Copy Field", "Randomise Selected Column",
          "Show Class List", "View Weapon and Shields Pics", "View RACE Pictures", "Special Attacks Editor",
          "Make NPC a Merchant", "Filter NPC's From List", "Specify starting npcid COPY range",
          "Custom NPC Making Tool", "Make NPC KOS Faction"}},
        {w->xtoolx,
         {"SpawnGroup Editor", "Load Grid Editor", "Find Last Used GRID for this ZONE",
          "Delete ALL Spawns from this Zone"}},
        {w->specx,
         {"Zone/Adventure Tool", "Distrubute Loot and Coin to Selected NPCs", "Distribute LOOTDROP to NPC in zone",
          "Repair Missing LootTables from ALL NPC's", "Show Item Stats", "NPC tint making tool",
          "Fix NPC with bad min,max dmg"}},
    };
    for (const auto& [menu, entries] : menus)
        EXPECT_EQ(captions(menu->actions()), entries) << menu->title().toStdString();
    // The video link is an action directly on the menu bar with no menu below it, so the loop
    // above does not reach it.
    EXPECT_EQ(top().last(), w->youtube_vid_link);
    EXPECT_EQ(w->youtube_vid_link->menu(), nullptr);
}

// Every entry and button is either on and served by this window, or off until its tool window lands.
TEST_F(Menus, OnlyEntriesThatDoSomethingAreOn)
{
    // Switching on an entry means adding it here as well. An entry in this set must be enabled and
    // one outside it must be disabled, so the test fails in both directions.
    const QSet<QAction*> on = {w->quitx,           w->Create_New_Loot_id, w->Create_New_Loottable_id,
                               w->Loottable_name_tag, w->prop_sel_fieldx, w->class_listx,
                               w->merchant_createx, w->KOS_Faction,      w->LastUsedGRID,
                               w->zone_wipe,       w->repair_loottablesx, w->youtube_vid_link};
    for (QMenu* menu : {w->filex, w->toolx, w->ddx, w->fld, w->xtoolx, w->specx})
        for (QAction* a : menu->actions())
            EXPECT_EQ(a->isEnabled(), on.contains(a)) << a->text().toStdString();
    EXPECT_TRUE(w->youtube_vid_link->isEnabled());
    // "Backup ACCOUNTS" cannot be chosen.
    int chosen = 0;
    QObject::connect(w->Backup_ACCOUNTS, &QAction::triggered, w, [&] { ++chosen; });
    // trigger() on a disabled action emits nothing, so the counter stays at 0 although a slot is
    // connected.
    w->Backup_ACCOUNTS->trigger();
    EXPECT_EQ(chosen, 0);

    for (ButtonEx* b : {w->search, w->LiteBtnCtrl2, w->LiteBtnCtrl3, w->lootid_add, w->lootid_minus,
                        w->lootstuff_add, w->lootstuff_minus})
        EXPECT_TRUE(b->isEnabled()) << b->Caption().toStdString();
    // The wiring in app/ switches them on with their windows (filter, Copy_NPC, mass_add_loot).
    EXPECT_FALSE(w->filter_list->isEnabled());
    EXPECT_FALSE(w->LiteBtnCtrl1->isEnabled());
    EXPECT_FALSE(w->mass_add_lootz->isEnabled());
    // No grid column is current yet, so the column button has nothing to act on.
    EXPECT_FALSE(w->ButtonEx1->isEnabled());
}

// With a title bar and a task bar of 40 pixels each, the window fits a 1366x768 screen.
TEST_F(Menus, WindowFitsASmallLaptopScreen)
{
    // 768 less the two bars leaves 688 pixels of height.
    const QSize room(1366, 768 - 40 - 40);
    EXPECT_TRUE(w->size().width() <= room.width() && w->size().height() <= room.height())
        << w->width() << "x" << w->height();
    // The smallest size counts as well as the current one: if the layout needed more than 688
    // pixels in height, the user could not shrink the window to fit.
    const QSize least = w->minimumSizeHint();
    EXPECT_TRUE(least.width() <= room.width() && least.height() <= room.height())
        << least.width() << "x" << least.height();
}

// ---- double-clicks ----

TEST_F(Menus, DoubleClickOnZoneBoxEmptiesItBeforeThePickerShows)
{
    // The picker function notes the box's text at the moment it is called. A single empty entry
    // proves that the box was cleared first and that the picker was asked for once.
    QStringList box_when_shown;
    w->show_zone_picker = [&] { box_when_shown << w->zone_text->text(); };
    w->zone_text->setText("qeynos");
    double_click(w->zone_text);
    EXPECT_EQ(w->zone_text->text(), "");
    EXPECT_EQ(box_when_shown, QStringList{""});
}

TEST_F(Menus, DoubleClickOnSearchBoxOnlyEmptiesIt)
{
    w->zone_text->setText("qeynos");
    w->npc_txt->setText("orc");
    double_click(w->npc_txt);
    EXPECT_EQ(w->npc_txt->text(), "");
    EXPECT_EQ(w->zone_text->text(), "qeynos");
    EXPECT_TRUE(shown().isEmpty());
}

// ---- help video ----

TEST_F(Menus, HelpVideoHandsOnlyWebAddressesToTheBrowser)
{
    QList<QUrl> opened;
    w->open_url = [&](const QUrl& u) { opened << u; };
    // The built-in address has to be a web address itself, or the first click would be refused
    // like the ones below.
    ASSERT_TRUE(w->help_video_address.startsWith("http"));
    w->youtube_vid_link->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), w->help_video_address);
    EXPECT_TRUE(shown().isEmpty());

    // Other schemes, a bare path, an empty text and a web scheme without a host must each give one
    // message and no call to the browser.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "", "https://"}) {
        opened.clear();
        shown().clear();
        w->help_video_address = bad;
        w->youtube_vid_link->trigger();
        EXPECT_TRUE(opened.isEmpty()) << bad;
        EXPECT_EQ(shown().size(), 1) << bad;
    }
}

// ---- the openers, with stand-in tool windows ----

struct Tool : QWidget {
    static inline int loads = 0;
    Tool() { ++loads; }
};

// A dialog that the user closes as soon as it shows.
struct Dialog : QWidget {
    static inline int loads = 0;
    static inline bool was_modal = false;
    Dialog() { ++loads; }
    void showEvent(QShowEvent*) override
    {
        // Modality is read while the dialog shows, since it is hidden again soon after. The zero
        // timer hides it only once the event loop runs, that is, while the opener is already
        // waiting.
        was_modal = isModal();
        QTimer::singleShot(0, this, &QWidget::hide);
    }
};

struct SpellEditor : QWidget {
    static inline QString caption_at_load;
    SpellEditor()
    {
        // The constructor stands for the slow loading: it notes the menu title it finds, which
        // must already be the loading text, and then sets the normal captions itself.
        auto* main = forms::get<NPC_EDIT>();
        caption_at_load = main->ddx->title();
        main->ddx->setTitle("Spell_Lists");
        main->spellx->setText("spell_lists");
    }
};

TEST_F(Menus, OpeningTwiceLoadsOnceAndShowsTheSameWindow)
{
    Tool::loads = 0;
    QAction entry("Tool");
    opener::wire<Tool>(&entry, w);
    EXPECT_TRUE(entry.isEnabled());
    entry.trigger();
    // Fetched after the first click, so this returns the window the opener made and not a second
    // one. The hide below makes the last check meaningful: the second click has to show it again.
    Tool* first = forms::get<Tool>();
    first->hide();
    entry.trigger();
    EXPECT_EQ(forms::get<Tool>(), first);
    EXPECT_EQ(Tool::loads, 1);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(Menus, ModalOpenerWaitsForTheDialogThenRefreshesTheCount)
{
    Dialog::loads = 0;
    w->NPCGRID->setRowCount(4);
    w->npcnum->setText("stale");
    // The function passed in must run only after the dialog has closed. It turns the grid's 4 rows
    // into "4 npc loaded" in place of the stale text.
    opener::wire_modal<Dialog>(w->npc_lvl_rngex, w,
                               [this] { w->npcnum->setText(QString::number(w->NPCGRID->RowCount()) + " npc loaded"); });
    w->npc_lvl_rngex->trigger();
    EXPECT_TRUE(Dialog::was_modal);
    EXPECT_FALSE(forms::get<Dialog>()->isVisible());
    EXPECT_EQ(w->npcnum->text(), "4 npc loaded");
    // The second click shows the same dialog again and must not construct another.
    w->npc_lvl_rngex->trigger();
    EXPECT_EQ(Dialog::loads, 1);
}

TEST_F(Menus, ItemStatsSwitchesFollowOnForGood)
{
    Module1::item_stats_follow = false;
    opener::open_item_stats<Tool>();
    // The flag is checked after the window is gone, because closing it must not switch the
    // following off again.
    forms::unload<Tool>();
    EXPECT_TRUE(Module1::item_stats_follow);
}

TEST_F(Menus, SpellListEditorShowsLoadingWhileItLoads)
{
    opener::open_spell_list_editor<SpellEditor>(w->ddx);
    EXPECT_EQ(SpellEditor::caption_at_load, "LOADING...");
    EXPECT_EQ(w->ddx->title(), "Spell_Lists");
    EXPECT_EQ(w->spellx->text(), "spell_lists");
    // Cleared so that a second load would show. The editor already exists, its constructor does
    // not run again, and the note stays empty; the menu must not be left with the loading text
    // either.
    SpellEditor::caption_at_load.clear();
    opener::open_spell_list_editor<SpellEditor>(w->ddx);
    EXPECT_EQ(SpellEditor::caption_at_load, "");
    EXPECT_EQ(w->ddx->title(), "Spell_Lists");
}

}  // namespace
