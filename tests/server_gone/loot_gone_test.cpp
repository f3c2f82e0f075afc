// Save Loot when the connection is lost in the middle of the save.
#include "OwnServer.h"
#include "loot_fixture.h"

// On InnoDB a save lost mid-way, or whose server stopped answering, saved nothing and says so once, in words,
// within the answer limit; the panel keeps its rows, boxes and lootdrops, and the next press of Save Loot works.
class LootGone : public LootFixture {
protected:
    // The limits (2 s to connect, 3 s for an answer) are set first so that they are in force when
    // the base fixture starts.
    void SetUp() override
    {
        data::set_timeouts({2, 3});
        LootFixture::SetUp();
    }
    // Thawing comes first because a stopped server could not answer the DROP. IF EXISTS covers a
    // test that has already dropped the trigger itself.
    void TearDown() override
    {
        own_server::thaw();
        testdb::exec("DROP TRIGGER IF EXISTS sleep_at_cash");
        LootFixture::TearDown();
        data::set_timeouts({});
    }
    // One "table:checksum" per table, joined by '|', so a single string comparison covers the four
    // tables.
    static QString checksums()
    {
        QStringList out;
        for (const auto& r : rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop_entries, npc_types"))
            out << r.join(':');
        return out.join('|');
    }
};

TEST_F(LootGone, StoppedMidSaveOnInnodbSavedNothingAndKeepsThePanel)
{
    const struct {
        const char* how;
        own_server::WhenSleeping::Act act;
        const char* cause;
    } cases[] = {
        {"lost", own_server::end_session,
         "the connection to the database server was lost (the network or the server went down, or the server "
         "restarted)"},
        {"frozen", own_server::freeze_at,
         "the database server did not answer within 3 seconds (the network or the server is down)"},
    };
    for (const auto& c : cases) {
        // The second save of a case succeeds and changes the tables, so the next case needs fresh
        // rows.
        testdb::reset();
        SetUpRows();
        // Holds the save for a second at the loottable update that stores 777, long enough for the
        // watcher, which looks about every 20 ms, to find the sleeping session.
        testdb::exec("CREATE TRIGGER sleep_at_cash BEFORE UPDATE ON loottable FOR EACH ROW "
                     "IF NEW.maxcash = 777 THEN DO SLEEP(1); END IF");
        select_npc(1);
        w->lootstuff->setCellValue(1, 4, 45);
        w->lootid->setCellValue(2, 5, "75");
        w->maxcash->setText("777");
        const QString before = checksums();
        shown().clear();
        QElapsedTimer took;
        took.start();
        // Started before the click, since the click keeps this thread busy until the save ends.
        own_server::WhenSleeping at(c.act);
        emit w->LiteBtnCtrl3->Click();
        // The watcher's thread writes `acted`, so it is read after the join; it stays false if no
        // sleeping session turns up within 20 seconds.
        at.join();
        ASSERT_TRUE(at.acted) << c.how;
        EXPECT_LT(took.elapsed(), 3000 + 3000) << c.how;
        // The checksums below need a server that answers; after a lost connection the server is
        // still running and this changes nothing.
        own_server::thaw();
        EXPECT_EQ(shown(), QStringList{QString("Save Loot stopped: %1. Nothing was saved. What you typed is still in "
                                               "the window.").arg(c.cause)});
        EXPECT_EQ(checksums(), before) << c.how;
        EXPECT_EQ(col1(w->lootstuff), (QStringList{"1002", "1003", "9999"})) << c.how;
        EXPECT_EQ(w->lootstuff->CellText(1, 4), "45") << c.how;
        EXPECT_EQ(col1(w->lootid), (QStringList{"10", "11"})) << c.how;
        EXPECT_EQ(w->lootid->CellText(2, 5), "75") << c.how;
        EXPECT_EQ(w->maxcash->text(), "777") << c.how;
        testdb::exec("DROP TRIGGER sleep_at_cash");
        shown().clear();
        // Nothing is typed again before this press, so finding 777 and 75 in the tables shows that
        // the save used the edits the panel had kept.
        emit w->LiteBtnCtrl3->Click();
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        EXPECT_EQ(w->help->text(), "Loots Updated Successfully!") << c.how;
        EXPECT_EQ(testdb::scalar("SELECT maxcash FROM loottable WHERE id=40"), "777") << c.how;
        EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id=11"), "75") << c.how;
    }
}
