#include "loot_fixture.h"
#include "OtherSession.h"

// Another session changes the stored loot and commits while "Save Loot" runs: the save waits for it, sees the
// change and refuses, and never writes the panel's older values over it.
class LootSaveRace : public LootFixture {
protected:
    void save() { emit w->LiteBtnCtrl3->Click(); }
    static QString refusal(const QString& said)
    {
        return QStringLiteral("The stored loot is not what the panel read: %1. Nothing was saved, so that the newer "
                              "rows are kept; select the NPC again to see the stored loot.")
            .arg(said);
    }
};

TEST_F(LootSaveRace, AChangeCommittedWhileTheSaveRunsIsRefusedAndKept)
{
    const struct {
        const char* change;
        const char* kept;  // what shows the other session's row, and its value
        const char* value;
        const char* said;
    } cases[] = {
        {"UPDATE lootdrop_entries SET chance=77 WHERE lootdrop_id=10 AND item_id=1002",
         "SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1002", "77", "the items of lootdrop 10"},
        {"INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (10, 1001, 5)",
         "SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1001", "5", "the items of lootdrop 10"},
        {"UPDATE loottable_entries SET probability=12 WHERE loottable_id=40 AND lootdrop_id=10",
         "SELECT probability FROM loottable_entries WHERE loottable_id=40 AND lootdrop_id=10", "12",
         "the lootdrops of loot table 40"},
        {"INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (40, 12, 33)",
         "SELECT probability FROM loottable_entries WHERE loottable_id=40 AND lootdrop_id=12", "33",
         "the lootdrops of loot table 40"},
        {"UPDATE loottable SET maxcash=999 WHERE id=40", "SELECT maxcash FROM loottable WHERE id=40", "999",
         "the name or coin of loot table 40"},
        {"UPDATE npc_types SET loottable_id=41 WHERE id=501", "SELECT loottable_id FROM npc_types WHERE id=501", "41",
         "the loot table of NPC 501 (loot table 40 when the panel read it, now loot table 41)"},
    };
    for (const auto& c : cases) {
        testdb::reset();
        SetUpRows();
        select_npc(1);
        w->lootstuff->setCellValue(2, 4, 45);  // the user's own edit, which is not saved either
        shown().clear();
        ASSERT_EQ(OtherSession::change_during({c.change}, [&] { save(); }), "") << c.change;
        EXPECT_EQ(shown(), QStringList{refusal(c.said)}) << c.change;
        EXPECT_EQ(testdb::scalar(c.kept), c.value) << c.change;
        EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1003"), "12.5");
        EXPECT_NE(w->help->text(), "Loots Updated Successfully!") << c.change;
    }
}

// A change that commits the moment the save ends (it waited for the rows the save holds) is not what the panel
// read: the next save with nothing edited refuses instead of writing the panel's value over it. The save is
// stopped at its insert of a new item, after it has taken the rows it writes, by another session's lock on the
// gap the item goes into.
TEST_F(LootSaveRace, AChangeCommittedAsTheSaveEndsIsNotTakenForWhatThePanelRead)
{
    select_npc(1);
    w->lootstuff->setRowCount(4);
    const QVariant added[] = {555, "", "NO", 5, 1, 0, 127, 1};
    for (int c = 1; c <= 8; ++c)
        w->lootstuff->setCellValue(4, c, added[c - 1]);
    bool waited = false;
    OtherSession holder([&](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=555 FOR UPDATE");
        s.started();
        waited = s.wait_until_someone_waits("INSERT INTO lootdrop_entries%");  // the save's insert of item 555
        std::atomic<bool> changed{false};
        std::atomic<qlonglong> id{0};
        OtherSession changer([&](OtherSession& c) {
            id = c.id();
            c.started();
            c.conn().Execute("UPDATE lootdrop_entries SET chance=77 WHERE lootdrop_id=10 AND item_id=1002");
            changed = true;
        });
        s.wait_until_waiting_or(id, changed);
        s.conn().CommitTrans();  // the save goes on; the change commits as soon as its row is free
    });
    save();
    holder.join();
    ASSERT_TRUE(holder.failure.isEmpty()) << holder.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    shown().clear();
    w->help->clear();
    save();
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1002"), "77");
    EXPECT_EQ(shown(), QStringList{refusal("the items of lootdrop 10")});
    EXPECT_NE(w->help->text(), "Loots Updated Successfully!");
}
