/*
 * Clicks the labels of the special-abilities form and checks the list it writes to the NPC
 * selected in the grid. The fixture lists two NPCs and selects the second, so a write to the wrong
 * row shows up on the first. After a write the tests compare three places that must agree: the
 * form's own text of letters, the stored column and the grid cell. Messages are collected in
 * shown(), where an empty list means the write went through silently.
 */
#include "Connection.h"
#include "Forms.h"
#include "listed_npcs_fixture.h"
#include "special_attacks.h"

#include <QAction>

namespace {

struct SpecialAbilities : ListedNpcsFixture {
    void SetUp() override
    {
        ListedNpcsFixture::SetUp();
        add_npc(1, "a_rat", {{"special_abilities", "1,1"}});
        add_npc(2, "a_bat", {{"special_abilities", "19,1"}});
        select(2);
    }
    special_attacks* tool() { return forms::get<special_attacks>(); }
    // Clicks the labels of the letters, in order.
    void pick(const QString& letters)
    {
        for (QChar letter : letters) {
            int index = -1;
            // The match is case-sensitive, so "R" and "r" find different labels (3 and 4 in the
            // stored list).
            for (int k = 0; k < special_attacks::kAbilities; ++k)
                if (tool()->sa[k]->text().startsWith(QString(letter) + "-"))
                    index = k;
            ASSERT_GE(index, 0) << letter.toLatin1();
            tool()->sa_Click(index);
        }
    }
    void apply()
    {
        shown().clear();
        tool()->apply_Click();
    }
};

TEST_F(SpecialAbilities, PickBecomesTheStoredList)
{
    // Entries follow the order of the clicks, not the numbers: "FS" gives 5 before 1. Each picked
    // letter becomes "number,1", joined by "^".
    const std::pair<const char*, const char*> cases[] = {
        {"SER", "1,1^2,1^3,1"},
        {"FS", "5,1^1,1"},
        {"Rr", "3,1^4,1"},
        {"", ""},
        {"K", "18,1"},
        {"SEFTQrbmYUMCNIDABfOW", "1,1^2,1^5,1^6,1^7,1^4,1^9,1^10,1^11,1^12,1^13,1^14,1^15,1^16,1^17,1^19,1^20,1^21,1^22,1^23,1"},
    };
    for (const auto& [letters, text] : cases) {
        tool()->reset_Click();
        pick(letters);
        EXPECT_EQ(tool()->attrib->text(), letters);
        const long long before = data::statements_sent();
        apply();
        EXPECT_LE(data::statements_sent() - before, 2);
        EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(npc_value(2, "special_abilities"), text) << letters;
        EXPECT_EQ(cell(2, "special_abilities"), text) << letters;
        EXPECT_EQ(tool()->attrib->text(), letters) << "the pick stays";
    }
    EXPECT_EQ(npc_value(1, "special_abilities"), "1,1");
}

TEST_F(SpecialAbilities, RepeatedClicksAndReset)
{
    // A letter already picked is not added again and keeps its first place, so four clicks leave
    // "SE".
    pick("SSES");
    EXPECT_EQ(tool()->attrib->text(), "SE");
    tool()->reset_Click();
    EXPECT_EQ(tool()->attrib->text(), "");
    apply();
    EXPECT_EQ(npc_value(2, "special_abilities"), "");
    EXPECT_EQ(cell(2, "special_abilities"), "");
}

TEST_F(SpecialAbilities, LabelsShowTheirAbilities)
{
    // The array index is not the ability number: index 23 carries ability 26.
    EXPECT_EQ(tool()->sa[23]->text(), "g-Imm from  Range Cast (26)");
    EXPECT_EQ(tool()->sa[20]->text(), "W--Im. to non-magc dmg (23)");
    EXPECT_EQ(tool()->sa[30]->text(), "K-Immune to Dispell (18)");
    EXPECT_EQ(tool()->attrib->text(), "");
}

TEST_F(SpecialAbilities, NoNpcToWriteTo)
{
    pick("S");
    w->NPCGRID->setCurCell(0, 0);
    apply();
    EXPECT_EQ(shown(), QStringList{"Select a NPC first"});
    select(2);
    // The row vanishes from the table but stays in the grid, whose cell must keep its old text.
    testdb::exec("DELETE FROM npc_types WHERE id = 2");
    apply();
    EXPECT_EQ(shown(), QStringList{"NPC 2 is no longer in the database - nothing was written."});
    EXPECT_EQ(cell(2, "special_abilities"), "19,1");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types"), "1");
}

TEST_F(SpecialAbilities, OpensFromTheMenu)
{
    forms::unload<special_attacks>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->spec_attcks_view->trigger();
    ASSERT_TRUE(forms::loaded<special_attacks>());
    EXPECT_TRUE(tool()->isVisible());
    EXPECT_TRUE(tool()->windowFlags() & Qt::WindowStaysOnTopHint);
    tool()->Label4_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<special_attacks>());
}

}  // namespace
