// The main window's loot panel stays the user's while the loot tools write loot: no tool retargets it, revives
// it, discards its edits or is undone by the next "Save Loot".
#include "GridRows.h"
#include "LiteBtnCtrl.h"
#include "add_sub_field.h"
#include "all_loot_in_zone.h"
#include "loot_tool.h"
#include "loot_tool_fixture.h"
#include "mass_add_loot.h"

#include <QPushButton>
#include <functional>

namespace {

// NPC 501 a_skeleton on loot table 40 (lootdrops 10 and the tagged 12) and NPC 502 a_bat on loot table 41
// (lootdrops 11 and 12), both listed in the NPC grid and spawning in qeynos.
class LootPanelAndTools : public LootToolFixture {
protected:
    struct Tool {
        const char* name;
        std::function<void()> run;
        bool touches_panel;  // changes rows of NPC 501's loot (what its panel shows)
    };

    void SetUp() override
    {
        LootToolFixture::SetUp();
        seed();
    }
    void seed()
    {
        for (const char* table : {"items", "npc_types", "loottable", "loottable_entries", "lootdrop",
                                  "lootdrop_entries", "spawn2", "spawnentry"})
            testdb::exec(QStringLiteral("DELETE FROM %1").arg(table));
        testdb::exec("INSERT INTO items (id, Name) VALUES (1001, 'rusty dagger'), (1002, 'cloth cap'), "
                     "(1003, 'cloth shirt'), (1004, 'short sword')");
        testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (501, 'a_skeleton', 40), (502, 'a_bat', 41)");
        testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (40, 'a_skeleton', 10, 100), "
                     "(41, 'a_bat', 20, 200)");
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (10, 'ten'), (11, 'eleven'), (12, 'JQ_CUSTOM_DROP')");
        testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (40, 10, 50), "
                     "(40, 12, 99), (41, 11, 100), (41, 12, 99)");
        testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (10, 1002, 30), "
                     "(10, 1003, 70), (11, 1004, 100), (12, 1001, 100)");
        testdb::exec("INSERT INTO spawn2 (spawngroupID, zone, version) VALUES (1, 'qeynos', 0)");
        testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (1, 501), (1, 502)");
        w->NPCGRID->setRowCount(2);
        const QVariant rows[2][3] = {{501, "a_skeleton", 40}, {502, "a_bat", 41}};
        for (int r = 1; r <= 2; ++r)
            for (int c : {0, 1, 2})
                w->NPCGRID->setCellValue(r, c == 2 ? 15 : c + 1, rows[r - 1][c]);
        w->zone_text->setText("qeynos");
        shown().clear();
    }
    void select(int row) { w->NPCGRID->user_press(row, 2); }
    // NPC 501 selected, then a name search that lists both NPCs again and empties the panel.
    void select_then_search()
    {
        select(1);
        w->npc_txt->setText("a_");
        w->zone_text->setText("ALL");
        w->search_Click();
        ASSERT_EQ(w->NPCGRID->RowCount(), 2);
        ASSERT_EQ(w->lootstuff->RowCount(), 0);
        w->zone_text->setText("qeynos");
    }
    void save() { emit w->LiteBtnCtrl3->Click(); }
    static QList<QStringList> checksums()
    {
        return rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    }
    static QList<QStringList> links() { return rows("SELECT id, loottable_id FROM npc_types ORDER BY id"); }
    static QString link_of_501() { return testdb::scalar("SELECT loottable_id FROM npc_types WHERE id = 501"); }
    static QStringList col1_of(const qv::IGrid* g)
    {
        QStringList out;
        for (int r = 1; r <= g->RowCount(); ++r)
            out << g->CellText(r, 1);
        return out;
    }

    // A committed edit in the zone loot window on the row of that NPC and lootdrop.
    void zone_edit(int npc, int lootdrop, int col, const QString& text)
    {
        all_loot_in_zone* z = forms::get<all_loot_in_zone>();
        emit z->GO->Click();
        for (int r = 1; r <= z->grid3->RowCount(); ++r)
            if (z->grid3->CellText(r, 1) == QString::number(npc) &&
                z->grid3->CellText(r, 5) == QString::number(lootdrop)) {
                z->grid3->user_press(r, col);
                z->grid3->user_edit(r, col, text);
                return;
            }
        ADD_FAILURE() << "no zone loot row of NPC " << npc << " and lootdrop " << lootdrop;
    }

    // Every tool that writes loot, as a user runs it on the listed NPCs.
    QList<Tool> tools()
    {
        loot_tool* lt = forms::get<loot_tool>();
        return {
            {"Execute ADD", [=] { lt->Loot_id->setText("11"); emit lt->accept->Click(); }, true},
            {"Execute DELETE", [=] { emit lt->LiteBtnCtrl3->Click(); }, true},
            {"Execute",
             [this] {
                 t->ids->setText("1001,rusty dagger\r\n");
                 t->Text2->setText("RUN");
                 emit t->ButtonEx2->Click();
             },
             true},
            {"Delete Custom Drop",
             [this] {
                 t->Text2->setText("JQ_CUSTOM_DROP");
                 t->Command1_Click();
             },
             true},
            {"coin scaling",
             [this] {
                 t->SF->setText("2");
                 emit t->LiteBtnCtrl8->Click();
             },
             true},
            {"zone loot chance of the panel's loot table", [this] { zone_edit(501, 10, 8, "33"); }, true},
            {"zone loot chance of another loot table", [this] { zone_edit(502, 11, 8, "44"); }, false},
        };
    }
};

// Select NPC 501, press NPC 502's id cell (the current row moves, the panel keeps NPC 501), run a tool, "Save Loot":
// the save stores what the tool left and each NPC keeps its own loot table.
TEST_F(LootPanelAndTools, AToolNeverMovesThePanelToTheCurrentRowsNpc)
{
    for (const Tool& tool : tools()) {
        seed();
        select(1);
        w->NPCGRID->user_press(2, 1);
        ASSERT_EQ(w->NPCGRID->CurRow(), 2);
        const auto before = checksums();
        tool.run();
        const auto after_tool = checksums();
        ASSERT_NE(after_tool, before) << tool.name;
        EXPECT_EQ(w->curr_NPC->text(), "a_skeleton") << tool.name;
        EXPECT_EQ(Module1::current_loottable_id, 40) << tool.name;
        shown().clear();
        save();
        EXPECT_TRUE(shown().isEmpty()) << tool.name << ": " << shown().join("|").toStdString();
        EXPECT_EQ(w->help->text(), "Loots Updated Successfully!") << tool.name;
        EXPECT_EQ(checksums(), after_tool) << tool.name;
        EXPECT_EQ(links(), (QList<QStringList>{{"501", "40"}, {"502", "41"}})) << tool.name;
    }
}

// A search empties the panel; no tool brings it back (nor fills a panel never loaded), and "Save Loot" then
// writes nothing.
TEST_F(LootPanelAndTools, APanelEmptiedByASearchStaysEmpty)
{
    for (const bool searched : {true, false}) {
        for (const Tool& tool : tools()) {
            SCOPED_TRACE(std::string(tool.name) + (searched ? " after a search" : " on a panel never loaded"));
            seed();
            if (searched)
                select_then_search();
            tool.run();
            const auto after_tool = checksums();
            shown().clear();
            save();
            EXPECT_TRUE(shown().isEmpty());
            EXPECT_EQ(checksums(), after_tool);
            EXPECT_EQ(w->lootid->RowCount(), 0);
            EXPECT_EQ(w->lootstuff->RowCount(), 0);
            EXPECT_EQ(w->curr_NPC->text(), "");
            EXPECT_NE(w->help->text(), "Loots Updated Successfully!");
        }
    }
}

// The tool removed the lootdrop the panel showed: the panel shows the loot table's first lootdrop, as a load
// does, and "Save Loot" writes no items under the removed lootdrop.
TEST_F(LootPanelAndTools, ALootdropTheToolRemovedIsNoLongerShown)
{
    select(1);
    w->lootid->user_press(2, 1);
    ASSERT_EQ(Module1::current_lootdrop_id, 12);
    t->Text2->setText("JQ_CUSTOM_DROP");
    t->Command1_Click();
    EXPECT_EQ(Module1::current_lootdrop_id, 10);
    EXPECT_EQ(col1_of(w->lootid), QStringList{"10"});
    EXPECT_EQ(col1_of(w->lootstuff), (QStringList{"1002", "1003"}));
    const auto after_tool = checksums();
    save();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(checksums(), after_tool);
}

// Rows put into the panel by mass loot REPLACE and not saved yet survive a tool run: "Save Loot" stores them, or,
// when the tool changed the loot the panel shows, writes nothing and says so while the panel keeps the rows.
TEST_F(LootPanelAndTools, UnsavedRowsAreStoredOrTheUserIsTold)
{
    const QList<QStringList> users_rows = {{"1002", "cloth cap", "NO", "50", "1", "0", "127", "1"},
                                           {"1004", "short sword", "NO", "50", "1", "0", "127", "1"}};
    const auto panel_rows = [this] { return grid_rows(*w->lootstuff, 8); };
    for (const Tool& tool : tools()) {
        seed();
        select(1);
        mass_add_loot* m = forms::get<mass_add_loot>();
        m->Text1->setText("cloth cap\r\nshort sword\r\n");
        m->Command1->click();
        m->Command2->click();
        ASSERT_EQ(panel_rows(), users_rows) << tool.name;
        tool.run();
        EXPECT_EQ(panel_rows(), users_rows) << tool.name;
        const auto after_tool = checksums();
        shown().clear();
        save();
        if (tool.touches_panel) {
            ASSERT_EQ(shown().size(), 1) << tool.name;
            EXPECT_TRUE(shown()[0].startsWith("The stored loot is not what the panel read: ")) << shown()[0].toStdString();
            EXPECT_TRUE(shown()[0].endsWith("Nothing was saved, so that the newer rows are kept; select the NPC again "
                                            "to see the stored loot."))
                << shown()[0].toStdString();
            EXPECT_EQ(checksums(), after_tool) << tool.name;
            EXPECT_EQ(panel_rows(), users_rows) << tool.name;
        } else {
            EXPECT_TRUE(shown().isEmpty()) << tool.name << ": " << shown().join("|").toStdString();
            EXPECT_EQ(rows("SELECT item_id, chance FROM lootdrop_entries WHERE lootdrop_id = 10 ORDER BY item_id"),
                      (QList<QStringList>{{"1002", "50"}, {"1004", "50"}}));
            EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id = 11"), "44");
        }
    }
}

// The NPC's loot table link changes behind the panel: column 15 of its row follows the stored link, "Save Loot"
// refuses to write the old link back, and a new selection shows the stored loot table and saves it.
TEST_F(LootPanelAndTools, AStoredLinkChangeStaysAndColumn15FollowsIt)
{
    const struct {
        const char* how;
        std::function<void()> change;
        bool follows_at_once;  // column 15 shows the new link before the save
        const char* said;
    } cases[] = {
        {"zone loot loottable_id", [this] { zone_edit(501, 10, 4, "41"); }, true,
         "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
        {"main grid cell", [this] { w->NPCGRID->user_edit(1, 15, "41"); }, true,
         "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
        {"Propogate/Copy Field",
         [this] {
             w->NPCGRID->setCurCell(2, 15);
             ui::script::answer(ui::Answer::Yes);
             w->prop_sel_fieldx_Click();
         },
         true, "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
        {"Add Sub Multiply Divide",
         [this] {
             w->NPCGRID->setCurCell(1, 15);
             add_sub_field* bulk = forms::get<add_sub_field>();
             bulk->opt[0]->setChecked(true);  // ADD
             bulk->arg->setText("1");
             bulk->chnce->setText("100");
             bulk->Command1_Click();
         },
         true, "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
        {"another connection", [] { testdb::exec("UPDATE npc_types SET loottable_id = 41 WHERE id = 501"); }, false,
         "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
    };
    for (const auto& c : cases) {
        seed();
        select(1);
        c.change();
        ASSERT_EQ(link_of_501(), "41") << c.how;
        if (c.follows_at_once) {
            EXPECT_EQ(w->NPCGRID->CellText(1, 15), "41") << c.how;
        }
        EXPECT_EQ(Module1::current_loottable_id, 40) << c.how;
        const auto before = checksums();
        shown().clear();
        save();
        ASSERT_EQ(shown().size(), 1) << c.how;
        EXPECT_TRUE(shown()[0].contains(c.said)) << shown()[0].toStdString();
        EXPECT_EQ(checksums(), before) << c.how;
        EXPECT_EQ(w->NPCGRID->CellText(1, 15), "41") << c.how;
        EXPECT_NE(w->help->text(), "Loots Updated Successfully!") << c.how;

        select(1);
        EXPECT_EQ(col1_of(w->lootid), QStringList({"11", "12"})) << c.how;
        shown().clear();
        save();
        EXPECT_EQ(w->help->text(), "Loots Updated Successfully!") << c.how;
        EXPECT_EQ(link_of_501(), "41") << c.how;
    }
}

// The link changed before the NPC was selected (the grid row is older): the panel shows the grid's loot table,
// and "Save Loot" refuses to move the NPC back to it.
TEST_F(LootPanelAndTools, ALinkStoredBeforeTheSelectionIsNotWrittenOver)
{
    testdb::exec("UPDATE npc_types SET loottable_id = 41 WHERE id = 501");
    select(1);
    ASSERT_EQ(Module1::current_loottable_id, 40);
    const auto before = checksums();
    save();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("the loot table of NPC 501 (the panel shows loot table 40, the NPC is stored with "
                                    "loot table 41)"))
        << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(w->NPCGRID->CellText(1, 15), "41");
}

// A zone loot link edit of an NPC the panel does not show moves only that NPC's column 15; the panel saves as
// before, and selecting that NPC shows its new loot table.
TEST_F(LootPanelAndTools, AnotherNpcsLinkEditMovesOnlyItsRow)
{
    select(1);
    zone_edit(502, 11, 4, "40");
    EXPECT_EQ(w->NPCGRID->CellText(2, 15), "40");
    EXPECT_EQ(w->NPCGRID->CellText(1, 15), "40");
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(links(), (QList<QStringList>{{"501", "40"}, {"502", "40"}}));
    select(2);
    EXPECT_EQ(Module1::current_loottable_id, 40);
}

}  // namespace
