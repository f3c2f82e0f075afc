#include "loot_fixture.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "RowsFreeAtBox.h"

#include <QElapsedTimer>

// "Save Loot" beside another session: no box waits while the save holds rows, and rows another session holds
// uncommitted stop the save after a short wait, said in words.
class LootSaveOtherSession : public LootFixture {
protected:
    void save() { emit w->LiteBtnCtrl3->Click(); }
    static QList<QStringList> checksums()
    {
        return rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    }
    // Saves; the seconds it took.
    double timed_save()
    {
        QElapsedTimer t;
        t.start();
        save();
        return t.elapsed() / 1000.0;
    }
};

// Statements of another session on every row the save locks, each with its own change.
const QStringList kOtherWrites = {
    "UPDATE npc_types SET lastname='other' WHERE id=501",
    "UPDATE loottable SET avgcoin=8 WHERE id=40",
    "UPDATE loottable_entries SET droplimit=4 WHERE loottable_id=40 AND lootdrop_id=11",
    "UPDATE lootdrop_entries SET disabled_chance=6 WHERE lootdrop_id=10 AND item_id=1003",
};

TEST_F(LootSaveOtherSession, TheRefusalWaitsForTheUserWithNoRowHeld)
{
    select_npc(1);
    w->lootstuff->setCellValue(2, 4, 45);
    testdb::exec("UPDATE lootdrop_entries SET chance=77 WHERE lootdrop_id=10 AND item_id=1002");
    RowsFreeAtBox box(kOtherWrites);
    save();
    ASSERT_EQ(box.boxes.size(), 1);
    EXPECT_TRUE(box.boxes[0].startsWith("The stored loot is not what the panel read: the items of lootdrop 10."))
        << box.boxes[0].toStdString();
    EXPECT_EQ(box.refused, QStringList{});
    EXPECT_EQ(testdb::scalar("SELECT CONCAT_WS(',', (SELECT lastname FROM npc_types WHERE id=501), "
                             "(SELECT avgcoin FROM loottable WHERE id=40), "
                             "(SELECT droplimit FROM loottable_entries WHERE lootdrop_id=11), "
                             "(SELECT disabled_chance FROM lootdrop_entries WHERE item_id=1003))"),
              "other,8,4,6");
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1003"), "12.5");
    EXPECT_EQ(w->help->text(), "");
}

// A row held longer than the save waits: the save stops after about 10 s, says why and what to do, writes
// nothing and leaves no working caption; the panel keeps the user's edit for the next save.
TEST_F(LootSaveOtherSession, RowsHeldByAnotherSessionStopTheSaveInWords)
{
    select_npc(1);
    w->lootstuff->setCellValue(2, 4, 45);
    const auto before = checksums();
    HeldRows other({"SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1002 FOR UPDATE"});
    const double took = timed_save();
    other.release();
    ASSERT_TRUE(other.failure().isEmpty()) << other.failure().toStdString();
    EXPECT_GE(took, Module1::kLockWaitSeconds - 1);
    EXPECT_LT(took, Module1::kLockWaitSeconds + 4);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Save Loot")});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(w->help->text(), "");
    EXPECT_EQ(w->lootstuff->CellText(2, 4), "45");

    shown().clear();
    save();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1003"), "45");
}

// On a table without transactions the items written before the wait ran out stay: the message says so.
TEST_F(LootSaveOtherSession, OnMyisamTheMessageSaysWhatStaysChanged)
{
    undo_after("ALTER TABLE lootdrop_entries ENGINE=InnoDB");
    set_engine({"lootdrop_entries"}, "MyISAM");
    select_npc(1);
    w->lootstuff->setCellValue(1, 4, 45);  // item 1002
    const int r = w->lootid->AddRow();     // lootdrop 12, into the gap the other session holds
    const QVariant added[] = {12, 1, 0, 1, 100};
    for (int c = 1; c <= 5; ++c)
        w->lootid->setCellValue(r, c, added[c - 1]);
    HeldRows other({"SELECT * FROM loottable_entries WHERE loottable_id=40 AND lootdrop_id=12 FOR UPDATE"});
    timed_save();
    other.release();
    ASSERT_TRUE(other.failure().isEmpty()) << other.failure().toStdString();
    EXPECT_EQ(shown().join("|").toStdString(),
              shared_db::other_session_text(
                  "Save Loot",
                  "The table lootdrop_entries keeps no transactions, so this stays changed: the items of lootdrop 10 "
                  "(items 1002 and 9999 changed). Unchanged: the lootdrops of loot table 40; the name and coin of "
                  "loot table 40; the loot table of NPC 501. What you typed is still in the window.")
                  .toStdString());
    EXPECT_EQ(testdb::scalar("SELECT chance FROM lootdrop_entries WHERE lootdrop_id=10 AND item_id=1002"), "45");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable_entries WHERE lootdrop_id=12"), "0");
    EXPECT_EQ(w->help->text(), "");
    EXPECT_EQ(col1(w->lootid), (QStringList{"10", "11", "12"}));
}
