#include "Adjust_Stats.h"
#include "Connection.h"
#include "Forms.h"
#include "Lenient.h"
#include "SharedDb.h"
#include "listed_npcs_fixture.h"

#include <QAction>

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
};

TEST_F(StatAdjuster, FactorsTimesTheLevelsAverage)
{
    const struct {
        int option;
        int average;
        const char* cell;
        const char* in_db;
    } cases[] = {{0, 1000, "1000", "1000"}, {1, 1001, "1201.2", "1201"}, {2, 1000, "1500", "1500"},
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
    EXPECT_LE(data::statements_sent() - before, 9) << "the columns' types, then an average and an update per NPC";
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

// Twice an average MR of 20000 does not fit the smallint column: refused for that NPC before its write, on a
// lenient server too (it would store 32767); the NPCs before it are adjusted, it and those after it are not.
TEST_F(StatAdjuster, AValueTheColumnCannotHoldStopsBeforeThatNpcOnALenientServer)
{
    add_stats_npc(1, 20, 1000);
    add_stats_npc(2, 30, 20000);
    add_stats_npc(3, 40, 1000);
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    go(3);
    EXPECT_EQ(shown(), QStringList{"NPC 2 npc_2 (row 2): \"MR\" cannot hold \"40000\": it holds whole numbers from "
                                   "-32768 to 32767. This NPC and those after it were not changed; those before it "
                                   "were."});
    EXPECT_EQ(stored(1), "2000");
    EXPECT_EQ(stored(2, "MR"), "20000");
    EXPECT_EQ(stored(2), "20000");
    EXPECT_EQ(stored(3), "1000");
    EXPECT_EQ(cell(2, "MR"), "20000");
    EXPECT_EQ(cell(2, "hp"), "20000");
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
