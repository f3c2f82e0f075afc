#include "ButtonEx.h"
#include "Forms.h"
#include "ModuleFixture.h"
#include "NPC_EDIT.h"
#include "Wiring.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTimer>

namespace {

struct Wiring : ModuleFixture {
    void TearDown() override
    {
        NPC_EDIT::wire_tools = nullptr;
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }

    static QList<QAction*> entries(NPC_EDIT* w)
    {
        QList<QAction*> out;
        for (QMenu* menu : {w->filex, w->toolx, w->ddx, w->fld, w->xtoolx, w->specx})
            out += menu->actions();
        return out;
    }

    // The captions of the entries that are on for a main window loaded with the given wiring.
    static QSet<QString> entries_on(std::function<void(NPC_EDIT&)> wiring)
    {
        NPC_EDIT::wire_tools = std::move(wiring);
        QSet<QString> on;
        for (QAction* a : entries(forms::get<NPC_EDIT>()))
            if (a->isEnabled())
                on << a->text();
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return on;
    }
};

// The users' menu: every entry that is on once the tool windows are wired, menu by menu.
const QStringList kEntriesOn = {
    // File
    "Quit",
    // Tools
    "All Loot Dropped IN ZONE", "Merchant Editor", "Find Zone", "Find Item", "User Tools", "Create New Lootdrop_id",
    "Create New Loottable_id", "Specify a New Loottable Name (tag)", "Search for NPC's by Level Range",
    // Spell_Lists
    "Spell List Editor", "Show NPC Spell Sets",
    // Field Utilities
    "Add Sub Multiply Divide Field Values", "Propogate/Copy Field", "Randomise Selected Column", "Show Class List",
    "View Weapon and Shields Pics", "View RACE Pictures", "Special Attacks Editor", "Make NPC a Merchant",
    "Filter NPC's From List", "Specify starting npcid COPY range", "Custom NPC Making Tool", "Make NPC KOS Faction",
    // Grid_SpawnGroup_Tools
    "SpawnGroup Editor", "Load Grid Editor", "Find Last Used GRID for this ZONE", "Delete ALL Spawns from this Zone",
    // Special
    "Zone/Adventure Tool", "Distrubute Loot and Coin to Selected NPCs", "Distribute LOOTDROP to NPC in zone",
    "Repair Missing LootTables from ALL NPC's", "Show Item Stats", "NPC tint making tool",
    "Fix NPC with bad min,max dmg",
};

std::string names(const QSet<QString>& captions)
{
    QStringList sorted(captions.begin(), captions.end());
    sorted.sort();
    return sorted.join(", ").toStdString();
}

// The main window's buttons that open a tool window.
const std::pair<ButtonEx* NPC_EDIT::*, const char*> kButtonsOn[] = {
    {&NPC_EDIT::LiteBtnCtrl1, "Copy NPC"},
    {&NPC_EDIT::filter_list, "Set Filter"},
    {&NPC_EDIT::mass_add_lootz, "A (mass add loot)"},
};

// The grid columns whose column button opens a tool window.
const char* const kColumnsWithTool[] = {"name", "level", "hp", "npc_spells_id", "merchant_id", "texture"};

// Every entry of the users' menu, every tool button and the column button of every column with a tool window is on
// once wire_all has run; "Backup ACCOUNTS" stays off.
TEST_F(Wiring, EveryEntryAndButtonOfTheUsersMenuIsOnAfterTheWiring)
{
    const QSet<QString> expected(kEntriesOn.begin(), kEntriesOn.end());
    const QSet<QString> on = entries_on(wire_all);
    EXPECT_TRUE((expected - on).isEmpty()) << "off after the wiring: " << names(expected - on);
    EXPECT_TRUE((on - expected).isEmpty()) << "on, but not in the users' menu: " << names(on - expected);

    for (const bool wired : {false, true}) {
        NPC_EDIT::wire_tools = wired ? std::function<void(NPC_EDIT&)>(wire_all) : nullptr;
        NPC_EDIT* w = forms::get<NPC_EDIT>();
        EXPECT_FALSE(w->Backup_ACCOUNTS->isEnabled());
        for (const auto& [button, what] : kButtonsOn)
            EXPECT_EQ((w->*button)->isEnabled(), wired) << what << (wired ? " is off after" : " is on before")
                                                        << " the wiring";
        w->NPCGRID->setRowCount(1);
        for (const char* column : kColumnsWithTool) {
            w->NPCGRID->user_press(1, w->NPCGRID->ColIndex(column));
            EXPECT_EQ(w->ButtonEx1->isEnabled(), wired)
                << "column button of " << column << (wired ? " is off after" : " is on before") << " the wiring";
        }
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closes whatever modal window an entry opened, so that the entry's trigger returns.
void close_modal_soon()
{
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->hide();
    });
}

// Every entry the wiring switches on opens a window or says something when chosen.
TEST_F(Wiring, EveryWiredEntryHasSomethingBehindIt)
{
    const QSet<QString> own = entries_on(nullptr);
    const QSet<QString> wired = entries_on(wire_all);
    EXPECT_TRUE(own.contains("Quit"));
    EXPECT_TRUE(wired.contains(own)) << "the wiring switched off an entry of the main window";
    EXPECT_FALSE(wired.contains("Backup ACCOUNTS"));

    NPC_EDIT::wire_tools = wire_all;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->zone_text->setText("qeynos2");
    // Each round starts a new main window: its entries are looked up again by position.
    for (int i = 0; i < entries(w).size(); ++i) {
        QAction* a = entries(w)[i];
        if (!a->isEnabled() || own.contains(a->text()))
            continue;
        const int windows = forms::count();
        shown().clear();
        close_modal_soon();
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(forms::count() > windows || !shown().isEmpty()) << a->text().toStdString();
        // Back to the main window alone.
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = forms::get<NPC_EDIT>();
        w->zone_text->setText("qeynos2");
    }
}

}  // namespace
