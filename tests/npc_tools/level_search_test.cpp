/*
 * Tests the tool that fills the main grid with the NPCs of a level range. A successful search
 * replaces the list, sets both search boxes to "ALL" and resets the copier, since its source may
 * no longer be listed. A search with no match or with bad levels shows one message and leaves the
 * list as it was. The count label is also refreshed once the modal window has closed.
 */
#include "Forms.h"
#include "listed_npcs_fixture.h"
#include "npc_level_search.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

struct LevelSearch : ListedNpcsFixture {
    void SetUp() override
    {
        ListedNpcsFixture::SetUp();
        // The levels sit on and just outside the default bounds 55 and 75, so an off-by-one at
        // either end changes the result. hp is 100 times the id (11 gives 1100), which shows
        // whether a row's cells belong together.
        const std::pair<int, int> npcs[] = {{10, 54}, {11, 55}, {12, 60}, {13, 75}, {14, 76}};
        for (const auto& [id, level] : npcs)
            testdb::exec("INSERT INTO npc_types (id, name, level, hp) VALUES (?, ?, ?, ?)",
                         {id, QStringLiteral("npc_%1").arg(id), level, 100 * id});
        // Counts the resets the main window sends. The fixture must outlive the window, because
        // the lambda writes to its member.
        QObject::connect(w, &NPC_EDIT::copier_reset_pushed, w, [this] { ++resets; });
    }
    npc_level_search* tool() { return forms::get<npc_level_search>(); }
    void find(const QString& low, const QString& high)
    {
        tool()->lvl[0]->setText(low);
        tool()->lvl[1]->setText(high);
        shown().clear();
        tool()->find_Click();
    }
    int resets = 0;
};

TEST_F(LevelSearch, ListsTheLevelsOfTheRangeEndsIncluded)
{
    add_many(100, 6, 1, 1);  // more rows than the search finds
    w->npc_txt->setText("rat");
    w->zone_text->setText("qeynos2");
    w->help->setText("tip");
    EXPECT_EQ(tool()->lvl[0]->text(), "55");
    EXPECT_EQ(tool()->lvl[1]->text(), "75");
    find("55", "75");
    EXPECT_TRUE(shown().isEmpty());
    ASSERT_EQ(w->NPCGRID->RowCount(), 3);
    QStringList found;
    for (int r = 1; r <= 3; ++r)
        found << cell(r, "id") + ":" + cell(r, "level") + ":" + cell(r, "hp");
    // The order of the rows is not part of the check, so they are sorted before the comparison.
    found.sort();
    EXPECT_EQ(found, (QStringList{"11:55:1100", "12:60:1200", "13:75:1300"}));
    EXPECT_EQ(w->help->text(), "");
    EXPECT_EQ(w->npc_txt->text(), "ALL");
    EXPECT_EQ(w->zone_text->text(), "ALL");
    EXPECT_EQ(w->npcnum->text(), "3 npc loaded");
    EXPECT_EQ(Module1::record_count, 3);
    EXPECT_EQ(resets, 1) << "the copier no longer names a listed NPC";
    EXPECT_TRUE(w->NPCGRID->Redraw());
    EXPECT_TRUE(forms::loaded<npc_level_search>());
}

TEST_F(LevelSearch, NoMatchOrBadLevelsKeepTheList)
{
    add_many(100, 2, 1, 1);
    // A reversed range such as 75 to 55 is no error; it simply matches nothing. Text and fractions
    // are refused before any search result can replace the two listed rows.
    for (const auto& [low, high, message] :
         {std::tuple{"75", "55", "No NPC Match This Search"}, std::tuple{"90", "99", "No NPC Match This Search"},
          std::tuple{"5x", "60", "whole number"}, std::tuple{"55", "60.5", "whole number"}}) {
        find(low, high);
        ASSERT_EQ(shown().size(), 1) << low << high;
        EXPECT_TRUE(shown()[0].contains(message)) << shown()[0].toStdString();
        EXPECT_EQ(w->NPCGRID->RowCount(), 2);
        EXPECT_EQ(cell(1, "id"), "100");
        EXPECT_EQ(resets, 0);
    }
}

TEST_F(LevelSearch, TheMenuEntryCountsTheListAfterClosing)
{
    bool modal = false;
    // The steps are queued because trigger() blocks until the tool closes. The label is spoiled
    // after the search, so the final "3 npc loaded" must come from the recount that follows the
    // closing.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == tool();
        tool()->find_Click();
        w->npcnum->setText("stale");
        tool()->LiteBtnCtrl1_Click();
    });
    w->npc_lvl_rngex->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(w->npcnum->text(), "3 npc loaded");
    // The closed window is deleted later through the event queue; loaded() stays true until that
    // event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<npc_level_search>());
}

}  // namespace
