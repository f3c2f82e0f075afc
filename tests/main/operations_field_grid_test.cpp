/*
 * Drives two actions of the main window against a test database: copying the current cell's value
 * to the NPCs listed in the grid, and reporting the highest grid id of a zone. A copy test puts a
 * value into a cell, makes it the current cell, triggers the action and then compares three
 * things: the messages in shown(), the npc_types rows and the grid cells. Since messages pile up
 * in shown(), tests with several rounds clear it in between. The tests on a lenient session must
 * reopen the shared connection first, and they check its mode before relying on it.
 */
#include "Connection.h"
#include "Recordset.h"
#include "SharedDb.h"
#include "operations_fixture.h"
#include "operations_real_boxes.h"
#include "Lenient.h"
#include "numbers.h"

#include <QAction>

namespace {

// When this is the only entry in shown(), the action ended at the question or right after it.
const char* kWarning = "Warning - This copies the selected field value to all NPC's";
const char* kCopied = "Copied Current Value to Entire Dataset!";

// Grid rows 1 to 3 hold NPCs 20 to 22 with the levels 5, 6 and 7. They all differ, so a copy from
// one row shows in the other two.
struct PropagateField : OperationsFixture {
    void SetUp() override
    {
        OperationsFixture::SetUp();
        add_npc(20, "a_rat", {{"level", 5}, {"lastname", "Rat"}});
        add_npc(21, "a_bat", {{"level", 6}, {"lastname", "Bat"}});
        add_npc(22, "a_cat", {{"level", 7}, {"lastname", "Cat"}});
        // Inserted without add_npc, so NPC 99 has no grid row. It shows whether an update reaches
        // NPCs that are not listed.
        testdb::exec("INSERT INTO npc_types (id, name, level, lastname) VALUES (99, 'unlisted', 1, 'X')");
    }
    void propagate() { w->prop_sel_fieldx->trigger(); }
};

struct CopyCase {
    const char* caption;
    QVariant source;    // value put in the current cell of row 2
    const char* in_db;  // what every listed NPC then holds
};

class PropagateValues : public PropagateField, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PropagateValues, EveryListedNpcTakesTheValue)
{
    const CopyCase& c = GetParam();
    // The source is the middle row, so the copy has to reach both the row above it and the row
    // below.
    w->NPCGRID->setCellValue(2, w->NPCGRID->ColIndex(c.caption), c.source);
    select(2, c.caption);
    propagate();
    // No answer is scripted here, and the copy goes ahead on the script's default.
    EXPECT_EQ(shown(), (QStringList{kWarning, kCopied}));
    for (qint32 id : {20, 21, 22})
        EXPECT_EQ(npc_value(id, c.caption), c.in_db) << id;
    // The cells are compared with the very value put in, so " Pet  " has to keep its blanks in the
    // grid as well as in the database.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(w->NPCGRID->CellValue(r, w->NPCGRID->ColIndex(c.caption)), c.source) << r;
    EXPECT_EQ(npc_value(99, "level"), "1");
    EXPECT_EQ(npc_value(99, "lastname"), "X");
}

// The last case copies an empty cell: it has to arrive as SQL NULL, which npc_value reads back as
// "<NULL>", and not as an empty text.
INSTANTIATE_TEST_SUITE_P(Cells, PropagateValues,
                         ::testing::Values(CopyCase{"level", QVariant(qlonglong(12)), "12"},
                                           CopyCase{"lastname", QVariant(QString("Pet")), "Pet"},
                                           CopyCase{"lastname", QVariant(QString(" Pet  ")), " Pet  "},
                                           CopyCase{"lastname", QVariant(), "<NULL>"}));

TEST_F(PropagateField, RefusesTheIdColumn)
{
    select(2, "id");
    propagate();
    // Ends the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(shown()[0], kWarning);
    EXPECT_TRUE(shown()[1].contains("id column"));
    // The full id list proves that no row was renumbered or lost, NPC 99 included.
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM npc_types"), "20,21,22,99");
    EXPECT_EQ(cell(1, "id"), "20");
    EXPECT_EQ(cell(3, "id"), "22");
}

TEST_F(PropagateField, AnswerNoChangesNothing)
{
    ui::script::answer(ui::Answer::No);
    // The source level is 5 and NPC 21 has 6, so a copy made in spite of the No would show.
    select(1, "level");
    propagate();
    EXPECT_EQ(shown(), QStringList{kWarning});
    EXPECT_EQ(npc_value(21, "level"), "6");
    EXPECT_EQ(cell(2, "level"), "6");
}

// The question offers Yes and No; only Yes copies.
TEST_F(PropagateField, AsksWithYesAndNo)
{
    select(1, "level");
    {
        // The block ends the RealBoxes object before the database is checked; its destructor puts
        // the scripted answers back in force. The current cell chosen above serves both rounds.
        RealBoxes boxes({QMessageBox::No});
        propagate();
        EXPECT_EQ(boxes.boxes, (QList<RealBoxes::Box>{{kWarning, QMessageBox::Yes | QMessageBox::No}}));
    }
    EXPECT_EQ(npc_value(21, "level"), "6");
    {
        RealBoxes boxes({QMessageBox::Yes});
        propagate();
        EXPECT_EQ(boxes.boxes, (QList<RealBoxes::Box>{{kWarning, QMessageBox::Yes | QMessageBox::No},
                                                        {kCopied, QMessageBox::Ok}}));
    }
    EXPECT_EQ(npc_value(21, "level"), "5");
}

TEST_F(PropagateField, NoCurrentCellEndsAfterTheQuestion)
{
    // Without a select() there is no current cell. The question still comes first, and the action
    // then ends without a second message.
    propagate();
    EXPECT_EQ(shown(), QStringList{kWarning});
    EXPECT_EQ(npc_value(21, "level"), "6");
}

TEST_F(PropagateField, ARefusedValueChangesNeitherGridNorDatabase)
{
    // The text goes straight into the grid cell of row 1, which takes it; the refusal comes only
    // with the copy. That is why the checks below look at row 2 and NPC 21.
    w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex("level"), QString("high"));
    select(1, "level");
    propagate();  // the server's default mode is strict
    ASSERT_EQ(shown().size(), 2);
    EXPECT_NE(shown()[1], kCopied);
    EXPECT_EQ(npc_value(21, "level"), "6");
    EXPECT_EQ(cell(2, "level"), "6");
}

// Many game servers run without strict mode, where a text that is no number would become 0 in every listed NPC.
struct PropagateOnLenientServer : PropagateField {
    void SetUp() override
    {
        PropagateField::SetUp();
        use_lenient_session(dir);
    }
};

TEST_F(PropagateOnLenientServer, TextThatIsNoNumberIsRefusedForANumberColumn)
{
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");  // the editor's session really is lenient
    // Blanks, tabs and line ends around a number are dropped, so " 12 " is stored as 12, while
    // U+00A0 or U+3000 makes the text no number. The column's own limits count too: 255 fits level
    // and 300 does not, and the refused lastname has 33 characters where 32 fit.
    const struct {
        const char* caption;
        const char* text;
        const char* in_db;  // of NPC 21 afterwards; nullptr: refused, unchanged
        // The reason expected in the refusal message; it plays no part when in_db is set.
        const char* holds = "it holds numbers";
    } cases[] = {{"level", "high", nullptr},
                 {"level", "12abc", nullptr},
                 {"level", "", nullptr},
                 {"hp", "1e3x", nullptr},
                 {"level", "300", nullptr, "it holds whole numbers from 0 to 255"},
                 {"level", "-1", nullptr, "it holds whole numbers from 0 to 255"},
                 {"lastname", "a lastname of thirty-three chars!", nullptr, "it holds at most 32 characters"},
                 {"loottable_id", "\u00A05", nullptr},
                 {"loottable_id", "5\u00A0", nullptr},
                 {"level", "\u3000" "5", nullptr},
                 {"hp", "1,500", nullptr},
                 {"level", "2.5", nullptr, "it holds whole numbers from 0 to 255"},
                 {"level", " 12 ", "12"},
                 {"hp", "1e3", "1000"},
                 {"loottable_id", "\t5\n", "5"},
                 {"level", "255", "255"},
                 {"size", "-1.5", "-1.5"},
                 {"lastname", "high", "high"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.text);
        shown().clear();
        // The cases run one after another on the same NPCs, so an accepted value is the starting
        // point of later ones: after " 12 " the level of NPC 21 is 12, not 6. The state before
        // each case is therefore read afresh.
        const QString before = npc_value(21, c.caption), before_22 = npc_value(22, c.caption);
        const QString shown_before = cell(2, c.caption);
        w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex(c.caption), QString(c.text));
        select(1, c.caption);
        propagate();
        ASSERT_EQ(shown().size(), 2);
        if (c.in_db) {
            EXPECT_EQ(shown()[1], kCopied);
            EXPECT_EQ(npc_value(21, c.caption), c.in_db);
            // Only takes the parsed number. The comparison below is by value and not by text, so
            // the way the grid writes a number does not matter.
            double read = 0;
            if (text::whole_number(c.text, read))  // a number shows as stored
                EXPECT_EQ(w->NPCGRID->CellNumber(2, w->NPCGRID->ColIndex(c.caption)), QString(c.in_db).toDouble());
        } else {
            // An invisible character in the text is named.
            const QString typed(c.text);
            // Stays empty for a text without these two characters, so the message for level and
            // "300" runs: "level" cannot hold "300": it holds whole numbers from 0 to 255. Nothing
            // was changed.
            const QString named = typed.contains(QChar(0xA0))     ? " (with a no-break space (U+00A0) in it)"
                                  : typed.contains(QChar(0x3000)) ? " (with an ideographic space (U+3000) in it)"
                                                                 : "";
            EXPECT_EQ(shown()[1], QStringLiteral("\"%1\" cannot hold \"%2\"%3: %4. Nothing was changed.")
                                      .arg(c.caption, c.text, named, c.holds));
            EXPECT_EQ(npc_value(21, c.caption), before);
            EXPECT_EQ(npc_value(22, c.caption), before_22);
            EXPECT_EQ(cell(2, c.caption), shown_before);
        }
    }
}

// A decimal column keeps its places: a copied text with more is refused rather than rounded in every NPC.
TEST_F(PropagateOnLenientServer, ADecimalColumnRefusesMoreDecimalsThanItKeeps)
{
    testdb::exec("ALTER TABLE npc_types MODIFY size decimal(6,2) NOT NULL DEFAULT 0");
    // A shared_ptr runs its deleter even for a null pointer, so the column becomes float again at
    // the end of the scope, also when an ASSERT leaves the test early.
    const std::shared_ptr<void> back(
        nullptr, [](void*) { testdb::exec("ALTER TABLE npc_types MODIFY size float NOT NULL DEFAULT 0"); });
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    // 1.255 has three decimals and decimal(6,2) keeps two, so storing it would mean rounding.
    w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex("size"), QString("1.255"));
    select(1, "size");
    propagate();
    EXPECT_EQ(shown(), (QStringList{kWarning,
                                    "\"size\" cannot hold \"1.255\": it keeps 2 decimal places. Nothing was changed."}));
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(size ORDER BY id) FROM npc_types"), "0.00,0.00,0.00,0.00");
    shown().clear();
    w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex("size"), QString("1.5"));
    // The current cell is still the size cell of row 1, so no new select() is needed.
    propagate();
    EXPECT_EQ(shown(), (QStringList{kWarning, kCopied}));
    // The fourth value belongs to the unlisted NPC 99 and stays 0.00.
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(size ORDER BY id) FROM npc_types"), "1.50,1.50,1.50,0.00");
}

// More NPCs than one statement takes, on a table without transactions: the check refuses before the first
// statement, so no NPC is changed; a value that fits reaches every NPC.
TEST_F(PropagateOnLenientServer, OnATableWithoutTransactionsNothingIsChangedByARefusal)
{
    testdb::exec("ALTER TABLE npc_types ENGINE=MyISAM");
    const std::shared_ptr<void> back_to_innodb(nullptr,
                                               [](void*) { testdb::exec("ALTER TABLE npc_types ENGINE=InnoDB"); });
    // seq_100_to_1299 is a MariaDB sequence table that yields 1200 numbers. With the three NPCs of
    // the set-up, 1203 are listed once the loop below has added the grid rows.
    testdb::exec("INSERT INTO npc_types (id, name, level) SELECT seq, CONCAT('npc_', seq), 7 FROM seq_100_to_1299");
    for (int id = 100; id < 1300; ++id)
        add_grid_row({{"id", id}, {"level", 7}});
    // The second column of the result is the checksum. Comparing it covers every row of the table
    // at once, so even a single changed NPC in a late batch would show.
    const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    for (const char* text : {"300", "-1"}) {
        shown().clear();
        w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex("level"), QString(text));
        select(1, "level");
        propagate();
        ASSERT_EQ(shown().size(), 2) << text;
        EXPECT_EQ(shown()[1], QStringLiteral("\"level\" cannot hold \"%1\": it holds whole numbers from 0 to 255. "
                                             "Nothing was changed.")
                                  .arg(text));
        EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before) << text;
        // Row 1200 is near the end of the grid: row 4 holds NPC 100, so this one holds NPC 1296.
        EXPECT_EQ(cell(1200, "level"), "7");
    }
    w->NPCGRID->setCellValue(1, w->NPCGRID->ColIndex("level"), QString("200"));
    propagate();
    EXPECT_EQ(shown().last(), kCopied);
    // A single group of 1203 rows means that no listed NPC was left out. NPC 99 is excluded
    // because it keeps its level 1.
    EXPECT_EQ(testdb::rows("SELECT level, COUNT(*) FROM npc_types WHERE id <> 99 GROUP BY level"),
              (QList<QStringList>{{"200", "1203"}}));
}

TEST_F(PropagateField, ManyRowsTakeFewStatements)
{
    // These 2500 ids get grid rows only, without rows in npc_types; the number of statements is
    // what counts here.
    for (int id = 100; id < 2600; ++id)
        add_grid_row({{"id", id}});
    select(1, "level");
    const long long before = data::statements_sent();
    propagate();
    // For 2503 listed ids, fewer than ten statements is only possible when many ids share one
    // statement.
    EXPECT_LT(data::statements_sent() - before, 10);
    // Guards against a low count that comes from copying nothing.
    EXPECT_EQ(npc_value(22, "level"), "5");
}

// ---- Find Last Used GRID for this ZONE ----

struct LastUsedGrid : OperationsFixture {
    void SetUp() override
    {
        OperationsFixture::SetUp();
        testdb::exec("INSERT INTO zone (short_name, long_name, zoneidnumber) VALUES ('qeynos', 'South Qeynos', 1), "
                     "('oasis', 'Oasis of Marr', 37)");
        // Grids 3 and 7 belong to zone number 1, while 40 belongs to zone number 2. A search that
        // ignored the zone would report 40 instead of 7.
        testdb::exec("INSERT INTO grid (id, zoneid) VALUES (3, 1), (7, 1), (40, 2)");
    }
};

TEST_F(LastUsedGrid, ReportsTheHighestGridOrNone)
{
    // "oasis" is a known zone without grids, while "ALL" and the empty text match no zone row; all
    // three get the same message.
    const std::pair<const char*, const char*> cases[] = {
        {"qeynos", "The Highest Grid is 7"},
        {"oasis", "NO GRIDS IN THIS ZONE!"},
        {"ALL", "NO GRIDS IN THIS ZONE!"},
        {"", "NO GRIDS IN THIS ZONE!"},
    };
    for (const auto& [zone, message] : cases) {
        shown().clear();
        w->zone_text->setText(zone);
        w->LastUsedGRID->trigger();
        EXPECT_EQ(shown(), QStringList{message}) << zone;
    }
}

TEST_F(LastUsedGrid, WorksWhateverStateTheConnectionIsIn)
{
    w->zone_text->setText("qeynos");
    // Each entry leaves the shared connection in another state: reset, opened and closed again,
    // open, or open with db_rs still in use.
    const std::function<void()> states[] = {
        [] { Module1::reset_state(); },                           // never opened
        [] { Module1::open_db_connection(Module1::db_rs, Module1::db_conn); Module1::db_conn->Close(); },
        [] { Module1::open_db_connection(Module1::db_rs, Module1::db_conn); },
        [] {
            Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
            Module1::db_rs->Open("SELECT 1", Module1::db_conn);  // a result set left open
        },
    };
    for (const auto& leave : states) {
        // Read on both sides of leave(): before it for the entries that open the connection, and
        // after it so that the action finds the settings even after reset_state().
        Module1::read_db_ini();
        leave();
        Module1::read_db_ini();
        shown().clear();
        w->LastUsedGRID->trigger();
        EXPECT_EQ(shown(), QStringList{"The Highest Grid is 7"});
    }
}

}  // namespace
