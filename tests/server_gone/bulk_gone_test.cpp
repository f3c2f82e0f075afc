// "Add Sub Multiply Divide" when the server stops answering or goes away in the middle of a run: the message
// says what happened and which NPCs keep the change, and the next run after the server is back works.
#include "Forms.h"

#include <QCoreApplication>
#include "OwnServer.h"
#include "add_sub_field.h"
#include "listed_npcs_fixture.h"

namespace {

constexpr int kNpcs = 3000;
const char* kDone = "Done for Entire Dataset!";
const QString kLost = "Field Stats stopped: the connection to the database server was lost (the network or the "
                      "server went down, or the server restarted). ";
const QString kEditsKept = "What you typed is still in the window.";

class BulkGone : public ListedNpcsFixture {
protected:
    void SetUp() override
    {
        data::set_timeouts({2, 3});
        ListedNpcsFixture::SetUp();
        add_many(1, kNpcs, 10, 100);
        // The second statement of a run (NPCs 1001 to 2000) stops at NPC 1500 for a moment.
        testdb::exec("CREATE TRIGGER sleep_at_1500 BEFORE UPDATE ON npc_types FOR EACH ROW "
                     "IF NEW.id = 1500 THEN DO SLEEP(1); END IF");
        select(1, "hp");
    }
    void TearDown() override
    {
        own_server::thaw();
        testdb::exec("DROP TRIGGER IF EXISTS sleep_at_1500");
        set_engine("InnoDB");
        ListedNpcsFixture::TearDown();
        data::set_timeouts({});
    }
    void add_one()
    {
        add_sub_field* t = forms::get<add_sub_field>();
        t->opt[0]->setChecked(true);
        t->arg->setText("1");
        t->chnce->setText("100");
        shown().clear();
        t->Command1_Click();
    }
    static QString checksum() { return testdb::rows("CHECKSUM TABLE npc_types").first().value(1); }
    static int stored_with(int hp)
    {
        return testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = ?", {hp}).toInt();
    }
    int cells_with(const QString& hp) const
    {
        int n = 0;
        for (int r = 1; r <= kNpcs; ++r)
            n += w->NPCGRID->CellText(r, col("hp")) == hp;
        return n;
    }
};

}  // namespace

// Frozen in the middle of a run (a dropped network): the run gives up after the answer limit, says so, and
// nothing was saved; once the server answers again the next run works.
TEST_F(BulkGone, FrozenMidRunGivesUpWithinTheLimit)
{
    const QString before = checksum();
    own_server::ThawAtEnd thaw;
    own_server::WhenSleeping freeze(own_server::freeze_at);
    QElapsedTimer took;
    took.start();
    add_one();
    freeze.join();
    ASSERT_TRUE(freeze.acted);
    EXPECT_LT(took.elapsed(), 3000 + 3000);
    EXPECT_EQ(shown(), QStringList{"Field Stats stopped: the database server did not answer within 3 seconds (the "
                                   "network or the server is down). Nothing was saved. " + kEditsKept});
    own_server::thaw();
    EXPECT_EQ(checksum(), before);
    EXPECT_EQ(cells_with("100"), kNpcs);
    testdb::exec("DROP TRIGGER sleep_at_1500");
    add_one();
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(stored_with(101), kNpcs);
}

// Killed at the second statement and started again on the same data: on InnoDB nothing was saved; on MyISAM
// the first NPCs keep the change and what they hold could not be read while the server was down, which the
// message says instead of claiming the cells show what is stored. The next run after the restart works.
TEST_F(BulkGone, KilledMidRunAndRestarted)
{
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        set_engine(engine);
        if (forms::loaded<add_sub_field>()) {
            forms::get<add_sub_field>()->close();  // a window asks for the engine once, with the column types
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        testdb::exec("UPDATE npc_types SET hp = 100");
        for (int r = 1; r <= kNpcs; ++r)
            w->NPCGRID->setCellValue(r, col("hp"), 100);
        const QString before = checksum();
        own_server::WhenSleeping kill(own_server::kill_at);
        add_one();
        kill.join();
        ASSERT_TRUE(kill.acted) << engine;
        own_server::crash_and_restart();
        ASSERT_EQ(shown().size(), 1) << engine;
        if (QString(engine) == "InnoDB") {
            EXPECT_EQ(shown()[0], kLost + "Nothing was saved. " + kEditsKept);
            EXPECT_EQ(checksum(), before);
        } else {
            EXPECT_EQ(shown()[0], kLost + "Tables without transactions may keep part of it: what they hold could "
                                          "not be read, so the window shows what it last read; list the NPCs again "
                                          "to see what is stored before running it again. " + kEditsKept);
            EXPECT_GE(stored_with(101), 1000) << "the first statement's NPCs keep the change";
        }
        EXPECT_EQ(cells_with("100"), kNpcs) << engine;
        // The next run works without restarting the editor.
        testdb::exec("DROP TRIGGER IF EXISTS sleep_at_1500");
        const int kept = stored_with(101);
        add_one();
        EXPECT_EQ(shown(), QStringList{kDone}) << engine;
        EXPECT_EQ(stored_with(102), kept) << engine;
        EXPECT_EQ(stored_with(101), kNpcs - kept) << engine;
        testdb::exec("CREATE TRIGGER sleep_at_1500 BEFORE UPDATE ON npc_types FOR EACH ROW "
                     "IF NEW.id = 1500 THEN DO SLEEP(1); END IF");
    }
}

// The connection lost mid-run while the server keeps running: on MyISAM the change stays on part of the NPCs,
// read back on a new connection; the message names them and the cells show what is stored, so that a second
// run is the user's informed choice.
TEST_F(BulkGone, LostMidRunOnMyisamNamesTheNpcsThatKeepTheChange)
{
    set_engine("MyISAM");
    own_server::WhenSleeping lose(own_server::end_session);
    add_one();
    lose.join();
    ASSERT_TRUE(lose.acted);
    const int kept = stored_with(101);
    ASSERT_GE(kept, 1000);
    ASSERT_LT(kept, kNpcs);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(kLost + QString("The table npc_types keeps no transactions, so %1 of the listed "
                                                      "NPCs keep the change of hp: NPC 1, 2, 3,").arg(kept)))
        << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith(QString("... and %1 more. The cells show what is stored now; running the tool "
                                            "again changes these NPCs again. ").arg(kept - 20) + kEditsKept))
        << shown()[0].toStdString();
    EXPECT_EQ(cells_with("101"), kept);
    EXPECT_EQ(cells_with("100"), kNpcs - kept);
}
