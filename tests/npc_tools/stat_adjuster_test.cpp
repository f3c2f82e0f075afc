#include "Adjust_Stats.h"
#include "Connection.h"
#include "Forms.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "RowsFreeAtBox.h"
#include "SharedDb.h"
#include "listed_npcs_fixture.h"

#include <QAction>
#include <QApplication>
#include <chrono>

namespace {

const QStringList kStats{"hp", "mindmg", "maxdmg", "MR",  "CR",  "DR",  "FR",  "PR",
                         "AC", "STR",    "STA",    "DEX", "AGI", "_INT", "WIS", "CHA"};

struct StatAdjuster : ListedNpcsFixture {
    Adjust_Stats* tool() { return forms::get<Adjust_Stats>(); }
    void go(int option = 0, bool all = true)
    {
        Adjust_Stats* t = tool();
        t->Option1[option]->setChecked(true);
        t->Check1->setChecked(all);
        shown().clear();
        t->ButtonEx1_Click(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void SetUp() override
    {
        ListedNpcsFixture::SetUp();
        testdb::exec("DROP TRIGGER IF EXISTS refuse_stats");
    }
    // An NPC with hp and every other adjusted stat set to the value (the others at most 20000).
    void add_stats_npc(qint32 id, int level, int value, Row extra = {})
    {
        Row row = extra;
        row.insert("level", level);
        for (const QString& s : kStats)
            row.insert(s, s == "hp" ? value : std::min(value, 20000));
        add_npc(id, QStringLiteral("npc_%1").arg(id), row);
    }
    QString stored(qint32 id, const QString& column = "hp") const { return npc_value(id, column); }
    static QString checksum() { return testdb::rows("CHECKSUM TABLE npc_types").first().value(1); }
    // The sixteen stats of every listed NPC, stored and in the grid, one line per row.
    QStringList stored_rows() const
    {
        QStringList out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r) {
            const auto db = testdb::rows(QStringLiteral("SELECT %1 FROM npc_types WHERE id = ?").arg(kStats.join(',')),
                                         {w->NPCGRID->CellText(r, 1)});
            out << (db.isEmpty() ? QStringLiteral("(no row)") : db[0].join(','));
        }
        return out;
    }
    QStringList cell_rows() const
    {
        QStringList out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r) {
            QStringList cells;
            for (const QString& s : kStats)
                cells << cell(r, s);
            out << cells.join(',');
        }
        return out;
    }
};

TEST_F(StatAdjuster, FactorsTimesTheLevelsAverage)
{
    const struct {
        int option;
        int average;
        const char* cell;
        const char* in_db;
    } cases[] = {{0, 1000, "1000", "1000"}, {1, 1001, "1201", "1201"}, {2, 1000, "1500", "1500"},
                 {3, 1000, "2000", "2000"}};
    for (const auto& c : cases) {
        w->NPCGRID->Clear();
        testdb::exec("DELETE FROM npc_types");
        add_stats_npc(1, 30, c.average);
        add_stats_npc(2, 31, 5);
        select(1);
        go(c.option, false);
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        for (const QString& s : kStats) {
            EXPECT_EQ(cell(1, s), c.cell) << s.toStdString();
            EXPECT_EQ(stored(1, s), c.in_db) << s.toStdString();
        }
        EXPECT_EQ(stored(2), "5") << "only the selected NPC";
    }
}

TEST_F(StatAdjuster, DesignValuesAdjustEveryListedNpcInOrder)
{
    add_stats_npc(1, 20, 1000);
    add_stats_npc(2, 20, 2000);
    add_stats_npc(3, 50, 100);
    add_stats_npc(4, 50, 40000);  // a raid boss: not in the averages, but adjusted
    testdb::exec("INSERT INTO npc_types (id, name, level, hp) VALUES (9, 'unlisted', 20, 3000)");
    select(2);
    Adjust_Stats* t = tool();
    EXPECT_TRUE(t->Option1[0]->isChecked());
    EXPECT_TRUE(t->Check1->isChecked());
    t->Option1[3]->setChecked(true);  // factor 2
    shown().clear();
    const long long before = data::statements_sent();
    t->ButtonEx1_Click(0);
    EXPECT_LE(data::statements_sent() - before, 4) << "the columns' types, the levels' sums, the NPCs, one update";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Row 1: (1000 + 2000 + 3000) / 3 = 2000, doubled. Row 2 sees row 1's new 4000: (4000 + 2000 + 3000) / 3.
    EXPECT_EQ(stored(1), "4000");
    EXPECT_EQ(stored(2), "6000");
    EXPECT_EQ(stored(3), "200");
    EXPECT_EQ(stored(4), "400");  // row 3's new 200 is the average
    EXPECT_EQ(cell(4, "hp"), "400");
    EXPECT_EQ(stored(9), "3000");
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_FALSE(forms::loaded<Adjust_Stats>());
    EXPECT_EQ(w->curr_NPC->text(), "NPC SELECTED");
}

// The averages are read once per level and kept up to date as each NPC is adjusted: the result is the one of
// reading each NPC's averages after the NPCs before it were written, worked out here on a copy of the table.
TEST_F(StatAdjuster, ReadingEachLevelOnceGivesWhatReadingItPerNpcGives)
{
    QStringList values;
    for (int id = 1; id <= 60; ++id) {
        const int level = 20 + id % 3;
        const int hp = id == 7 ? 40000 : 900 + id * 37 % 400;  // NPC 7 joins the averages once adjusted
        const int resist = id % 3 == 2 ? -40 - id : id * 13 % 90;  // level 22 averages a negative resist
        values << QString("(%1,'npc_%1',%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,%16,%17,%18)")
                      .arg(id)
                      .arg(level)
                      .arg(hp)
                      .arg(id * 7 % 50 + 1)
                      .arg(id * 11 % 80 + 50)
                      .arg(resist)
                      .arg(resist + 1)
                      .arg(-resist)
                      .arg(id % 2)
                      .arg(resist * 2)
                      .arg(id * 29 % 300 - 100)
                      .arg(id * 3 % 255)
                      .arg(id * 5 % 255)
                      .arg(id * 7 % 255)
                      .arg(id * 9 % 255)
                      .arg(id * 11 % 255)
                      .arg(id * 13 % 255)
                      .arg(id * 17 % 255);
    }
    testdb::exec("INSERT INTO npc_types (id, name, level, " + kStats.join(',') + ") VALUES " + values.join(','));
    for (int id = 1; id <= 60; ++id) {
        if (id % 10 == 5)
            continue;  // not listed, but in the averages
        add_grid_row({{"id", id}, {"name", QString("npc_%1").arg(id)}, {"level", 20 + id % 3}});
    }
    add_grid_row({{"id", 999}, {"name", "no_row"}, {"level", 20}});

    // What reading the averages NPC by NPC gives, on a copy.
    testdb::exec("DROP TABLE IF EXISTS npc_copy");
    testdb::exec("CREATE TABLE npc_copy LIKE npc_types");
    testdb::exec("INSERT INTO npc_copy SELECT * FROM npc_types");
    QStringList averages, sets;
    for (const QString& stat : kStats) {
        averages << QString("CAST(AVG(`%1`) AS UNSIGNED)").arg(stat);
        sets << QString("`%1` = ?").arg(stat);
    }
    for (int r = 1; r <= w->NPCGRID->RowCount(); ++r) {
        const auto avg = testdb::rows("SELECT " + averages.join(',') + " FROM npc_copy WHERE level = ? AND hp < 32000",
                                      {cell(r, "level").toInt()});
        QVariantList params;
        for (const QString& a : avg[0])
            params << a.toDouble() * 1.2;
        params << cell(r, "id").toInt();
        testdb::exec("UPDATE npc_copy SET " + sets.join(',') + " WHERE id = ?", params);
    }
    const QString expected = testdb::rows("CHECKSUM TABLE npc_copy").first().value(1);
    testdb::exec("DROP TABLE npc_copy");

    const long long before = data::statements_sent();
    go(1);
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    EXPECT_LE(data::statements_sent() - before, 4) << "the columns' types, the levels' sums, the NPCs, one update";
    EXPECT_EQ(checksum(), expected);
    EXPECT_EQ(cell_rows().mid(0, 54), stored_rows().mid(0, 54));
}

// With factor 1.5 an odd average gives a half: the cells show the whole number the database stores.
TEST_F(StatAdjuster, CellsShowWhatTheDatabaseStores)
{
    for (const bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        w->NPCGRID->Clear();
        testdb::exec("DELETE FROM npc_types");
        add_stats_npc(1, 20, 1003);
        add_stats_npc(2, 30, 1001);
        add_stats_npc(3, 31, 7);
        add_stats_npc(4, 31, 8);  // 7.5 on average: 8, then 12 after the factor
        go(2);
        EXPECT_EQ(shown(), QStringList{"DONE!"});
        EXPECT_EQ(cell_rows(), stored_rows()) << "lenient " << lenient;
        for (const QString& c : cell_rows())
            EXPECT_FALSE(c.contains('.')) << c.toStdString();
        EXPECT_EQ(stored(4), "15");  // (12 + 8) / 2 = 10, times 1.5
    }
}

// Every NPC is written in one transaction, some hundreds per statement. A statement the database refuses at
// the last NPC leaves every NPC as it was on a table with transactions; on one without, the message names the
// NPCs that stay changed, and their cells show what is stored.
TEST_F(StatAdjuster, ARefusalAtTheLastNpcUndoesEveryNpcOrSaysWhichStayChanged)
{
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        w->NPCGRID->Clear();
        testdb::exec("DELETE FROM npc_types");
        set_engine(engine);
        add_many(1, 501, 20, 1000);
        testdb::exec("CREATE TRIGGER refuse_stats BEFORE UPDATE ON npc_types FOR EACH ROW "
                     "IF NEW.id = 501 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stats refused'; END IF");
        const QString before = checksum();
        go(3);
        testdb::exec("DROP TRIGGER refuse_stats");
        ASSERT_EQ(shown().size(), 1) << engine;
        EXPECT_TRUE(shown()[0].startsWith("Stat Adjuster stopped - the database refused a statement:\r\n"));
        EXPECT_TRUE(shown()[0].contains("stats refused"));
        EXPECT_TRUE(forms::loaded<Adjust_Stats>());
        EXPECT_EQ(stored(501), "1000");
        EXPECT_EQ(cell(501, "hp"), "1000");
        if (QString(engine) == "InnoDB") {
            EXPECT_FALSE(shown()[0].contains("keeps no transactions")) << shown()[0].toStdString();
            EXPECT_EQ(checksum(), before);
            EXPECT_EQ(cell(1, "hp"), "1000");
            continue;
        }
        EXPECT_TRUE(shown()[0].endsWith("\r\nThe table npc_types keeps no transactions, so the stats of these NPCs "
                                        "stay changed: 1 npc_1, 2 npc_2, 3 npc_3, 4 npc_4, 5 npc_5, 6 npc_6, 7 npc_7, "
                                        "8 npc_8, 9 npc_9, 10 npc_10, 11 npc_11, 12 npc_12, 13 npc_13, 14 npc_14, 15 "
                                        "npc_15, 16 npc_16, 17 npc_17, 18 npc_18, 19 npc_19, 20 npc_20, ... and 480 "
                                        "more. The other NPCs were not changed."))
            << shown()[0].toStdString();
        EXPECT_EQ(cell(1, "hp"), "2000");
        EXPECT_EQ(stored(1), "2000");
        EXPECT_EQ(cell(500, "hp"), stored(500));
        EXPECT_EQ(cell(500, "STR"), stored(500, "STR"));
    }
    set_engine("InnoDB");
}

TEST_F(StatAdjuster, NothingToWorkOn)
{
    go();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(forms::loaded<Adjust_Stats>());
    add_stats_npc(1, 20, 1000);
    w->NPCGRID->setCurCell(0, 0);
    go(0, false);
    EXPECT_EQ(shown(), QStringList{"Please Select an NPC first"});
    EXPECT_TRUE(forms::loaded<Adjust_Stats>());
}

// A level whose every NPC has hp of 32000 or more has no averages: those NPCs stay as they are.
TEST_F(StatAdjuster, ALevelWithoutAveragesIsSkipped)
{
    add_stats_npc(1, 60, 50000);
    add_stats_npc(2, 20, 1000);
    testdb::exec("INSERT INTO npc_types (id, name, level) VALUES (3, 'no_level', 21)");
    add_grid_row({{"id", 3}, {"name", "no_level"}, {"level", "x"}});
    go(1);
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[0].contains("1 npc_1 (level 60)")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("3 no_level")) << shown()[0].toStdString();
    EXPECT_EQ(shown()[1], "DONE!");
    for (const QString& s : kStats) {
        const char* value = s == "hp" ? "50000" : "20000";
        EXPECT_EQ(stored(1, s), value);
        EXPECT_EQ(cell(1, s), value);
    }
    EXPECT_EQ(cell(2, "hp"), "1200");
}

// Only the sixteen stats are written: what changed behind the grid and NULLs stay.
TEST_F(StatAdjuster, OtherColumnsKeepTheirStoredValues)
{
    add_stats_npc(1, 20, 1000, {{"armortint_id", 0}});
    testdb::exec("UPDATE npc_types SET trap_template = NULL, armortint_id = 7 WHERE id = 1");
    w->NPCGRID->setCellValue(1, col("name"), "pasted_name");
    go();
    EXPECT_EQ(stored(1), "1000");
    EXPECT_EQ(stored(1, "armortint_id"), "7");
    EXPECT_EQ(stored(1, "trap_template"), "<NULL>");
    EXPECT_EQ(stored(1, "name"), "npc_1");
}

// Twice an average MR of 20000 does not fit the smallint column: every NPC's values are checked before the
// first write, so nothing is written, on a lenient server too (it would store 32767).
TEST_F(StatAdjuster, AValueTheColumnCannotHoldStopsBeforeAnythingIsWrittenOnALenientServer)
{
    add_stats_npc(1, 20, 1000);
    add_stats_npc(2, 30, 20000);
    add_stats_npc(3, 40, 1000);
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const QString before = testdb::scalar("CHECKSUM TABLE npc_types");
    go(3);
    EXPECT_EQ(shown(), QStringList{"NPC 2 npc_2 (row 2): \"MR\" cannot hold \"40000\": it holds whole numbers from "
                                   "-32768 to 32767. Nothing was changed."});
    EXPECT_EQ(testdb::scalar("CHECKSUM TABLE npc_types"), before);
    EXPECT_EQ(cell(1, "hp"), "1000");
    EXPECT_EQ(cell(2, "MR"), "20000");
    EXPECT_TRUE(forms::loaded<Adjust_Stats>());
}

TEST_F(StatAdjuster, ARefusedWriteIsNotDone)
{
    add_stats_npc(1, 20, 1000);
    testdb::exec("CREATE TRIGGER refuse_stats BEFORE UPDATE ON npc_types FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stats refused'");
    w->NPCGRID->setCellValue(1, 8, 5);
    go(3);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("stats refused"));
    EXPECT_EQ(cell(1, "hp"), "5");
    EXPECT_TRUE(forms::loaded<Adjust_Stats>());
    testdb::exec("DROP TRIGGER refuse_stats");
}

// Another session moves a listed NPC from level 10 to 40 after the grid was read, committed before GO or while
// GO waits for its row: GO refuses naming it, and no NPC gets the averages of a level it no longer has.
TEST_F(StatAdjuster, ALevelChangedByAnotherSessionIsRefused)
{
    const char* move = "UPDATE npc_types SET level = 40 WHERE id = 1";
    for (const bool while_pressed : {false, true}) {
        SCOPED_TRACE(while_pressed ? "while pressed" : "before");
        w->NPCGRID->Clear();
        testdb::exec("DELETE FROM npc_types");
        add_stats_npc(1, 10, 100);
        add_stats_npc(2, 40, 1000);
        add_stats_npc(3, 10, 300);
        ASSERT_EQ(OtherSession::change_before_or_during(while_pressed, {move}, [&] { go(); }), "");
        EXPECT_EQ(shown(), QStringList{"The level of these NPCs is not the one listed - another session changed it: "
                                       "1 npc_1 (listed 10, stored 40). Nothing was changed; search again to list "
                                       "the stored levels."});
        EXPECT_EQ(testdb::rows("SELECT id, level, hp, STR FROM npc_types ORDER BY id"),
                  (QList<QStringList>{{"1", "40", "100", "100"}, {"2", "40", "1000", "1000"}, {"3", "10", "300", "300"}}));
        EXPECT_EQ(cell(1, "hp"), "100");
        EXPECT_TRUE(forms::loaded<Adjust_Stats>());
    }
}

// A change another session commits to a listed NPC while GO waits for its row counts in the averages.
TEST_F(StatAdjuster, AChangeCommittedWhileGoWaitsCountsInTheAverages)
{
    add_stats_npc(1, 20, 1000);
    add_stats_npc(2, 20, 3000);
    ASSERT_EQ(OtherSession::change_during({"UPDATE npc_types SET hp = 5000 WHERE id = 2"}, [&] { go(); }), "");
    EXPECT_EQ(shown(), QStringList{"DONE!"});
    // NPC 1: (1000 + 5000) / 2; NPC 2: (3000 + 5000) / 2, with NPC 1's new hp.
    EXPECT_EQ(testdb::rows("SELECT hp FROM npc_types ORDER BY id"), (QList<QStringList>{{"3000"}, {"4000"}}));
    EXPECT_EQ(cell(2, "hp"), "4000");
}

// The refusal is shown once the transaction has ended: another session updates the NPCs while the box is up.
TEST_F(StatAdjuster, ARefusalIsShownWithNoRowHeld)
{
    add_stats_npc(1, 10, 100);
    add_stats_npc(2, 10, 300);
    testdb::exec("UPDATE npc_types SET level = 40 WHERE id = 2");
    RowsFreeAtBox box({"UPDATE npc_types SET hp = hp WHERE id IN (1, 2)"});
    tool()->ButtonEx1_Click(0);
    ASSERT_EQ(box.boxes.size(), 1);
    EXPECT_TRUE(box.boxes[0].startsWith("The level of these NPCs is not the one listed")) << box.boxes[0].toStdString();
    EXPECT_EQ(box.refused, QStringList{});
}

// On a table with transactions a refused statement undoes every NPC, and a change another session committed
// to a listed NPC while GO waited for it is neither undone nor reported as the adjuster's own.
TEST_F(StatAdjuster, AnotherSessionsChangeIsNotReportedAsTheAdjustersOwn)
{
    add_many(1, 501, 20, 1000);
    testdb::exec("CREATE TRIGGER refuse_stats BEFORE UPDATE ON npc_types FOR EACH ROW "
                 "IF NEW.id = 501 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stats refused'; END IF");
    const QString other = OtherSession::change_during({"UPDATE npc_types SET hp = 777 WHERE id = 1"}, [&] { go(3); });
    testdb::exec("DROP TRIGGER refuse_stats");
    ASSERT_EQ(other, "");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Stat Adjuster stopped - the database refused a statement:\r\n"));
    EXPECT_TRUE(shown()[0].contains("stats refused"));
    EXPECT_FALSE(shown()[0].contains("keeps no transactions")) << shown()[0].toStdString();
    EXPECT_FALSE(shown()[0].contains("npc_1")) << shown()[0].toStdString();
    EXPECT_EQ(stored(1), "777");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 1000"), "500");
}

// Another session holds a listed NPC's row longer than the editor waits: GO gives up after about 10 s, says so
// in words, and changes nothing.
TEST_F(StatAdjuster, ALockHeldLongerThanTheWaitChangesNothing)
{
    add_stats_npc(1, 20, 1000);
    add_stats_npc(2, 20, 3000);
    const QString before = checksum();
    HeldRows holder({"SELECT hp FROM npc_types WHERE id = 2 FOR UPDATE"});
    const auto start = std::chrono::steady_clock::now();
    go();
    const auto waited = std::chrono::steady_clock::now() - start;
    holder.release();
    ASSERT_TRUE(holder.failure().isEmpty()) << holder.failure().toStdString();
    EXPECT_LT(waited, std::chrono::seconds(14));
    EXPECT_EQ(shown(), QStringList{"Stat Adjuster stopped: another session (another copy of the editor or a script) "
                                   "holds some of the same rows and has not finished its change. Run it again once "
                                   "that session has finished. Nothing was saved."});
    EXPECT_EQ(checksum(), before);
    EXPECT_EQ(cell(1, "hp"), "1000");
    EXPECT_TRUE(forms::loaded<Adjust_Stats>());
}

TEST_F(StatAdjuster, OpensFromTheMenuAndTheColumnButton)
{
    w->fix_min_max_dmgX->trigger();
    ASSERT_TRUE(forms::loaded<Adjust_Stats>());
    EXPECT_TRUE(tool()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(tool()->windowOpacity(), 240 / 255.0, 0.01);
    forms::unload<Adjust_Stats>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    add_stats_npc(1, 20, 1000);
    for (const char* column : {"level", "hp"}) {
        select(1, column);
        w->ButtonEx1_Click();
        EXPECT_TRUE(forms::loaded<Adjust_Stats>()) << column;
        forms::unload<Adjust_Stats>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
