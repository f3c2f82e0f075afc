// Save Loot when the connection is lost in the middle of the save.
#include "OwnServer.h"
#include "loot_fixture.h"

// On InnoDB a save lost mid-way saved nothing, and says so once, in words; the panel keeps its rows, boxes and
// lootdrops, and the next press of Save Loot works.
class LootGone : public LootFixture {
protected:
    void SetUp() override
    {
        data::set_timeouts({2, 3});
        LootFixture::SetUp();
    }
    void TearDown() override
    {
        own_server::thaw();
        testdb::exec("DROP TRIGGER IF EXISTS sleep_at_cash");
        LootFixture::TearDown();
        data::set_timeouts({});
    }
    static QString checksums()
    {
        QStringList out;
        for (const auto& r : rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop_entries, npc_types"))
            out << r.join(':');
        return out.join('|');
    }
};

TEST_F(LootGone, LostMidSaveOnInnodbSavedNothingAndKeepsThePanel)
{
    testdb::exec("CREATE TRIGGER sleep_at_cash BEFORE UPDATE ON loottable FOR EACH ROW "
                 "IF NEW.maxcash = 777 THEN DO SLEEP(1); END IF");
    select_npc(1);
    w->lootstuff->setCellValue(1, 4, 45);
    w->lootid->setCellValue(2, 5, "75");
    w->maxcash->setText("777");
    const QString before = checksums();
    shown().clear();
    own_server::WhenSleeping lose(own_server::end_session);
    emit w->LiteBtnCtrl3->Click();
    lose.join();
    ASSERT_TRUE(lose.acted);
    EXPECT_EQ(shown(), QStringList{"Save Loot stopped: the connection to the database server was lost (the network "
                                   "or the server went down, or the server restarted). Nothing was saved. What you "
                                   "typed is still in the window."});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(col1(w->lootstuff), (QStringList{"1002", "1003", "9999"}));
    EXPECT_EQ(w->lootstuff->CellText(1, 4), "45");
    EXPECT_EQ(col1(w->lootid), (QStringList{"10", "11"}));
    EXPECT_EQ(w->lootid->CellText(2, 5), "75");
    EXPECT_EQ(w->maxcash->text(), "777");
    testdb::exec("DROP TRIGGER sleep_at_cash");
    shown().clear();
    emit w->LiteBtnCtrl3->Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
    EXPECT_EQ(testdb::scalar("SELECT maxcash FROM loottable WHERE id=40"), "777");
    EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id=11"), "75");
}
