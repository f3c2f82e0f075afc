#include "Item_Search.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "LiteBtnCtrl.h"
#include "Recordset.h"
#include "loot_tool_fixture.h"

#include <QAction>

namespace {

class LootDistribution : public LootToolFixture {
protected:
    void SetUp() override
    {
        LootToolFixture::SetUp();
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (100, 'old drop'), (7, 'JQ_CUSTOM_DROP_OLD')");
        testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (100, 1001, 10)");
        testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (40, 100)");
    }
    void execute() { emit t->ButtonEx2->Click(); }
    static QList<QStringList> new_rows()
    {
        QList<QStringList> all = rows("SELECT id, name FROM lootdrop WHERE id > 100 ORDER BY id");
        all << rows("SELECT lootdrop_id, item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, "
                    "multiplier FROM lootdrop_entries WHERE lootdrop_id > 100 ORDER BY lootdrop_id, item_id");
        all << rows("SELECT loottable_id, lootdrop_id, multiplier, probability, droplimit, mindrop FROM "
                    "loottable_entries WHERE lootdrop_id > 100 ORDER BY lootdrop_id");
        return all;
    }
    static QList<QStringList> old_rows()
    {
        QList<QStringList> all = rows("SELECT id, name FROM lootdrop WHERE id <= 100 ORDER BY id");
        all << rows("SELECT * FROM lootdrop_entries WHERE lootdrop_id <= 100");
        all << rows("SELECT * FROM loottable_entries WHERE lootdrop_id <= 100");
        return all;
    }
};

TEST_F(LootDistribution, LoadsWithItsDesignValues)
{
    EXPECT_EQ(t->windowTitle(), "Loot & COIN Distribution Tool");
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(t->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(t->ids->text(), "");
    EXPECT_EQ(t->Label9->text(), "0 items loaded");
    EXPECT_EQ(t->Text1->text(), "5");
    EXPECT_EQ(t->Text3->text(), "50");
    EXPECT_EQ(t->Text2->text(), "JQ_CUSTOM_DROP");
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
    EXPECT_EQ(t->Command1->text(), "Delete Custom Drop");
    EXPECT_EQ(t->LiteBtnCtrl7->Caption(), "count items");
    EXPECT_EQ(t->SF->text(), "2");
    EXPECT_FALSE(t->opt->isChecked());
    EXPECT_EQ(t->Label7[1]->text().left(31), "These Adjust Min and Max Coin D");
    for (QWidget* hidden : {static_cast<QWidget*>(t->LiteBtnCtrl1), static_cast<QWidget*>(t->LiteBtnCtrl2),
                            static_cast<QWidget*>(t->LiteBtnCtrl3), static_cast<QWidget*>(t->LiteBtnCtrl5),
                            static_cast<QWidget*>(t->Label7[0])})
        EXPECT_FALSE(hidden->isVisibleTo(t));
}

TEST_F(LootDistribution, ExecuteWritesOneTaggedLootdropPerLoottable)
{
    list_npcs({40, 41, 40, 0, 42});
    t->ids->setText("1001,Rusty Dagger\r\n1002,Cloth Cap\r\n1003,Shirt\r\n");
    t->Text1->setText("2");
    t->Text3->setText("37.5");
    t->Text2->setText("RUN_TAG");
    execute();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(new_rows(),
              (QList<QStringList>{{"101", "RUN_TAG"}, {"102", "RUN_TAG"}, {"103", "RUN_TAG"},
                                  {"101", "1001", "1", "1", "50", "0", "127", "1"},
                                  {"101", "1002", "1", "1", "50", "0", "127", "1"},
                                  {"102", "1001", "1", "1", "50", "0", "127", "1"},
                                  {"102", "1003", "1", "1", "50", "0", "127", "1"},
                                  {"103", "1002", "1", "1", "50", "0", "127", "1"},
                                  {"103", "1003", "1", "1", "50", "0", "127", "1"},
                                  {"40", "101", "1", "37.5", "1", "0"},
                                  {"41", "102", "1", "37.5", "1", "0"},
                                  {"42", "103", "1", "37.5", "1", "0"}}));
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
    EXPECT_FALSE(hourglass_shown());
}

TEST_F(LootDistribution, ExecuteEdgeCases)
{
    // Fewer items than per: each item once, chance by the distinct items.
    list_npcs({40});
    t->ids->setText("1001,a\r\n1002,b");
    t->Text1->setText("7");
    execute();
    EXPECT_EQ(t->Text1->text(), "5");
    EXPECT_EQ(rows("SELECT lootdrop_id, item_id, chance FROM lootdrop_entries WHERE lootdrop_id > 100 ORDER BY item_id"),
              (QList<QStringList>{{"101", "1001", "50"}, {"101", "1002", "50"}}));

    // An empty lootdrop table: the first new id is 1.
    testdb::exec("DELETE FROM lootdrop");
    testdb::exec("DELETE FROM lootdrop_entries");
    testdb::exec("DELETE FROM loottable_entries");
    t->Text1->setText("0");
    list_npcs({40, 41});
    execute();
    EXPECT_EQ(rows("SELECT id, name FROM lootdrop ORDER BY id"),
              (QList<QStringList>{{"1", "JQ_CUSTOM_DROP"}, {"2", "JQ_CUSTOM_DROP"}}));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries"), "0");
    EXPECT_EQ(rows("SELECT loottable_id, lootdrop_id FROM loottable_entries ORDER BY lootdrop_id"),
              (QList<QStringList>{{"40", "1"}, {"41", "2"}}));
}

TEST_F(LootDistribution, NothingWrittenWithoutItemsNpcsOrLoottables)
{
    const auto before = old_rows();
    const struct {
        const char* list;
        QVector<int> npcs;
        const char* message;
    } cases[] = {
        {"", {40}, "Add items first by Clicking on 'Item Search'"},
        {"1001,a\r\n", {}, "You need a few NPC's first!"},
        {"1001,a\r\n", {0, 0}, "Completed!"},
        {"0,no item\r\n1002,b\r\n", {40, 41}, "Completed!"},  // the first group starts with 0
    };
    for (const auto& c : cases) {
        shown().clear();
        t->ids->setText(c.list);
        list_npcs(c.npcs);
        execute();
        EXPECT_EQ(shown(), QStringList{c.message}) << c.list;
        EXPECT_EQ(new_rows().size(), 0) << c.list;
        EXPECT_EQ(old_rows(), before);
        EXPECT_FALSE(hourglass_shown());
    }
}

// What the server would refuse is found before anything is written, by the server's column types: a lenient
// session, which would store the nearest value it can, refuses the same.
TEST_F(LootDistribution, RefusedBeforeAnyWrite)
{
    use_lenient_session(dir);
    list_npcs({40, 41});
    const struct {
        const char* list;
        QString tag;
        const char* chance;
        const char* message_start;
    } cases[] = {
        {"1001,a\r\n3000000000,too big\r\n", "T", "50",
         "Line 2 of the item list: item id 3000000000 is outside what the database holds (whole numbers from "
         "-2147483648 to 2147483647)."},
        {"1001,a\r\n", QString(256, 'x'), "50",
         "The tag in box (4) has 256 characters; lootdrop names hold at most 255 characters."},
        {"1001,a\r\n", QStringLiteral("łódź"), "50",
         "The tag in box (4): \"name\" cannot hold \"łódź\": its character set latin1 has no \"ł\" (U+0142). "
         "Nothing was written."},
        {"1001,a\r\n", "T", "1e300", "The chance in box (3), 1E+300, is outside what the database holds"},
    };
    for (const auto& c : cases) {
        shown().clear();
        t->ids->setText(c.list);
        t->Text2->setText(c.tag);
        t->Text3->setText(c.chance);
        execute();
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].startsWith(c.message_start)) << shown()[0].toStdString();
        EXPECT_EQ(new_rows().size(), 0);
        EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
        EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
    }
    // Rows left under an id above the largest lootdrop (their lootdrop deleted by hand): the run's ids start
    // above them, and take nothing over.
    t->Text3->setText("50");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (102, 5)");
    shown().clear();
    t->Text2->setText("T");
    execute();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(rows("SELECT id FROM lootdrop WHERE id > 100 ORDER BY id"), (QList<QStringList>{{"103"}, {"104"}}));
    EXPECT_EQ(rows("SELECT item_id FROM lootdrop_entries WHERE lootdrop_id = 102"), QList<QStringList>{{"5"}});
}

// A statement refused part-way, in the second batch, leaves nothing of the run. On InnoDB a trigger refuses the
// clean-up's DELETE, so only the transaction's rollback can leave the tables as they were; the refused row is
// found again by a retry inside a rolled-back transaction and its loot table named. On MyISAM the clean-up
// removes what the first batch wrote, and the message names the batch.
TEST_F(LootDistribution, RefusedPartWayLeavesNothingOfTheRun)
{
    testdb::exec("CREATE TRIGGER refuse_link BEFORE INSERT ON loottable_entries FOR EACH ROW "
                 "IF NEW.loottable_id = 2400 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'link refused'; END IF");
    undo_after("DROP TRIGGER IF EXISTS refuse_link");
    undo_after("DROP TRIGGER IF EXISTS refuse_clean_up");
    const struct {
        const char* engine;
        const char* message_start;
    } cases[] = {{"InnoDB", "Execute stopped at loot table 2400 - "},
                 {"MyISAM", "Execute stopped at loot tables 2001 to 2500 (in list order) - "}};
    for (const auto& c : cases) {
        use_engine(c.engine);
        testdb::exec("DROP TRIGGER IF EXISTS refuse_clean_up");
        if (QString(c.engine) == "InnoDB")
            testdb::exec("CREATE TRIGGER refuse_clean_up BEFORE DELETE ON lootdrop FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'clean-up refused'");
        QVector<int> tables;
        for (int i = 1; i <= 1500; ++i)
            tables << 1000 + i;
        list_npcs(tables);
        t->ids->setText("1001,a\r\n1002,b\r\n1003,c\r\n");
        const auto before = old_rows();
        shown().clear();
        execute();
        ASSERT_EQ(shown().size(), 1) << c.engine;
        EXPECT_TRUE(shown()[0].startsWith(c.message_start)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("link refused"));
        EXPECT_TRUE(shown()[0].endsWith("Nothing of this run was kept.")) << shown()[0].toStdString();
        EXPECT_EQ(new_rows().size(), 0) << c.engine;
        EXPECT_EQ(old_rows(), before) << c.engine;
        EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
        EXPECT_FALSE(hourglass_shown());
    }
}

// Another copy of the tool has taken the next lootdrop id and not committed: the run gives up after about 10 s,
// says so in words, and leaves nothing of itself.
TEST_F(LootDistribution, ANextIdHeldByAnotherSessionIsWordedAndNothingIsKept)
{
    HeldRows holder({"INSERT INTO lootdrop (id, name) VALUES (101, 'other run')"});
    list_npcs({40, 41});
    t->ids->setText("1001,a\r\n");
    const auto before = old_rows();
    const qint64 took = holder.ms_while_held([&] { execute(); });
    EXPECT_LT(took, 20000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Execute", {}, "Run it again")});
    EXPECT_EQ(new_rows().size(), 0);
    EXPECT_EQ(old_rows(), before);
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
}

// Another copy of the tool took the same new lootdrop ids and commits while this run waits for them: this run is
// refused, and the other run's lootdrops stay as that copy wrote them.
TEST_F(LootDistribution, ARunCommittedMeanwhileUnderTheSameIdsStays)
{
    list_npcs({40, 41});
    t->ids->setText("1001,a\r\n");
    const QStringList other_run{"INSERT INTO lootdrop (id, name) VALUES (101, 'other run'), (102, 'other run')",
                                "INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (101, 5), (102, 5)",
                                "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (50, 101), (51, 102)"};
    const QString failure = OtherSession::change_during(other_run, [&] { execute(); });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Execute stopped at loot table 40 - ")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("Nothing of this run was kept.")) << shown()[0].toStdString();
    EXPECT_EQ(new_rows(), (QList<QStringList>{{"101", "other run"}, {"102", "other run"},
                                              {"101", "5", "1", "0", "1", "0", "0", "1"},
                                              {"102", "5", "1", "0", "1", "0", "0", "1"},
                                              {"50", "101", "1", "100", "0", "0"},
                                              {"51", "102", "1", "100", "0", "0"}}));
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
}

// The connection is lost when the run is committed: whether it was stored is unknown, and the message says so,
// naming the run's loot tables and lootdrops (and reads nothing past the end of the run).
TEST_F(LootDistribution, LostAtTheCommitTheRunsStateIsUnknown)
{
    struct KillAtLastBatch : QObject {
        QString last;
        bool killed = false;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* b = static_cast<ButtonEx*>(o);
            if (e->type() == QEvent::Paint && !killed && b->Caption() == last) {
                killed = true;
                data::Recordset rs;
                rs.Open("SELECT CONNECTION_ID()", Module1::db_conn);
                const QString id = rs.text(0);
                rs.Close();
                testdb::exec("KILL CONNECTION " + id);
            }
            return false;
        }
    } killer;
    killer.last = "WORKING..3";
    list_npcs({41, 42, 43});
    t->ids->setText("1001,a\r\n");
    t->show();
    QCoreApplication::processEvents();
    t->ButtonEx2->installEventFilter(&killer);
    execute();
    t->ButtonEx2->removeEventFilter(&killer);
    ASSERT_TRUE(killer.killed);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Execute could not finish: the database did not confirm the run:"))
        << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("The state of this run is unknown: the new lootdrops 101 to 103 of loot tables "
                                    "41 to 43 (in list order) may or may not be stored. Look at those loot tables "
                                    "before running Execute again."))
        << shown()[0].toStdString();
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");
    EXPECT_FALSE(hourglass_shown());
}

TEST_F(LootDistribution, ExecuteAndDeleteSendAFewStatementsForManyLoottables)
{
    QVector<int> tables;
    for (int i = 1; i <= 1500; ++i)
        tables << 1000 + i;
    list_npcs(tables);
    t->ids->setText("1001,a\r\n1002,b\r\n1003,c\r\n1004,d\r\n1005,e\r\n1006,f\r\n");
    long long before = data::statements_sent();
    execute();
    // Four reads first (the listed NPCs' stored loot tables one of them, their ids in one run), then per 1000
    // lootdrops statements of 250 rows: 4 of lootdrops, at most 20 of entries (5 items each), 4 of links.
    EXPECT_LE(data::statements_sent() - before, 4 + 2 * (4 + 20 + 4));
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop WHERE name = 'JQ_CUSTOM_DROP'"), "1500");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id > 100"), "7500");
    EXPECT_EQ(t->ButtonEx2->Caption(), "Execute");

    shown().clear();
    before = data::statements_sent();
    t->Command1_Click();
    // The ids and the tables' engines; per 1000 ids two deletes and a read of their links; one delete per 250
    // links; afterwards, per 1000 ids a read of links another session may have added meanwhile.
    EXPECT_LE(data::statements_sent() - before, 2 + 2 * 3 + 1500 / 250 + 2);
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(new_rows().size(), 0);
}

TEST_F(LootDistribution, DeleteCustomDropRemovesOnlyTheTaggedLootdrops)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (200, 'JQ_CUSTOM_DROP'), (201, 'jq_custom_drop'), (202, ''), "
                 "(203, 'other')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (200, 1), (200, 2), (201, 3), (202, 4), "
                 "(203, 5)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (40, 200), (41, 200), (40, 201), "
                 "(40, 202), (40, 203)");
    auto ids_left = [] { return rows("SELECT id FROM lootdrop ORDER BY id"); };
    auto counts = [] {
        return testdb::scalar("SELECT CONCAT((SELECT COUNT(*) FROM lootdrop_entries), '/', "
                              "(SELECT COUNT(*) FROM loottable_entries))");
    };
    t->Command1_Click();  // the server compares names without letter case
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(ids_left(), (QList<QStringList>{{"7"}, {"100"}, {"202"}, {"203"}}));
    EXPECT_EQ(counts(), "3/3");
    EXPECT_EQ(t->Command1->text(), "Delete Custom Drop");

    shown().clear();
    t->Text2->setText("NO_SUCH_TAG");
    t->Command1_Click();
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(counts(), "3/3");

    shown().clear();
    t->Text2->setText("");
    t->Command1_Click();
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(ids_left(), (QList<QStringList>{{"7"}, {"100"}, {"203"}}));
    EXPECT_EQ(counts(), "2/2");
    EXPECT_FALSE(hourglass_shown());
}

TEST_F(LootDistribution, DeleteFailureSaysWhatIsGone)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (200, 'JQ_CUSTOM_DROP')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (200, 1), (200, 2)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (40, 200)");
    testdb::exec("CREATE TRIGGER refuse_unlink BEFORE DELETE ON loottable_entries FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unlink refused'");
    undo_after("DROP TRIGGER IF EXISTS refuse_unlink");

    t->Command1_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Error - name mismatched, aborted - no harm done")) << shown()[0].toStdString();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id = 200"), "2");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop WHERE id = 200"), "1");
    EXPECT_EQ(t->Command1->text(), "Delete Custom Drop");
    EXPECT_FALSE(hourglass_shown());

    // Without transactions the links and the lootdrop go first; refused at the items, they stay removed.
    use_engine("MyISAM");
    testdb::exec("DROP TRIGGER refuse_unlink");
    testdb::exec("CREATE TRIGGER refuse_items BEFORE DELETE ON lootdrop_entries FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'items refused'");
    undo_after("DROP TRIGGER IF EXISTS refuse_items");
    shown().clear();
    t->Command1_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Delete Custom Drop stopped - the database refused a statement:"));
    EXPECT_TRUE(shown()[0].contains("items refused"));
    EXPECT_TRUE(shown()[0].endsWith("Already removed (these tables keep no transaction): 1 rows of lootdrop, "
                                    "1 rows of loottable_entries."))
        << shown()[0].toStdString();
    EXPECT_EQ(t->Command1->text(), "Delete Custom Drop");
}

// Delete Custom Drop locks only the links of the tagged lootdrops (no key of loottable_entries starts with
// lootdrop_id): while it waits for one of them, held by another session, a third session changes an unrelated
// link at once, but not a tagged one.
TEST_F(LootDistribution, DeleteCustomDropLocksOnlyTheTaggedLinks)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (200, 'JQ_CUSTOM_DROP')");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (30, 300), (41, 200), (50, 200)");
    QString unrelated = "not run", tagged = "not run";
    bool waited = false;
    OtherSession holder([&](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("UPDATE loottable_entries SET probability = 5 WHERE loottable_id = 50 AND lootdrop_id = 200");
        s.started();
        waited = s.wait_until_someone_waits("DELETE FROM loottable_entries%");
        const QStringList refused =
            OtherSession::try_briefly({"UPDATE loottable_entries SET probability = 77 WHERE loottable_id = 30",
                                       "UPDATE loottable_entries SET probability = 77 WHERE loottable_id = 41"});
        unrelated = refused[0];
        tagged = refused[1];
        s.conn().CommitTrans();
    });
    t->Command1_Click();
    holder.join();
    ASSERT_TRUE(holder.failure.isEmpty()) << holder.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(unrelated, "");
    EXPECT_TRUE(tagged.contains("Lock wait timeout")) << tagged.toStdString();
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(rows("SELECT loottable_id, lootdrop_id, probability FROM loottable_entries ORDER BY loottable_id"),
              (QList<QStringList>{{"30", "300", "77"}, {"40", "100", "100"}}));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop WHERE id = 200"), "0");
}

// A link to a tagged lootdrop that another session commits while Delete Custom Drop waits for its rows goes too.
TEST_F(LootDistribution, DeleteCustomDropTakesALinkCommittedWhileItRuns)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (200, 'JQ_CUSTOM_DROP')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (200, 1)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (41, 200)");
    const QString failure = OtherSession::change_during(
        {"UPDATE lootdrop_entries SET chance = 5 WHERE lootdrop_id = 200",
         "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (60, 200)"},
        [&] { t->Command1_Click(); });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(shown(), QStringList{"Done ok!"});
    EXPECT_EQ(rows("SELECT loottable_id, lootdrop_id FROM loottable_entries"), (QList<QStringList>{{"40", "100"}}));
}

TEST_F(LootDistribution, CountFollowsTheListAndTheFinderFillsIt)
{
    t->ids->setText("1001,a\r\n1002,b, with comma\r\n7\r\n");
    EXPECT_EQ(t->Label9->text(), "3 items loaded");
    t->ids->setText("");
    EXPECT_EQ(t->Label9->text(), "3 items loaded");  // emptied by hand: unchanged
    t->ids->append_text("1,x\r\n");
    EXPECT_EQ(t->Label9->text(), "1 items loaded");
    t->LiteBtnCtrl4_Click();
    EXPECT_EQ(t->ids->text(), "");
    EXPECT_EQ(t->Label9->text(), "0 items loaded");

    // The finder's transfer replaces the list, loading the tool hidden when it is closed.
    emit t->ButtonEx3->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(forms::loaded<Loot_Distribution_Tool>());
    Item_Search* finder = forms::get<Item_Search>();
    EXPECT_TRUE(finder->Command4->isEnabled());
    finder->ids->setText("1001,Rusty Dagger\r\n1002,Cloth Cap\r\n");
    finder->Command4->click();
    ASSERT_TRUE(forms::loaded<Loot_Distribution_Tool>());
    t = forms::get<Loot_Distribution_Tool>();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(t->ids->text(), "1001,Rusty Dagger\r\n1002,Cloth Cap\r\n");
    EXPECT_EQ(t->Label9->text(), "2 items loaded");
    finder->Command4->click();
    EXPECT_EQ(t->ids->text(), "1001,Rusty Dagger\r\n1002,Cloth Cap\r\n");

    // Its own "Item Search" opens the finder; the main window's entry opens the tool.
    finder->hide();
    emit t->ButtonEx1->Click();
    EXPECT_TRUE(finder->isVisible());
    EXPECT_TRUE(w->distribx->isEnabled());
    w->distribx->trigger();
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(t->ids->text(), "1001,Rusty Dagger\r\n1002,Cloth Cap\r\n");
}

}  // namespace
