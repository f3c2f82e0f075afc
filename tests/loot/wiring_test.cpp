/*
 * Checks that two menu entries and one button of the main window open their loot tool windows, and
 * that a missing zone or loot table keeps a window closed. The fixture installs the wiring hook
 * before it asks for the main window, and removes it again before the forms are unloaded.
 */
#include "ButtonEx.h"
#include "Forms.h"
#include "ModuleFixture.h"
#include "NPC_EDIT.h"
#include "Wiring.h"
#include "all_loot_in_zone.h"
#include "loot_tool.h"
#include "mass_add_loot.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace {

struct LootWiring : ModuleFixture {
    void SetUp() override
    {
        ModuleFixture::SetUp();
        NPC_EDIT::wire_tools = wire_loot;
        w = forms::get<NPC_EDIT>();
    }
    void TearDown() override
    {
        // The hook is static and would outlive this fixture, so it is reset for the tests that
        // follow.
        NPC_EDIT::wire_tools = nullptr;
        forms::unload_all();
        // Widgets released with deleteLater go only when these events are delivered, which must
        // happen before the base tear-down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }
    NPC_EDIT* w = nullptr;
};

TEST_F(LootWiring, EntriesAndButtonOpenTheirWindows)
{
    for (QAction* a : {w->Distribute_LOOTDROP, w->loot_in_zone})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w->mass_add_lootz->isEnabled());

    w->Distribute_LOOTDROP->trigger();
    // loaded() is asked first because get() creates a form that does not exist yet.
    EXPECT_TRUE(forms::loaded<loot_tool>() && forms::get<loot_tool>()->isVisible());

    w->zone_text->setText("ALL");
    w->loot_in_zone->trigger();
    EXPECT_EQ(shown(), QStringList{"A ZONE is needed!"});
    EXPECT_FALSE(forms::loaded<all_loot_in_zone>());
    w->zone_text->setText("qeynos");
    w->loot_in_zone->trigger();
    EXPECT_TRUE(forms::loaded<all_loot_in_zone>() && forms::get<all_loot_in_zone>()->isVisible());

    // Loot table 0 stands for none: the press opens nothing, while 40 opens the window.
    Module1::current_loottable_id = 0;
    emit w->mass_add_lootz->Click();
    EXPECT_FALSE(forms::loaded<mass_add_loot>());
    Module1::current_loottable_id = 40;
    emit w->mass_add_lootz->Click();
    EXPECT_TRUE(forms::loaded<mass_add_loot>() && forms::get<mass_add_loot>()->isVisible());
}

}  // namespace
