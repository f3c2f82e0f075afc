// The main window's entries, hooks and buttons that open the looks and names tools.
#include "ButtonEx.h"
#include "Forms.h"
#include "MainWindowFixture.h"
#include "Name_Generator.h"
#include "User_Tool.h"
#include "Weapon_Shield_View.h"
#include "Wiring.h"
#include "race_form_view.h"
#include "tintmaker.h"

namespace {

// Drives the main window with the npc tools wired in and checks which tool windows come open. One
// test triggers menu entries directly; the other searches an NPC into the grid, presses a cell in
// a chosen column and then clicks the button or the tip. What is open is read from the forms
// registry, so tools are unloaded between steps.
struct LooksWiring : MainWindowFixture {
    void SetUp() override
    {
        // Set before the base SetUp and cleared after the base TearDown, so the hook is in place
        // for all of the base fixture's work.
        NPC_EDIT::wire_tools = wire_npc_tools;
        MainWindowFixture::SetUp();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        NPC_EDIT::wire_tools = nullptr;
    }
    template <class T>
    bool is_open() const
    {
        return forms::loaded<T>() && forms::get<T>()->isVisible();
    }
    void unload_tools()
    {
        for (auto unload : {&forms::unload<race_form_view>, &forms::unload<Name_Generator>})
            unload();
        // Carries out deletions queued with deleteLater now, rather than at some later turn of the
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void select(int col)
    {
        w->NPCGRID->user_press(1, col);
    }
};

TEST_F(LooksWiring, MenuEntriesOpenTheirWindowsOnce)
{
    const auto check = [&](QAction* entry, auto open) {
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        entry->trigger();
        entry->trigger();
        EXPECT_TRUE(open()) << entry->text().toStdString();
    };
    check(w->tintmex, [&] { return is_open<tintmaker>(); });
    check(w->tools, [&] { return is_open<User_Tool>(); });
    check(w->RACE_PICS, [&] { return is_open<race_form_view>(); });
    check(w->view_weaponsx, [&] { return is_open<Weapon_Shield_View>(); });
    // The second trigger of each entry must not add a form: the four tools and one other make 5.
    EXPECT_EQ(forms::count(), 5);
}

TEST_F(LooksWiring, ColumnButtonAndRaceTipOpenTheNameAndRaceTools)
{
    testdb::exec("INSERT INTO npc_types (id, name, level, race, texture) VALUES (7, 'a_gnoll', 5, 39, 1)");
    w->npc_txt->setText("7");
    w->zone_text->setText("ALL");
    w->search_Click();
    ASSERT_EQ(w->NPCGRID->RowCount(), 1);

    select(2);  // name
    EXPECT_TRUE(w->ButtonEx1->isEnabled());
    w->ButtonEx1_Click();
    EXPECT_TRUE(is_open<Name_Generator>());
    EXPECT_FALSE(forms::loaded<race_form_view>());
    unload_tools();

    select(10);  // texture
    EXPECT_TRUE(w->ButtonEx1->isEnabled());
    w->ButtonEx1_Click();
    EXPECT_TRUE(is_open<race_form_view>());
    unload_tools();

    select(5);  // race: the tip names the race, and a click on it opens the browser
    EXPECT_TRUE(w->help->text().startsWith("Race")) << w->help->text().toStdString();
    w->ButtonEx1_Click();
    EXPECT_TRUE(is_open<race_form_view>());
    // Without this the browser opened by the button would still be visible, and the check after
    // the tip's click would pass on it.
    unload_tools();
    w->help_Click();
    EXPECT_TRUE(is_open<race_form_view>());
}

}  // namespace
