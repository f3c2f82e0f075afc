#include "merchant_fixture.h"

#include "Lenient.h"
#include "SharedDb.h"
#include "OtherSession.h"


namespace {

const QStringList kDeleteAnna = {"DELETE FROM npc_types WHERE id=10", "DELETE FROM merchantlist WHERE merchantid=1"};
const QStringList kMoveAnna = {"UPDATE npc_types SET merchant_id=3 WHERE id=10"};
const char* kAnnaGone = "Merchant Anna is no longer a merchant in the database: another session deleted it or changed "
                        "its class after it was shown.";
const char* kAnnaMoved = "Merchant Anna no longer sells from list 1: another session changed its list to 3 after it "
                         "was shown.";
const char* kShownNow = " The window now shows what is stored.";

// Anna (list 1: items 6, 9) and Bob (list 2: item 9) loaded, Anna's list shown; another session changes them.
class MerchantOtherSession : public MerchantFixture {
protected:
    void SetUp() override
    {
        MerchantFixture::SetUp();
        testdb::exec("INSERT INTO items (id, Name) SELECT seq, CONCAT('item ', seq) FROM seq_1_to_20");
        fresh();
    }
    void TearDown() override
    {
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_insert");
        testdb::exec("DROP TRIGGER IF EXISTS refuse_list_update");
        testdb::exec("ALTER TABLE merchantlist ENGINE=InnoDB");
        if (testdb::scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema=DATABASE() AND "
                           "table_name='npc_types' AND index_name='npc_types_name'") == "0")
            testdb::exec("ALTER TABLE npc_types ADD KEY npc_types_name (name)");
        MerchantFixture::TearDown();
    }
    // The merchants and lists as at the start, in a new window (the table keeps its engine).
    void fresh()
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testdb::exec("DELETE FROM npc_types");
        testdb::exec("DELETE FROM merchantlist");
        npc(10, "Anna", 41, 1);
        npc(11, "Bob", 41, 2);
        list(1, {{1, 6}, {2, 9}});
        list(2, {{1, 9}});
        open();
        e->zonename->setText("ALL");
        e->search_Click();
        e->merchant_grid_CellMouseEvent(1, row_of("Anna"), 1);
        shown().clear();
    }
    int row_of(const QString& name) const { return column(e->merchant_grid, 1).indexOf(name) + 1; }
    void select_merchants(std::initializer_list<const char*> names)
    {
        e->merchant_grid->ClearSelection();
        for (const char* n : names)
            e->merchant_grid->setCellSelected(row_of(n), 1, true);
    }
    void add_item_7()
    {
        const int r = e->items_grid->AddRow();
        e->items_grid->setCellValue(r, 1, "item 7");
        e->items_grid->setCellValue(r, 2, 7);
    }
    void fill_buffer(const QStringList& ids)
    {
        QList<QStringList> cells;
        for (const QString& id : ids)
            cells << QStringList{"item " + id, id};
        fill(e->buffer, cells);
    }
    static QString checksum() { return testdb::rows("CHECKSUM TABLE merchantlist")[0][1]; }
    // Rows of lists that no merchant sells from.
    static QString orphans()
    {
        return testdb::scalar("SELECT COUNT(*) FROM merchantlist m WHERE NOT EXISTS "
                              "(SELECT 1 FROM npc_types n WHERE n.class=41 AND n.merchant_id=m.merchantid)");
    }
    // The merchant rows the window shows: "name:list".
    QStringList merchants() const
    {
        QStringList out;
        for (int r = 1; r <= e->merchant_grid->RowCount(); ++r)
            out << e->merchant_grid->CellText(r, 1) + ":" + e->merchant_grid->CellText(r, 2);
        return out;
    }
};

// Anna deleted, or moved to another list, by another connection after she was shown: Save and "Add to Selected
// Merchants" refuse, name her, write nothing (no list that no merchant sells from), and show her as stored.
TEST_F(MerchantOtherSession, AMerchantGoneOrMovedMeanwhileIsRefusedAndLeavesNoOrphan)
{
    const struct {
        QStringList change;
        const char* message;
        QStringList merchants_after;
    } cases[] = {
        {kDeleteAnna, kAnnaGone, {"Bob:2"}},
        {kMoveAnna, kAnnaMoved, {"Anna:3", "Bob:2"}},
    };
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        testdb::exec(QString("ALTER TABLE merchantlist ENGINE=%1").arg(engine));
        for (const auto& c : cases) {
            for (int action : {0, 1, 2}) {  // Save with nothing edited, Save with an added item, Add
                fresh();
                if (action == 1)
                    add_item_7();
                fill_buffer({"7"});
                select_merchants({"Bob", "Anna"});
                for (const QString& sql : c.change)
                    testdb::conn()->Execute(sql);
                const QString before = checksum(), orphans_before = orphans();
                if (action == 2)
                    emit e->LiteBtnCtrl4->Click();
                else
                    e->save->trigger();
                const QString nothing = action == 2 ? " Nothing was added." : " Nothing was saved.";
                EXPECT_EQ(shown(), QStringList{c.message + nothing + kShownNow}) << engine << " action " << action;
                EXPECT_EQ(checksum(), before) << engine << " action " << action;
                EXPECT_EQ(orphans(), orphans_before) << engine << " action " << action;
                EXPECT_EQ(merchants(), c.merchants_after);
                EXPECT_EQ(e->status->text(), ">Ready");
            }
        }
    }
}

// A change another session has not committed when Save starts is waited for and seen: a merchant deleted or
// moved is refused; a row the grid never shows (its item has no items row) is kept after the shown ones.
TEST_F(MerchantOtherSession, AChangeCommittedWhileSaveRunsIsSeenNotOverwritten)
{
    const struct {
        QStringList change;
        const char* message;
        QStringList list_1;
    } cases[] = {
        {kDeleteAnna, kAnnaGone, {}},
        {kMoveAnna, kAnnaMoved, {"1:6", "2:9"}},
        {{"INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 3, 5555)"}, nullptr,
         {"1:6", "2:9", "3:7", "4:5555"}},
    };
    for (const auto& c : cases) {
        fresh();
        add_item_7();
        select_merchants({"Anna"});
        EXPECT_EQ(OtherSession::change_during(c.change, [&] { e->save->trigger(); }), "")
            << c.change.join(';').toStdString();
        EXPECT_EQ(shown(), c.message ? QStringList{c.message + QString(" Nothing was saved.") + kShownNow}
                                     : QStringList{})
            << c.change.join(';').toStdString();
        EXPECT_EQ(list_of(1), c.list_1) << c.change.join(';').toStdString();
        EXPECT_EQ(list_of(2), QStringList{"1:9"});
    }
}

// The renumbering reads the lists with locks inside its transaction: a row another session adds meanwhile is
// waited for and renumbered with the others, instead of colliding with a slot the renumbering gives away.
TEST_F(MerchantOtherSession, TheRenumberingSeesARowAddedWhileItRuns)
{
    testdb::exec("UPDATE merchantlist SET slot=3 WHERE merchantid=1 AND slot=2");
    EXPECT_EQ(OtherSession::change_during({"INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 2, 7)"},
                                          [&] { e->Gapsx->trigger(); }),
              "");
    EXPECT_EQ(shown(), QStringList{"This Can Take 20 Minutes to Run - ok?"});
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:7", "3:9"}));
    EXPECT_EQ(e->status->text(), "Idle>");
}

// On a table without transactions, a statement refused at the second list leaves the first written: the message
// says which lists stay changed and how; once the cause is gone, the same action completes.
TEST_F(MerchantOtherSession, AHalfWriteOnATableWithoutTransactionsSaysWhatStaysChanged)
{
    const char* kept_by_save = "The table merchantlist keeps no transactions, so this stays changed: sell list 1 "
                               "(items 6 and 9 removed, items 5 and 7 added); sell list 2 (item 9 removed).";
    const struct {
        int action;  // 0 Save, 1 Add to Selected Merchants, 2 the renumbering
        const char* stopped;
        const char* kept;
        QStringList list_1, list_2;  // after the action completes
    } cases[] = {
        {0, "Save", kept_by_save, {"1:7", "2:5"}, {"1:7", "2:5"}},
        {1, "Add to Selected Merchants",
         "The table merchantlist keeps no transactions, so this stays changed: sell list 1 (item 5 added). "
         "Unchanged: sell list 2.",
         {"1:6", "2:9", "3:5"}, {"1:9", "2:5"}},
        {2, "The renumbering of the merchant lists",
         "The table merchantlist keeps no transactions, so this stays changed: sell list 1 (item 9 moved). "
         "Unchanged: sell list 2.",
         {"1:6", "2:9"}, {"1:9"}},
    };
    testdb::exec("ALTER TABLE merchantlist ENGINE=MyISAM");
    for (const bool lenient : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(lenient ? "lenient" : "strict");
        if (lenient)
            use_lenient_session(dir);
        fresh();
        if (c.action == 2) {
            testdb::exec("UPDATE merchantlist SET slot=3 WHERE merchantid=1 AND slot=2");
            testdb::exec("UPDATE merchantlist SET slot=4 WHERE merchantid=2");
        }
        for (const char* event : {"INSERT", "UPDATE"})
            testdb::exec(QString("CREATE TRIGGER refuse_list_%1 BEFORE %2 ON merchantlist FOR EACH ROW IF "
                                 "NEW.merchantid = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'list 2 is "
                                 "locked'; END IF")
                             .arg(QString(event).toLower(), event));
        fill(e->items_grid, {{"item 7", "7"}, {"item 5", "5"}});
        fill_buffer({"5"});
        select_merchants({"Anna", "Bob"});
        const auto act = [&] {
            if (c.action == 0)
                e->save->trigger();
            else if (c.action == 1)
                emit e->LiteBtnCtrl4->Click();
            else
                e->Gapsx->trigger();
        };
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        act();
        const QString message = shown().value(c.action == 2 ? 1 : 0);
        EXPECT_TRUE(message.startsWith(QString("%1 stopped part-way - the database refused a statement:\r\n").arg(c.stopped)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString("list 2 is locked\r\n%1").arg(c.kept))) << message.toStdString();
        testdb::exec("DROP TRIGGER refuse_list_insert");
        testdb::exec("DROP TRIGGER refuse_list_update");
        shown().clear();
        act();
        EXPECT_EQ(shown().size(), c.action == 2 ? 1 : 0) << shown().join('|').toStdString();
        EXPECT_EQ(list_of(1), c.list_1) << c.stopped;
        EXPECT_EQ(list_of(2), c.list_2) << c.stopped;
    }
}

// Another session commits a change to Anna's list after the window read it and before Save, while the user
// added item 7: Save refuses, naming the change, writes nothing and shows the list as stored; Save with
// nothing edited then writes the stored list, in slots from 1, to the selected merchants.
TEST_F(MerchantOtherSession, AChangeToTheShownListAfterTheReadIsNeverWrittenOver)
{
    const struct {
        const char* change;
        const char* how;
        QStringList list_1, saved_again;
    } cases[] = {
        {"INSERT INTO merchantlist (merchantid, slot, item) VALUES (1, 3, 5)", "item 5 added", {"1:6", "2:9", "3:5"},
         {"1:6", "2:9", "3:5"}},
        {"DELETE FROM merchantlist WHERE merchantid=1 AND item=9", "item 9 removed", {"1:6"}, {"1:6"}},
        {"UPDATE merchantlist SET slot=5 WHERE merchantid=1 AND item=9", "item 9 moved", {"1:6", "5:9"},
         {"1:6", "2:9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        fresh();
        add_item_7();
        select_merchants({"Anna", "Bob"});
        testdb::exec(c.change);
        const QString before = checksum();
        e->save->trigger();
        EXPECT_EQ(shown(), QStringList{QString("Sell list 1 is not what the window read: another session changed it "
                                               "since (%1). Nothing was saved.")
                                               .arg(c.how) +
                                       kShownNow});
        EXPECT_EQ(checksum(), before);
        EXPECT_EQ(list_of(1), c.list_1);
        EXPECT_EQ(list_of(2), QStringList{"1:9"});
        EXPECT_EQ(column(e->items_grid, 2).size(), c.list_1.size());
        shown().clear();
        e->save->trigger();
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        EXPECT_EQ(list_of(1), c.saved_again);
        EXPECT_EQ(list_of(2), c.saved_again);
    }
}

// After Save, what it wrote counts as read: saving again and again goes on working, and two merchants that
// share the shown list get it once.
TEST_F(MerchantOtherSession, SavingAgainAndAgainGoesOnWorking)
{
    npc(12, "Anna again", 41, 1);
    e->search_Click();
    e->merchant_grid_CellMouseEvent(1, row_of("Anna"), 1);
    add_item_7();
    select_merchants({"Anna", "Anna again", "Bob"});
    e->save->trigger();
    e->items_grid->RemoveRow(1);
    e->save->trigger();
    const QString after = checksum();
    e->save->trigger();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksum(), after);
    EXPECT_EQ(list_of(1), (QStringList{"1:9", "2:7"}));
    EXPECT_EQ(list_of(2), (QStringList{"1:9", "2:7"}));
}

// Another session holds a row of Anna's list longer than the editor waits: Save gives up after about 10
// seconds, says so in words, and writes nothing.
TEST_F(MerchantOtherSession, ALockHeldTooLongEndsSaveWithinTheWait)
{
    add_item_7();
    select_merchants({"Anna"});
    const QString before = checksum();
    HeldRows holder({"SELECT item FROM merchantlist WHERE merchantid=1 AND slot=2 FOR UPDATE"});
    const qint64 took = holder.ms_while_held([&] { e->save->trigger(); });
    EXPECT_GE(took, 8000);
    EXPECT_LT(took, 15000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Save")});
    EXPECT_EQ(checksum(), before);
    EXPECT_EQ(e->status->text(), ">Ready");
}

// The owner check locks the selected merchants' rows only, also where no index serves class and name: while
// Save holds them (it waits for a row of Anna's list that another session holds), another session can change
// an unrelated NPC at once, but not Anna.
TEST_F(MerchantOtherSession, TheOwnerCheckLocksOnlyTheMerchantsRows)
{
    testdb::exec("ALTER TABLE npc_types DROP INDEX npc_types_name");
    npc(12, "Carl", 1, 0);
    add_item_7();
    select_merchants({"Anna"});
    QString unrelated = "not run", anna = "not run";
    bool waited = false;
    OtherSession holder([&](OtherSession& s) {
        s.conn().BeginTrans();
        s.conn().Execute("SELECT item FROM merchantlist WHERE merchantid=1 AND slot=2 FOR UPDATE");
        s.started();
        waited = s.wait_until_someone_waits("SELECT m.slot%");  // Save, after its owner check
        const QStringList refused = OtherSession::try_briefly({"UPDATE npc_types SET hp = 77 WHERE id = 12",
                                                               "UPDATE npc_types SET hp = 77 WHERE id = 10"});
        unrelated = refused[0];
        anna = refused[1];
        s.conn().CommitTrans();
    });
    e->save->trigger();
    holder.join();
    ASSERT_TRUE(holder.failure.isEmpty()) << holder.failure.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(unrelated, "");
    EXPECT_TRUE(anna.contains("Lock wait timeout")) << anna.toStdString();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(list_of(1), (QStringList{"1:6", "2:9", "3:7"}));
}

}  // namespace
