/*
 * Checks three actions that work on the current NPC row: deleting the NPC, making it a merchant
 * and giving it a faction. A test picks a row, fires the action and compares messages, grid cells
 * and tables. The fixture lists NPCs 10, 11 and 12 in rows 1, 2 and 3, so row 2 stands for NPC 11
 * throughout. Several tests make grid and database disagree on purpose, to show which of the two
 * the action goes by.
 */
#include "ButtonEx.h"
#include "operations_fixture.h"
#include "RowsFreeAtBox.h"

#include <QAction>

namespace {

struct NpcOperations : OperationsFixture {
    // Counts the window's copier_reset_pushed signal, which a kill sends even when it deletes
    // nothing.
    int copier_resets = 0;
    void SetUp() override
    {
        OperationsFixture::SetUp();
        QObject::connect(w, &NPC_EDIT::copier_reset_pushed, w, [this] { ++copier_resets; });
        add_npc(10, "a_rat");
        add_npc(11, "a_bat");
        add_npc(12, "a_cat");
    }
    void kill() { emit w->LiteBtnCtrl2->Click(); }
    QString npc_ids() const { return testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM npc_types"); }
};

// ---- Kill NPC ----

TEST_F(NpcOperations, KillRemovesOneNpcAndItsRow)
{
    select(2);
    kill();
    EXPECT_EQ(npc_ids(), "10,12");
    ASSERT_EQ(w->NPCGRID->RowCount(), 2);
    EXPECT_EQ(cell(1, "id"), "10");
    // NPC 12 has moved up from row 3, so a row number kept from before the kill now means another
    // NPC.
    EXPECT_EQ(cell(2, "id"), "12");
    EXPECT_EQ(w->help->text(), "Poof!");
    EXPECT_EQ(w->npcnum->text(), "2 npc loaded");
    EXPECT_EQ(copier_resets, 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NpcOperations, KillTwiceDoesNotKillTheNextNpc)
{
    // As the user does it: the window on screen and the row picked with the mouse.
    w->show();
    w->NPCGRID->user_press(1, w->NPCGRID->ColIndex("name"));
    ASSERT_EQ(w->NPCGRID->CurRow(), 1);
    kill();
    kill();
    EXPECT_EQ(npc_ids(), "11,12");
    EXPECT_EQ(w->NPCGRID->RowCount(), 2);
    // After the first kill NPC 11 moves into row 1. No row may stay current, or the second kill
    // would delete it; 0 means none.
    EXPECT_EQ(w->NPCGRID->CurRow(), 0);
    EXPECT_EQ(copier_resets, 2);
}

TEST_F(NpcOperations, KillWithoutCurrentRowOnlyRefreshesLabels)
{
    w->npcnum->setText("stale");
    kill();
    EXPECT_EQ(npc_ids(), "10,11,12");
    EXPECT_EQ(w->npcnum->text(), "3 npc loaded");
    EXPECT_EQ(copier_resets, 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NpcOperations, KillOnEmptyIdAsksForAnNpc)
{
    // Becomes row 4, after the three rows of the set-up, and has no id cell filled.
    add_grid_row({{"name", "no id"}});
    select(4);
    kill();
    EXPECT_EQ(shown(), QStringList{"Select an NPC first!"});
    EXPECT_EQ(npc_ids(), "10,11,12");
    EXPECT_EQ(w->NPCGRID->RowCount(), 4);
    EXPECT_EQ(copier_resets, 1);
}

// ---- Make NPC a Merchant ----

TEST_F(NpcOperations, MerchantGetsTheSmallestFreeList)
{
    // Lists 1, 2 and 4 are taken, so the gap at 3 has to be used; one more than the highest would
    // give 5.
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 1, 5), (2, 1, 5), (4, 1, 5)");
    select(2);
    w->merchant_createx->trigger();
    EXPECT_EQ(testdb::rows("SELECT merchantid, slot, item FROM merchantlist WHERE merchantid = 3"),
              (QList<QStringList>{{"3", "1", "1001"}}));
    EXPECT_EQ(npc_value(11, "merchant_id"), "3");
    EXPECT_EQ(npc_value(11, "class"), "41");
    EXPECT_EQ(cell(2, "class"), "41");
    EXPECT_EQ(cell(2, "merchant_id"), "3");
    EXPECT_EQ(npc_value(10, "class"), "0");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NpcOperations, MerchantAlreadyIsRefused)
{
    // Column 6 is the class, and 41 is the class of a merchant. Only the grid is changed, the
    // stored class stays 0, so the grid's value alone is enough for a refusal.
    w->NPCGRID->setCellValue(1, 6, 41);
    select(1);
    w->merchant_createx->trigger();
    EXPECT_EQ(shown(), QStringList{"NPC is already a Merchant -aborted!"});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
    EXPECT_EQ(npc_value(10, "merchant_id"), "0");
}

TEST_F(NpcOperations, MerchantWithoutCurrentRowDoesNothing)
{
    w->merchant_createx->trigger();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
}

TEST_F(NpcOperations, MerchantForAnNpcMissingFromTheDatabaseMakesNoList)
{
    // The grid still lists NPC 11, so the action finds out only from the database that it is gone.
    testdb::exec("DELETE FROM npc_types WHERE id = 11");
    w->NPCGRID->setCellValue(2, 6, 7);
    select(2);
    w->merchant_createx->trigger();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("11"));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
    // The 7 set above is still there, so the grid does not show a merchant that was never stored.
    EXPECT_EQ(cell(2, "class"), "7");
    EXPECT_EQ(cell(2, "merchant_id"), "");
}

TEST_F(NpcOperations, MerchantNeedsAWholeNpcId)
{
    // An empty or non-numeric id counts as no NPC selected, while a number that is not a whole one
    // from 1 up is named in the message.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Select an NPC first!"},
        {"abc", "Select an NPC first!"},
        {"10.5", "The NPC id 10.5 is not a whole number from 1 up - no merchant list made."},
        {"-10", "The NPC id -10 is not a whole number from 1 up - no merchant list made."},
    };
    for (const auto& [id, message] : cases) {
        shown().clear();
        w->NPCGRID->setCellValue(1, 1, QString(id));
        // Any class but 41 will do: it lets the action get as far as the id, and a change to 41
        // would show.
        w->NPCGRID->setCellValue(1, 6, 3);
        select(1);
        w->merchant_createx->trigger();
        EXPECT_EQ(shown(), QStringList{message}) << id;
        EXPECT_EQ(cell(1, "class"), "3") << id;
    }
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE class = 41"), "0");
}

// The decision is the stored row's, read with a lock: an NPC another session made a merchant after the grid was
// filled keeps its list, and the message waits until no row is held.
TEST_F(NpcOperations, MerchantMadeByAnotherSessionKeepsItsList)
{
    // The grid shows class 7, so the check on the grid passes and only the stored row can stop the
    // action.
    w->NPCGRID->setCellValue(2, 6, 7);
    select(2);
    testdb::exec("UPDATE npc_types SET class = 41, merchant_id = 12 WHERE id = 11");
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (12, 1, 5)");
    // This update has to go through while the message is up, which a lock still held on NPC 11
    // would prevent. The lastname 'other' below proves that it did.
    RowsFreeAtBox box({"UPDATE npc_types SET lastname = 'other' WHERE id = 11"});
    w->merchant_createx->trigger();
    EXPECT_EQ(box.boxes, QStringList{"NPC is already a Merchant -aborted! NPC 11 is stored as a merchant of list 12 "
                                     "(another session changed it after it was listed); it keeps that list."});
    EXPECT_EQ(box.refused.join("|").toStdString(), "");
    EXPECT_EQ(testdb::rows("SELECT merchantid, slot, item FROM merchantlist"), (QList<QStringList>{{"12", "1", "5"}}));
    EXPECT_EQ(testdb::rows("SELECT class, merchant_id, lastname FROM npc_types WHERE id = 11"),
              (QList<QStringList>{{"41", "12", "other"}}));
    // The grid takes over the stored class and list, although the action itself was refused.
    EXPECT_EQ(cell(2, "class"), "41");
    EXPECT_EQ(cell(2, "merchant_id"), "12");
}

// The NPC update fails after the list row went in: on either kind of table no list stays behind.
class MerchantFailure : public NpcOperations, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs after a failed assertion too. The trigger has to go, since it would refuse every later
    // update of npc_types.
    void TearDown() override
    {
        testdb::exec("DROP TRIGGER IF EXISTS refuse_npc_update");
        testdb::exec("ALTER TABLE merchantlist ENGINE=InnoDB");
        NpcOperations::TearDown();
    }
};

TEST_P(MerchantFailure, LeavesNoOrphanListAndRestoresTheGrid)
{
    // MyISAM has no transactions, so a rollback does not take back the list row; it has to be
    // deleted for the count to be 0.
    testdb::exec(QStringLiteral("ALTER TABLE merchantlist ENGINE=%1").arg(GetParam()));
    // The trigger lets the insert into merchantlist pass and fails the NPC update after it. Its
    // text 'refused' has to turn up in the message.
    testdb::exec("CREATE TRIGGER refuse_npc_update BEFORE UPDATE ON npc_types FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    w->NPCGRID->setCellValue(3, 6, 9);
    select(3);
    w->merchant_createx->trigger();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM merchantlist"), "0");
    EXPECT_EQ(cell(3, "class"), "9");
    EXPECT_EQ(cell(3, "merchant_id"), "");
    EXPECT_EQ(npc_value(12, "class"), "0");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("refused"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MerchantFailure, ::testing::Values("InnoDB", "MyISAM"));

// ---- Make NPC KOS Faction ----

TEST_F(NpcOperations, KosChangesTheCurrentNpcOnly)
{
    select(2);
    w->KOS_Faction->trigger();
    EXPECT_EQ(cell(2, "npc_faction_id"), "19471");
    EXPECT_EQ(cell(1, "npc_faction_id"), "");
    EXPECT_EQ(cell(3, "npc_faction_id"), "");
    // The two neighbours keep 0, so the update was limited to the current NPC's id.
    EXPECT_EQ(testdb::rows("SELECT id, npc_faction_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"10", "0"}, {"11", "19471"}, {"12", "0"}}));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NpcOperations, KosWithoutCurrentRowDoesNothing)
{
    w->KOS_Faction->trigger();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE npc_faction_id <> 0"), "0");
}

}  // namespace
