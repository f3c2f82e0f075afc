// The loot tools with another session at work on the same loot: they act on the stored loot tables, and they
// take rows in the order every save takes them.
#include "LiteBtnCtrl.h"
#include "OtherSession.h"
#include "loot_tool.h"
#include "loot_tool_fixture.h"

#include <functional>

namespace {

class LootOtherSession : public LootToolFixture {
protected:
    void SetUp() override
    {
        LootToolFixture::SetUp();
        testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (40, 'a', 10, 100), "
                     "(41, 'b', 20, 200), (42, 'c', 4, 8)");
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (55, 'fifty-five')");
    }
    static QString loot_checksums()
    {
        return testdb::checksums("loottable, loottable_entries, lootdrop, lootdrop_entries");
    }
};

// NPC 501 is listed with loot table 40; another session relinks it to 41 after the search, before the press or
// while the tool waits for the NPC's row. Each tool refuses, naming the NPC, and changes no loot.
TEST_F(LootOtherSession, ToolsRefuseAnNpcWhoseStoredLootTableIsNotTheListedOne)
{
    const struct {
        const char* action;
        std::function<void()> press;
    } tools[] = {
        {"Execute ADD",
         [] {
             loot_tool* add = forms::get<loot_tool>();
             add->Loot_id->setText("55");
             emit add->accept->Click();
         }},
        {"The coin scaling", [this] { emit t->LiteBtnCtrl8->Click(); }},
        {"Execute",
         [this] {
             t->ids->setText("1001,a\r\n1002,b\r\n");
             emit t->ButtonEx2->Click();
         }},
    };
    for (const bool during : {false, true}) {
        for (const auto& tool : tools) {
            SCOPED_TRACE(std::string(tool.action) + (during ? " during" : " before"));
            list_npcs({40, 42});
            shown().clear();
            const QString before = loot_checksums();
            const QString failure = OtherSession::change_before_or_during(
                during, {"UPDATE npc_types SET loottable_id = 41 WHERE id = 501"}, tool.press);
            EXPECT_EQ(failure, "");
            EXPECT_EQ(shown(), QStringList{QString(tool.action) +
                                           " stopped: the loot table stored for NPC 501 (stored 41, listed 40) is "
                                           "not the one listed: another session changed it; nothing was changed; "
                                           "search again."});
            EXPECT_EQ(loot_checksums(), before);
            EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
        }
    }
}

// The stored tables decide: listed as they are stored, each tool acts on them, also on the NPC's new one once
// the list is searched again; an NPC deleted since it was listed is named too.
TEST_F(LootOtherSession, ToolsActOnTheStoredLootTablesOnceTheListShowsThem)
{
    testdb::exec("UPDATE npc_types SET loottable_id = 41 WHERE id = 501");
    list_npcs({41});
    emit t->LiteBtnCtrl8->Click();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(testdb::rows("SELECT id, mincash, maxcash FROM loottable ORDER BY id"),
              (QList<QStringList>{{"40", "10", "100"}, {"41", "40", "400"}, {"42", "4", "8"}}));

    shown().clear();
    list_npcs({40, 42});
    testdb::exec("DELETE FROM npc_types WHERE id = 502");
    loot_tool* add = forms::get<loot_tool>();
    add->Loot_id->setText("55");
    emit add->accept->Click();
    EXPECT_EQ(shown(), QStringList{"Execute ADD stopped: the loot table stored for NPC 502 (no longer in the "
                                   "database, listed with 42) is not the one listed: another session changed it; "
                                   "nothing was changed; search again."});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries"), "0");
}

// Save Loot and Delete Custom Drop at the same moment, on two connections: the save (another copy of the editor)
// has locked its NPC, loot table and the table's links, as Save Loot does, when the delete starts; the delete
// waits for a link of the table, and the save goes on to the lootdrop's items. One lock order: both finish.
TEST_F(LootOtherSession, SaveLootAndDeleteCustomDropAtTheSameMomentBothFinish)
{
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (501, 'a_skeleton', 40)");
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (200, 'JQ_CUSTOM_DROP')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (200, 1001, 50)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (40, 200), (41, 200)");
    bool waited = false;
    OtherSession save([&](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("SELECT loottable_id FROM npc_types WHERE id = 501 FOR UPDATE");
        s.conn().Execute("SELECT name FROM loottable WHERE id = 40 FOR UPDATE");
        s.conn().Execute("SELECT lootdrop_id FROM loottable_entries WHERE loottable_id = 40 FOR UPDATE");
        s.started();
        waited = s.wait_until_someone_waits("DELETE FROM%");
        s.conn().Execute("SELECT item_id FROM lootdrop_entries WHERE lootdrop_id = 200 FOR UPDATE");
        s.conn().Execute("UPDATE lootdrop_entries SET chance = 60 WHERE lootdrop_id = 200");
        s.conn().Execute("UPDATE loottable SET name = 'a_skeleton' WHERE id = 40");
    });
    emit t->Command1->clicked();
    save.join();
    EXPECT_EQ(save.failure, "");
    EXPECT_TRUE(waited);
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(testdb::scalar("SELECT name FROM loottable WHERE id = 40"), "a_skeleton");
    EXPECT_EQ(testdb::scalar("SELECT (SELECT COUNT(*) FROM lootdrop WHERE id = 200) + (SELECT COUNT(*) FROM "
                             "lootdrop_entries WHERE lootdrop_id = 200) + (SELECT COUNT(*) FROM loottable_entries "
                             "WHERE lootdrop_id = 200)"),
              "0");
}

}  // namespace
