/*
 * Presses the loot tool's buttons as a user would, then checks the coin in loottable, the message
 * boxes and the number of statements sent. For a scaling, list_npcs fills the main grid, SF takes
 * the factor, opt chooses between the listed loot tables and all of them, and scale() runs the
 * handler to its end. The item generators draw from qv_random, so seeding it again reproduces
 * their picks. The CoinRace tests add a second database session to check what the scaling does
 * about rows that others change or hold.
 */
#include "Lenient.h"
#include "OtherSession.h"
#include "RowsFreeAtBox.h"

#include "LiteBtnCtrl.h"
#include "SharedDb.h"
#include "Random.h"
#include "loot_tool_fixture.h"

namespace {

// Loot tables 40, 41 and 42 are the starting point for the numbers in these tests; one left out of
// the list serves as the control that must not change.
class CoinAndGenerators : public LootToolFixture {
protected:
    void SetUp() override
    {
        LootToolFixture::SetUp();
        testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (40, 'a', 10, 100), "
                     "(41, 'b', 20, 200), (42, 'c', 4, 8)");
    }
    // Emitting the signal runs the connected handler before this returns, so results can be
    // checked on the next line.
    void scale() { emit t->LiteBtnCtrl8->Click(); }
    static QList<QStringList> cash() { return rows("SELECT id, mincash, maxcash FROM loottable ORDER BY id"); }
};

TEST_F(CoinAndGenerators, ScalesTheListedLoottablesOnce)
{
    // Table 40 is listed twice but must be scaled once: 10 becomes 20, not 40. The 0 stands for an
    // NPC without a loot table and is passed over, and 41 is not listed, so it stays.
    list_npcs({40, 0, 40, 42});
    t->SF->setText("2");
    scale();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "20", "200"}, {"41", "20", "200"}, {"42", "8", "16"}}));
    // Blanks around the factor are accepted, and halving brings 40 and 42 back to where they
    // began.
    t->SF->setText(" 0.5 ");
    scale();
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "10", "100"}, {"41", "20", "200"}, {"42", "4", "8"}}));
}

TEST_F(CoinAndGenerators, AllLoottablesWithoutLookingAtTheList)
{
    // The empty list would stop a scaling of listed tables, so success here proves the list is not
    // consulted.
    list_npcs({});
    t->opt->setCheckState(Qt::PartiallyChecked);  // any state but not ticked
    t->SF->setText("0.5");
    scale();
    EXPECT_EQ(shown(), QStringList{"Completed!"});
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "5", "50"}, {"41", "10", "100"}, {"42", "2", "4"}}));

    shown().clear();
    // With opt unticked the same empty list is refused, and the coin keeps the values of the first
    // run.
    t->opt->setChecked(false);
    scale();
    EXPECT_EQ(shown(), QStringList{"You need a few NPC's first!"});
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "5", "50"}, {"41", "10", "100"}, {"42", "2", "4"}}));
}

// The main window's loot panel shows the scaled coin at once, so that "Save Loot" afterwards keeps it.
TEST_F(CoinAndGenerators, TheShownLootPanelFollowsSoSaveLootKeepsTheScaledCoin)
{
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (10, 'drop')");
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, chance) VALUES (10, 1001, 50)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (40, 10, 100)");
    list_npcs({40, 41});
    w->NPCGRID->setCurCell(1, 2);
    // The panel is loaded for table 40 before the scaling, so its boxes hold the old 10 and 100
    // when the button is pressed.
    Module1::current_loottable_id = 40;
    w->load_loottable_grids();
    w->load_lootdrop_items();
    ASSERT_EQ(w->maxcash->text(), "100");
    t->SF->setText("2");
    scale();
    EXPECT_EQ(w->mincash->text(), "20");
    EXPECT_EQ(w->maxcash->text(), "200");
    // Refreshing the coin must leave the panel's item list with its one row.
    ASSERT_EQ(w->lootstuff->RowCount(), 1);
    // Saving writes what the panel holds. Had the boxes kept 10 and 100, this would put the old
    // coin back over the scaled one.
    emit w->LiteBtnCtrl3->Click();
    EXPECT_EQ(rows("SELECT mincash, maxcash FROM loottable WHERE id = 40"), (QList<QStringList>{{"20", "200"}}));
}

// The server multiplies in double precision and stores halves rounded to even (5 x 0.5 as 2); the panel shows
// what it stored, on a strict and a lenient server alike.
TEST_F(CoinAndGenerators, HalvesShowInThePanelAsStored)
{
    // By 0.5, 5 gives 2.5 and is stored as 2, 9 gives 4.5 and becomes 4, 1 gives 0.5 and becomes
    // 0, and 7 gives 3.5 and becomes 4. Rounding halves upward would store 3, 5, 1 and 4.
    testdb::exec("UPDATE loottable SET mincash = 5, maxcash = 9 WHERE id = 40");
    testdb::exec("UPDATE loottable SET mincash = 1, maxcash = 7 WHERE id = 41");
    list_npcs({40, 41});
    w->NPCGRID->setCurCell(1, 2);
    for (const bool lenient : {false, true}) {
        SCOPED_TRACE(lenient ? "lenient" : "strict");
        if (lenient) {
            use_lenient_session(dir);
            // The strict pass has already halved these rows, so they are set back before the
            // lenient one.
            testdb::exec("UPDATE loottable SET mincash = 5, maxcash = 9 WHERE id = 40");
            testdb::exec("UPDATE loottable SET mincash = 1, maxcash = 7 WHERE id = 41");
        }
        // The shared connection is opened again so that it takes on the session mode of this pass;
        // the next check confirms it, an empty mode being the lenient one.
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        Module1::current_loottable_id = 40;
        w->load_loottable_grids();
        w->load_lootdrop_items();
        t->SF->setText("0.5");
        shown().clear();
        scale();
        EXPECT_EQ(shown(), QStringList{"Completed!"});
        EXPECT_EQ(rows("SELECT mincash, maxcash FROM loottable WHERE id IN (40, 41) ORDER BY id"),
                  (QList<QStringList>{{"2", "4"}, {"0", "4"}}));
        EXPECT_EQ(w->mincash->text(), "2");
        EXPECT_EQ(w->maxcash->text(), "4");
    }
}

// A factor that is not wholly a number, or is negative, never reaches the database.
TEST_F(CoinAndGenerators, RefusedFactorsSendNothing)
{
    list_npcs({40, 41});
    for (bool all : {false, true}) {
        t->opt->setChecked(all);
        // "2abc" and "1,5" start with a number, and "nan" is one that many parsers accept, so a
        // parser that stops early or takes special values would let them through.
        for (const char* factor : {"abc", "2abc", "", "-1", "1,5", "1,500", "nan"}) {
            shown().clear();
            t->SF->setText(factor);
            // Counting statements is stricter than comparing the coin: even a harmless SELECT
            // before the check would fail here.
            const long long before = data::statements_sent();
            scale();
            EXPECT_EQ(data::statements_sent(), before) << factor;
            ASSERT_EQ(shown().size(), 1) << factor;
            EXPECT_TRUE(shown()[0].contains("No coin was changed.")) << shown()[0].toStdString();
        }
    }
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "10", "100"}, {"41", "20", "200"}, {"42", "4", "8"}}));
}

TEST_F(CoinAndGenerators, FailureLeavesBothColumnsAsTheyWere)
{
    // The trigger fires only when maxcash changes, so an update of mincash alone gets through. The
    // mincash already scaled must then be rolled back when maxcash is refused.
    testdb::exec("CREATE TRIGGER refuse_maxcash BEFORE UPDATE ON loottable FOR EACH ROW "
                 "IF NEW.maxcash <> OLD.maxcash THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'maxcash refused'; END IF");
    undo_after("DROP TRIGGER IF EXISTS refuse_maxcash");
    list_npcs({40, 41});
    // No factor is typed, so the one the tool starts with applies; it has to change maxcash for
    // the trigger to fire.
    scale();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The coin scaling stopped - the database refused a statement:"));
    EXPECT_TRUE(shown()[0].endsWith("maxcash refused\r\nNothing was changed.")) << shown()[0].toStdString();
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "10", "100"}, {"41", "20", "200"}, {"42", "4", "8"}}));
}

// A loot table without transactions keeps what ran before a refusal no check can foresee: the message says what.
TEST_F(CoinAndGenerators, OnMyIsamARefusalPartWaySaysWhatChanged)
{
    // MyISAM cannot roll back, so what ran before the refusal stays in the table.
    use_engine("MyISAM");
    testdb::exec("CREATE TRIGGER refuse_maxcash BEFORE UPDATE ON loottable FOR EACH ROW "
                 "IF NEW.id = 41 AND NEW.maxcash <> OLD.maxcash THEN "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'maxcash refused'; END IF");
    undo_after("DROP TRIGGER IF EXISTS refuse_maxcash");
    // The list order 42, 40, 41 does not decide the order of work: maxcash is done for 40, refused
    // at 41 and never reached for 42.
    list_npcs({42, 40, 41});
    t->SF->setText("2");
    scale();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The coin scaling stopped - the database refused a statement:\r\n"));
    EXPECT_TRUE(shown()[0].endsWith("maxcash refused\r\nThe table loottable keeps no transactions, so this stays "
                                    "changed: mincash was scaled by 2 in loot tables 40, 41, 42. maxcash was scaled by "
                                    "2 in loot table 40."))
        << shown()[0].toStdString();
    // mincash is doubled in all three tables, since it is scaled before maxcash is begun. maxcash
    // is doubled only in 40; 41 keeps 200 and 42 keeps 8.
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "20", "200"}, {"41", "40", "200"}, {"42", "8", "8"}}));
}

// A product the coin columns cannot hold is refused before anything is sent, on a lenient server (which would
// store 4294967295) and on a table without transactions alike.
TEST_F(CoinAndGenerators, AProductTheColumnCannotHoldIsRefused)
{
    use_lenient_session(dir);
    use_engine("MyISAM");
    // 3000000000 fits an unsigned 32-bit column, but a factor of 1.5 takes it past 4294967295.
    testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (43, 'd', 5, 3000000000)");
    // A null message marks a factor that must succeed. In the first case 40 is named although 41
    // is listed first, and its mincash is 10 x 1e10 = 100000000000.
    const struct {
        bool all;
        QVector<int> listed;
        const char* factor;
        const char* message;
    } cases[] = {
        {false, {41, 40}, "1e10",
         "Scaling by 1e10: mincash of loot table 40 would become 100000000000 (mincash holds whole numbers from 0 to "
         "4294967295), which would exceed the largest coin value the column holds. Nothing was changed."},
        {true, {}, "1e10",
         "Scaling by 1e10: mincash of loot table 40 would become 100000000000 (mincash holds whole numbers from 0 to "
         "4294967295), which would exceed the largest coin value the column holds. Nothing was changed."},
        {false, {42, 43}, "1.5",
         "Scaling by 1.5: maxcash of loot table 43 would become 4500000000 (maxcash holds whole numbers from 0 to "
         "4294967295), which would exceed the largest coin value the column holds. Nothing was changed."},
        {false, {43}, "1.431655765",  // 3000000000 x 1.431655765 = 4294967295 exactly: fits
         nullptr},
    };
    for (const auto& c : cases) {
        shown().clear();
        t->opt->setChecked(c.all);
        list_npcs(c.listed);
        t->SF->setText(c.factor);
        // The checksum covers the whole table, so it also reveals a change in a row or column the
        // message does not mention.
        const QString before = testdb::rows("CHECKSUM TABLE loottable")[0][1];
        scale();
        if (!c.message) {
            EXPECT_EQ(shown(), QStringList{"Completed!"});
            continue;
        }
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(testdb::rows("CHECKSUM TABLE loottable")[0][1], before) << c.factor;
    }
    // Only the last case wrote anything, and only to 43: 5 x 1.431655765 is about 7.16, stored as
    // 7, and maxcash lands exactly on the column's limit.
    EXPECT_EQ(cash(), (QList<QStringList>{
                          {"40", "10", "100"}, {"41", "20", "200"}, {"42", "4", "8"}, {"43", "7", "4294967295"}}));
    ASSERT_TRUE(shared_db::reopen());  // as the tool connects
    // An empty mode confirms that the refusals came from the tool's own check and not from a
    // strict server.
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

TEST_F(CoinAndGenerators, ManyLoottablesInAFewStatements)
{
    // The fixture's three tables are removed so that the sums below cover just the 1500 new ones.
    testdb::exec("DELETE FROM loottable");
    QVector<int> tables;
    QVariantList values;
    QString marks;
    for (int i = 1; i <= 1500; ++i) {
        tables << i << i;  // each twice
        marks += QString(marks.isEmpty() ? "" : ",") + "(?, 'x', 2, 4)";
        values << i;
    }
    testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES " + marks, values);
    list_npcs(tables);
    const long long before = data::statements_sent();
    scale();
    // A statement for each table would need at least 1500, so the tables have to be handled in
    // batches.
    EXPECT_LE(data::statements_sent() - before, 8);
    // 1500 x 2 x 2 = 6000 and 1500 x 4 x 2 = 12000: each table is doubled once by the starting
    // factor of 2, although it is listed twice.
    EXPECT_EQ(testdb::scalar("SELECT CONCAT(SUM(mincash), '/', SUM(maxcash)) FROM loottable"), "6000/12000");
}

// The generators walk the rows in the server's order and take a row when Int(r * 10) is 1, at most 21.
TEST_F(CoinAndGenerators, GeneratorsAppendAboutOneRowInTen)
{
    QVariantList values;
    QString marks;
    for (int i = 1; i <= 400; ++i) {
        marks += QString(marks.isEmpty() ? "" : ",") + "(?, ?, 1)";
        values << 2000 + i << QString("thing %1").arg(i);
    }
    // aint 1 puts these 400 items in the low range, enough rows for picks of one in ten to reach
    // the limit of 21.
    testdb::exec("INSERT INTO items (id, Name, aint) VALUES " + marks, values);
    testdb::exec("INSERT INTO items (id, Name, aint, hp) VALUES (5001, 'Strong', 0, 500)");

    // The expected picks, from the same seed.
    auto expected = [](quint32 seed, const QList<std::pair<int, QString>>& rows_in_order) {
        // Seeding inside the helper makes its draws begin where the tool's begin after the test
        // seeds again with the same number.
        qv_random::seed(seed);
        QString out;
        int added = 0;
        for (const auto& [id, name] : rows_in_order) {
            // This holds for draws from 0.1 up to but not including 0.2. Each row uses one draw,
            // taken or not, so the order of the rows decides which are picked.
            if (int(qv_random::rnd() * 10) == 1) {
                out += QString::number(id) + "," + name + "\r\n";
                // added is raised before the comparison, so the loop stops once the 21st row is
                // in.
                if (++added > 20)
                    break;
            }
        }
        return out;
    };
    QList<std::pair<int, QString>> low;
    // The rows are read without ORDER BY on purpose: sorting them would pair the draws with other
    // items than the tool does.
    for (const QStringList& r : rows("SELECT id, name FROM items WHERE (aint BETWEEN 0 and 2) OR (awis BETWEEN 0 and 2) "
                                     "OR (astr BETWEEN 0 and 2)"))
        low << std::pair{r[0].toInt(), r[1]};
    const QString picks = expected(77, low);
    // This makes sure the seed really reaches the limit; with fewer picks the test would not show
    // where the tool stops.
    EXPECT_EQ(picks.count("\r\n"), 21);

    t->ids->setText("9,typed");
    // The helper has used up draws, so the generator is set back to the same start before the
    // button is pressed.
    qv_random::seed(77);
    emit t->LiteBtnCtrl1->Click();
    // The picks are appended directly to the typed text, with no line break put in between.
    EXPECT_EQ(t->ids->text(), "9,typed" + picks);
    EXPECT_EQ(t->Label9->text(), "22 items loaded");

    // Few rows: only those picked, maybe none.
    t->ids->setText("");
    // A single candidate gives one line or an empty string, depending on its one draw.
    const QString high = expected(5, {{5001, "Strong"}});
    qv_random::seed(5);
    emit t->LiteBtnCtrl5->Click();
    EXPECT_EQ(t->ids->text(), high);

    // No row at all: nothing added, no failure.
    testdb::exec("DELETE FROM items WHERE aint BETWEEN 5 and 15 OR awis BETWEEN 5 and 15 OR astr BETWEEN 5 and 15");
    t->ids->setText("1,a\r\n");
    emit t->LiteBtnCtrl3->Click();
    EXPECT_EQ(t->ids->text(), "1,a\r\n");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(CoinAndGenerators, SpecialShowsAndHidesTheGenerators)
{
    // This label starts out visible while the buttons are hidden, so one press must hide it and
    // show them. A handler that set them all to one state would fail.
    t->Label7[0]->setVisible(true);  // each control switches by its own state
    emit t->LiteBtnCtrl6->Click();
    // isVisibleTo(t) tells whether the control would show if the window did, so it works even when
    // the window itself is not on screen.
    EXPECT_TRUE(t->LiteBtnCtrl1->isVisibleTo(t));
    EXPECT_TRUE(t->LiteBtnCtrl5->isVisibleTo(t));
    EXPECT_FALSE(t->Label7[0]->isVisibleTo(t));
    emit t->LiteBtnCtrl6->Click();
    EXPECT_FALSE(t->LiteBtnCtrl1->isVisibleTo(t));
    EXPECT_FALSE(t->LiteBtnCtrl2->isVisibleTo(t));
    EXPECT_FALSE(t->LiteBtnCtrl3->isVisibleTo(t));
    EXPECT_FALSE(t->LiteBtnCtrl5->isVisibleTo(t));
    EXPECT_TRUE(t->Label7[0]->isVisibleTo(t));
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests that involve a second session a suite name of
// their own.
class CoinRace : public CoinAndGenerators {};

// Another session commits a change to the coin after the listed loot tables were chosen and while the scaling
// waits for their rows: the check and the products start from the coin it committed, and a refusal part-way on a
// table with transactions never reports that change as the scaling's own.
TEST_F(CoinRace, TheScalingStartsFromTheCoinAnotherSessionCommitted)
{
    // The first case commits a maxcash that only the check can catch, 3000000000 x 2 = 6000000000.
    // The second commits a mincash of 77 and lets the trigger refuse later, so the rollback must
    // return to 77 and not to the 20 first stored.
    const struct {
        bool lenient;
        const char* change;
        const char* trigger;  // a refusal no check foresees
        const char* message;
        QList<QStringList> cash;
    } cases[] = {
        {true, "UPDATE loottable SET maxcash = 3000000000 WHERE id = 40", nullptr,
         "Scaling by 2: maxcash of loot table 40 would become 6000000000 (maxcash holds whole numbers from 0 to "
         "4294967295), which would exceed the largest coin value the column holds. Nothing was changed.",
         {{"40", "10", "3000000000"}, {"41", "20", "200"}, {"42", "4", "8"}}},
        {false, "UPDATE loottable SET mincash = 77 WHERE id = 41",
         "CREATE TRIGGER refuse_maxcash BEFORE UPDATE ON loottable FOR EACH ROW IF NEW.id = 41 AND NEW.maxcash <> "
         "OLD.maxcash THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'maxcash refused'; END IF",
         nullptr,
         {{"40", "10", "100"}, {"41", "77", "200"}, {"42", "4", "8"}}},
    };
    undo_after("DROP TRIGGER IF EXISTS refuse_maxcash");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        if (c.lenient)
            use_lenient_session(dir);
        if (c.trigger)
            testdb::exec(c.trigger);
        list_npcs({40, 41});
        t->SF->setText("2");
        shown().clear();
        // The change runs while scale() is under way; the empty result means the other session met
        // no error.
        ASSERT_EQ(OtherSession::change_during({c.change}, [&] { scale(); }), "");
        ASSERT_EQ(shown().size(), 1);
        if (c.trigger) {  // the driver's text stands before the server's
            EXPECT_TRUE(shown()[0].startsWith("The coin scaling stopped - the database refused a statement:\r\n"));
            EXPECT_TRUE(shown()[0].endsWith("maxcash refused\r\nNothing was changed.")) << shown()[0].toStdString();
        } else {
            EXPECT_EQ(shown()[0], c.message);
        }
        EXPECT_EQ(cash(), c.cash);
        // The trigger goes first so that it cannot refuse the resets, and so that the next case
        // finds the original coin.
        testdb::exec("DROP TRIGGER IF EXISTS refuse_maxcash");
        testdb::exec("UPDATE loottable SET mincash = 10, maxcash = 100 WHERE id = 40");
        testdb::exec("UPDATE loottable SET mincash = 20, maxcash = 200 WHERE id = 41");
    }
}

// A refusal is shown once the scaling has let go of the rows it read: another session can change them meanwhile.
TEST_F(CoinRace, ARefusalWaitsForTheUserWithNoRowHeld)
{
    // Doubling this goes past the column's limit, which makes the tool refuse and show its box.
    testdb::exec("UPDATE loottable SET maxcash = 3000000000 WHERE id = 40");
    list_npcs({40, 41});
    t->SF->setText("2");
    // The statement is run from the other session while the message box is up. If the scaling
    // still held row 40, it would be refused and listed in box.refused.
    RowsFreeAtBox box({"UPDATE loottable SET name = 'changed meanwhile' WHERE id = 40"});
    scale();
    ASSERT_EQ(box.boxes.size(), 1);
    EXPECT_TRUE(box.boxes[0].startsWith("Scaling by 2: maxcash of loot table 40")) << box.boxes[0].toStdString();
    EXPECT_EQ(box.refused, QStringList{});
    EXPECT_EQ(testdb::scalar("SELECT name FROM loottable WHERE id = 40"), "changed meanwhile");
}

// Rows another session holds past the wait: the scaling gives up after about 10 s, says so in words, and changes
// nothing.
TEST_F(CoinRace, RowsHeldByAnotherSessionAreWordedAndNothingChanges)
{
    // The other session's update of 41 keeps that row locked while the scaling runs.
    HeldRows holder({"UPDATE loottable SET name = 'held' WHERE id = 41"});
    list_npcs({40, 41});
    const qint64 took = holder.ms_while_held([&] { scale(); });
    // 20000 ms leaves room above the wait of about 10 s, yet stays well below InnoDB's default
    // lock wait of 50 s, so a tool that relied on the default would fail.
    EXPECT_LT(took, 20000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("The coin scaling", "Nothing was changed.",
                                                                 "Run it again")});
    // Table 40 was free to change but keeps its coin too: the scaling is done for all listed
    // tables or for none.
    EXPECT_EQ(cash(), (QList<QStringList>{{"40", "10", "100"}, {"41", "20", "200"}, {"42", "4", "8"}}));
}

}  // namespace
