/*
 * Drives the two bulk column tools, Field Stats arithmetic and the field randomiser, through their
 * own boxes and buttons on a grid of listed NPCs. A typical test stores values in npc_types, puts
 * the same values in the grid cells, selects a cell to choose the column, presses the button, then
 * compares the message, the stored values and the cells. Stored value and cell have to agree
 * before a press, or a wrong result could not be told from a stale start. Refusals are checked
 * with a table checksum, so a change to another row or column would show as well. Several tests
 * repeat this on strict and lenient sessions and on tables with and without transactions.
 */
#include "Connection.h"
#include "Forms.h"
#include "Random_Field.h"
#include "add_sub_field.h"
#include "Lenient.h"
#include "SharedDb.h"
#include "listed_npcs_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cmath>

namespace {

// The message for a finished run. It also appears when the chance let no row change, so tests
// check the values beside it.
const char* kDone = "Done for Entire Dataset!";

// Sets up and presses the Field Stats tool. The fixture's grid, message list and test database are
// shared by the helpers and the tests.
struct FieldStats : ListedNpcsFixture {
    // The server answers with the table's name and then its checksum, hence value(1). Equal
    // checksums before and after a press stand for an unchanged table, not just an unchanged
    // column.
    static QString checksum() { return testdb::rows("CHECKSUM TABLE npc_types").first().value(1); }
    add_sub_field* tool() { return forms::get<add_sub_field>(); }
    // Sets every input on each call, so that nothing typed by an earlier call carries over.
    // Messages are cleared just before the press, so shown() afterwards holds only what this press
    // said.
    void go(int op, const QString& operand, bool negatives = false, const QString& chance = "100")
    {
        add_sub_field* t = tool();
        t->opt[op]->setChecked(true);
        t->arg->setText(operand);
        t->neg->setChecked(negatives);
        t->chnce->setText(chance);
        shown().clear();
        t->Command1_Click();
    }
};

// The values index the tool's opt[] buttons in go(), so their order must stay that of the buttons.
enum { ADD, SUB, MUL, DIV };

// One calculation x op operand, with the text expected in the cell and the text expected from the
// database.
struct ArithmeticCase {
    const char* column;
    QVariant x;  // the cell and the stored value (null: NULL)
    int op;
    const char* operand;
    bool negatives;
    const char* cell;
    const char* stored;
};

// Without negatives a result below zero becomes 0: 3 - 10 gives 0, with them -7. DIV on a whole
// column goes down to the next whole number, so 7 / 2 = 3.5 gives 3 and -7 / 2 = -3.5 gives -4,
// while MUL's 3.5 is rounded to 4. NULL counts as 0: NULL + 5 is 5 and NULL * 5 is 0.
TEST_F(FieldStats, ArithmeticWithAndWithoutNegatives)
{
    const ArithmeticCase cases[] = {
        {"hp", 7, DIV, "2", false, "3", "3"},
        {"hp", -7, DIV, "2", false, "0", "0"},
        {"hp", -7, DIV, "2", true, "-4", "-4"},
        {"hp", 3, SUB, "10", false, "0", "0"},
        {"hp", 3, SUB, "10", true, "-7", "-7"},
        {"hp", 3, ADD, "-5", false, "0", "0"},
        {"hp", 3, ADD, "-5", true, "-2", "-2"},
        {"size", 7, MUL, "0.5", false, "3.5", "3.5"},
        {"hp", 7, MUL, "0.5", false, "4", "4"},  // the fraction goes; the whole column rounds it
        {"trap_template", QVariant(), ADD, "5", false, "5", "5"},
        {"trap_template", QVariant(), MUL, "5", false, "0", "0"},
    };
    add_npc(1, "a_rat");
    for (const auto& c : cases) {
        const std::string what = std::string(c.column) + " " + c.x.toString().toStdString() + " " + c.operand;
        // The value is bound, not written into the text, so a null QVariant is stored as NULL. The
        // column name cannot be bound and is put in by arg().
        testdb::exec(QStringLiteral("UPDATE npc_types SET `%1` = ? WHERE id = 1").arg(c.column), {c.x});
        w->NPCGRID->setCellValue(1, col(c.column), c.x);
        select(1, c.column);
        go(c.op, c.operand, c.negatives);
        EXPECT_EQ(shown(), QStringList{kDone}) << what;
        EXPECT_EQ(cell(1, c.column), c.cell) << what;
        EXPECT_EQ(npc_value(1, c.column), c.stored) << what;
    }
}

// Chance 100 changes every row and chance 0 none.
TEST_F(FieldStats, ChanceDecidesWhichRowsChange)
{
    add_many(1, 2500, 10, 100);
    select(1500, "hp");
    const long long before = data::statements_sent();
    go(ADD, "1");
    // 2500 NPCs make batches of 1000, 1000 and 500, so the limit is 1 + 3 * 2 = 7 statements. One
    // statement per NPC would go far past it.
    EXPECT_LE(data::statements_sent() - before, 7)
        << "the column's type, then a locking read and an update per 1000 NPCs";
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 101"), "2500");
    EXPECT_EQ(cell(1, "hp"), "101");
    EXPECT_EQ(cell(2500, "hp"), "101");

    // The values stay at the 101 left by the first press. A run that changes nothing still ends
    // with the usual message.
    go(ADD, "1", false, "0");
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 101"), "2500");
    EXPECT_EQ(cell(1, "hp"), "101");
}

// An operand that is zero or empty, or a current cell outside the data, ends the press silently:
// no message, no change.
TEST_F(FieldStats, NoOperandOrNoCellDoesNothing)
{
    add_npc(1, "a_rat", {{"hp", 10}});
    select(1, "hp");
    for (const char* operand : {"0", "", "-0"}) {
        go(ADD, operand);
        EXPECT_TRUE(shown().isEmpty()) << operand;
        // The label still lacks a column name, which shows that the press ended before the tool
        // filled it in. This holds only because no press with a usable operand has come before in
        // this test.
        EXPECT_EQ(tool()->field_sel->text(), "FIELD SELECTED: ") << operand;
        EXPECT_EQ(npc_value(1, "hp"), "10");
    }
    go(ADD, "5");
    EXPECT_EQ(tool()->field_sel->text(), "FIELD SELECTED: hp");
    // Row 0 and column 0 are headings, so no data column is selected.
    w->NPCGRID->setCurCell(0, 0);
    go(ADD, "5");
    EXPECT_TRUE(shown().isEmpty());
    // 15 is the 10 + 5 of the earlier press; a second addition would have made it 20.
    EXPECT_EQ(npc_value(1, "hp"), "15");
}

// Row 1 of lastname holds "12", which could be computed, and row 2 holds "Bat", which could not.
// The message names row 2, and row 1 must keep its value too: one unusable text stops the whole
// column.
TEST_F(FieldStats, RefusesIdAndTextColumns)
{
    add_npc(1, "a_rat", {{"lastname", "12"}});
    add_npc(2, "a_bat", {{"lastname", "Bat"}});
    select(1, "id");
    go(ADD, "100");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("id column"));
    select(1, "lastname");
    go(ADD, "100");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("lastname") && shown()[0].contains("row 2")) << shown()[0].toStdString();
    EXPECT_EQ(testdb::rows("SELECT id, lastname FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"1", "12"}, {"2", "Bat"}}));
    EXPECT_EQ(cell(1, "id"), "1");
    EXPECT_EQ(cell(1, "lastname"), "12");
}

// Computed halves go to the server as doubles, which it rounds halves to even in an integer column (and a
// decimal column rounds the double's shortest form): the cells show what the database stores, on a strict and a
// lenient server alike.
TEST_F(FieldStats, HalvesShowWhatTheDatabaseStores)
{
    add_npc(1, "a_rat", {{"hp", 5}, {"level", 1}});
    add_npc(2, "a_bat", {{"hp", 9}, {"level", 3}});
    add_npc(3, "a_cat", {{"hp", 1}, {"level", 7}});
    // Strict has to come first, because nothing in the loop turns the session back from lenient.
    for (const bool lenient : {false, true}) {
        SCOPED_TRACE(lenient ? "lenient" : "strict");
        if (lenient)
            use_lenient_session(dir);
        // The connection is opened again so that the session takes up the mode; the next assert
        // makes sure the pass really runs under the mode it is named for. An empty mode is the
        // lenient one.
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        for (int id = 1; id <= 3; ++id) {
            // The previous pass left other numbers in both columns, so each pass writes its
            // starting values to the table and to the cells.
            testdb::exec("UPDATE npc_types SET hp = ?, level = ? WHERE id = ?", {id == 1 ? 5 : id == 2 ? 9 : 1,
                                                                               id == 1 ? 1 : id == 2 ? 3 : 7, id});
            w->NPCGRID->setCellValue(id, col("hp"), id == 1 ? 5 : id == 2 ? 9 : 1);
            w->NPCGRID->setCellValue(id, col("level"), id == 1 ? 1 : id == 2 ? 3 : 7);
        }
        select(1, "hp");
        // 5, 9 and 1 give 2.5, 4.5 and 0.5, stored as 2, 4 and 0.
        go(MUL, "0.5");
        EXPECT_EQ(shown(), QStringList{kDone});
        select(1, "level");
        // Row 1's -0.5 passes the range check because it rounds to 0, so the first refusal is row
        // 2 with -1.5. Nothing is changed, and the next press still starts from 1, 3 and 7.
        go(MUL, "-0.5", true);  // -0.5, -1.5, -3.5 into an unsigned column: 0 is stored for -0.5
        ASSERT_EQ(shown().size(), 1);
        EXPECT_EQ(shown()[0], "Row 2 (NPC 2): \"level\" cannot hold \"-1.5\": it holds whole numbers from 0 to 255. "
                              "Nothing was changed.");
        go(MUL, "0.5", true);  // 0.5, 1.5, 3.5
        EXPECT_EQ(shown(), QStringList{kDone});
        const QList<QStringList> stored = testdb::rows("SELECT hp, level FROM npc_types ORDER BY id");
        EXPECT_EQ(stored, (QList<QStringList>{{"2", "0"}, {"4", "2"}, {"0", "4"}}));
        for (int id = 1; id <= 3; ++id) {
            EXPECT_EQ(cell(id, "hp"), stored[id - 1][0]) << id;
            EXPECT_EQ(cell(id, "level"), stored[id - 1][1]) << id;
        }
        // With level 1 in every row, each product is -0.5, so the press goes through and stores 0.
        // The cell must then read "0", not "-0".
        testdb::exec("UPDATE npc_types SET level = 1");
        for (int id = 1; id <= 3; ++id)
            w->NPCGRID->setCellValue(id, col("level"), 1);
        go(MUL, "-0.5", true);
        EXPECT_EQ(shown(), QStringList{kDone});
        EXPECT_EQ(testdb::rows("SELECT DISTINCT level FROM npc_types"), QList<QStringList>{{"0"}});
        EXPECT_EQ(cell(1, "level"), "0");
    }
}

// A decimal column stores the double's shortest decimal form rounded at its scale: 2.01 x 0.5 = 1.005 is 1.01.
TEST_F(FieldStats, ADecimalColumnShowsWhatTheDatabaseStores)
{
    testdb::exec("ALTER TABLE npc_types MODIFY size DECIMAL(6,2) NOT NULL DEFAULT 0");
    add_npc(1, "a_rat", {{"size", "2.01"}});
    add_npc(2, "a_bat", {{"size", "0.25"}});
    select(1, "size");
    go(MUL, "0.5");
    // Read while the column is still DECIMAL; after the change back to FLOAT the stored texts
    // would no longer show how the decimal column rounded. 0.25 x 0.5 = 0.125 becomes 0.13.
    const QStringList stored{npc_value(1, "size"), npc_value(2, "size")};
    // The type is put back before the checks, so the table has its usual column whatever they
    // find.
    testdb::exec("ALTER TABLE npc_types MODIFY size FLOAT NOT NULL DEFAULT 0");
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(stored, (QStringList{"1.01", "0.13"}));
    EXPECT_EQ(cell(1, "size"), "1.01");
    EXPECT_EQ(cell(2, "size"), "0.13");
}

// level is a small unsigned column: 300 and -5 are refused before anything is sent, so a strict server, a
// lenient one (which would store 255 and 0) and a table without transactions end alike: nothing changed.
TEST_F(FieldStats, AValueTheColumnCannotHoldChangesNothingOnAnyServer)
{
    // Rows 1 to 1200 hold level 5, and row 1201 with its 250 lies beyond the first 1000. Were
    // batches sent as they were checked, the first would already be stored when 250 + 50 = 300 is
    // found.
    add_many(1, 1200, 5, 100);
    add_npc(1201, "a_bat", {{"level", 250}});
    add_npc(1202, "a_cat", {{"level", 3}});
    const struct {
        bool lenient;
        const char* engine;
    } servers[] = {{false, "InnoDB"}, {true, "InnoDB"}, {true, "MyISAM"}};
    // Lenient servers follow the strict one, since the loop never switches back. MyISAM cannot
    // roll back, so an unchanged checksum there means that no update was kept at any point.
    for (const auto& server : servers) {
        SCOPED_TRACE(std::string(server.lenient ? "lenient " : "strict ") + server.engine);
        if (server.lenient)
            use_lenient_session(dir);
        set_engine(server.engine);
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), server.lenient);
        // Taken after the engine change, so that only the presses lie between the two checksums.
        const QString before = checksum();
        select(1, "level");
        // ADD 50 fits rows 1 to 1200 (5 + 50 = 55) and fails at row 1201. SUB 8 fails at row 1
        // with 5 - 8 = -3, and needs negatives on, as otherwise the result would become 0 and fit.
        const struct {
            int op;
            const char* operand;
            bool negatives;
            const char* message;
        } cases[] = {
            {ADD, "50", false, "Row 1201 (NPC 1201): \"level\" cannot hold \"300\""},
            {SUB, "8", true, "Row 1 (NPC 1): \"level\" cannot hold \"-3\""},
        };
        for (const auto& c : cases) {
            go(c.op, c.operand, c.negatives);
            ASSERT_EQ(shown().size(), 1);
            EXPECT_EQ(shown()[0], QString(c.message) + ": it holds whole numbers from 0 to 255. Nothing was changed.");
            EXPECT_EQ(checksum(), before);
            EXPECT_EQ(cell(1, "level"), "5");
            EXPECT_EQ(cell(1201, "level"), "250");
            EXPECT_EQ(cell(1202, "level"), "3");
        }
    }
    // The engine is put back to InnoDB, as the last pass leaves the table on MyISAM.
    set_engine("InnoDB");
}

// A refusal the check cannot foresee (here a trigger) in the second batch of 1000 rows: with a transaction no
// row keeps the change; a table without transactions keeps the first batch, and the cells show what it holds.
TEST_F(FieldStats, ARefusalInALaterBatchLeavesTheCellsAsTheDatabaseHoldsThem)
{
    // The first batch is exactly these 1000 rows, which leaves NPC 1001 alone in the second. Its 9
    // + 10 = 19 fits the column, so the tool's own check lets it through and only the trigger
    // refuses it.
    add_many(1, 1000, 5, 100);
    add_npc(1001, "a_bat", {{"level", 9}});
    testdb::exec("CREATE TRIGGER refuse_npc_1001 BEFORE UPDATE ON npc_types FOR EACH ROW "
                 "IF NEW.id = 1001 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused for NPC 1001'; END IF");
    // The pointer holds nothing; its deleter runs when the test ends, also when an ASSERT returns
    // early, so the trigger cannot stay behind and refuse updates in later tests.
    const std::shared_ptr<void> drop(nullptr, [](void*) { testdb::exec("DROP TRIGGER IF EXISTS refuse_npc_1001"); });
    select(1, "level");
    go(ADD, "10");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("refused for NPC 1001")) << shown()[0].toStdString();
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE level = 5"), "1000") << "the first batch is undone";
    EXPECT_EQ(cell(1, "level"), "5");
    EXPECT_EQ(cell(1000, "level"), "5");
    EXPECT_EQ(cell(1001, "level"), "9");

    // The column is still selected and the first press was undone, so the same press starts again
    // from 5. This time the first batch stays at 15, and the cells have to show 15 for it and 9
    // for NPC 1001.
    set_engine("MyISAM");
    go(ADD, "10");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_NE(shown()[0], kDone);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE level = 15"), "1000");
    EXPECT_EQ(cell(1, "level"), "15");
    EXPECT_EQ(cell(1000, "level"), "15");
    EXPECT_EQ(cell(1001, "level"), "9");
    set_engine("InnoDB");
}

// Numbers computed for a text column are stored as their exact texts, whole ones and fractions in one statement.
TEST_F(FieldStats, ATextColumnStoresTheComputedNumbersExactly)
{
    add_npc(1, "a_rat", {{"lastname", "7"}});
    add_npc(2, "a_bat", {{"lastname", " 12 "}});
    select(1, "lastname");
    go(MUL, "0.5");
    EXPECT_EQ(shown(), QStringList{kDone});
    // The brackets make blanks visible: " 12 " is read as 12 and its half is stored as "6" with no
    // blanks around it.
    EXPECT_EQ(testdb::rows("SELECT CONCAT('[', lastname, ']') FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"[3.5]"}, {"[6]"}}));
    EXPECT_EQ(cell(1, "lastname"), "3.5");
    EXPECT_EQ(cell(2, "lastname"), "6");
}

// The operand and the chance are read whole, on a lenient session too: a text that is not wholly a number is
// refused naming its box, and nothing changes; the server's blanks around a number and "1e3" are numbers.
TEST_F(FieldStats, TypedNumbersAreReadWhole)
{
    add_npc(1, "a_rat", {{"hp", 10}});
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    // A no-break space looks like an ordinary blank on screen, so the expected message spells it
    // out. Unlike the ordinary blanks in " 500 ", it makes the text not a number.
    const QString nbsp = QString(QChar(0xA0)) + "500";
    const QString nbsp_said = "\"" + nbsp + "\" (with a no-break space (U+00A0) in it)";
    const struct {
        bool chance;  // the text goes into the % Chance box (operand 1), else into the operand box
        QString text;
        QString said;  // the message; empty: none
        // The value expected in both the table and the cell; "10" means that the row was left
        // alone.
        const char* hp;
    } cases[] = {
        {false, "1,500", "The operand box holds \"1,500\", which is not a number. Nothing was changed.", "10"},
        {false, "12abc", "The operand box holds \"12abc\", which is not a number. Nothing was changed.", "10"},
        {false, "2 000", "The operand box holds \"2 000\", which is not a number. Nothing was changed.", "10"},
        {false, "1'500", "The operand box holds \"1'500\", which is not a number. Nothing was changed.", "10"},
        {false, nbsp, "The operand box holds " + nbsp_said + ", which is not a number. Nothing was changed.", "10"},
        {false, "2.5", "The operand box holds \"2.5\", which is not a whole number. Nothing was changed.", "10"},
        {false, "1e3", kDone, "1010"},
        {false, " 500 ", kDone, "510"},
        {false, "", "", "10"},
        {true, "1,500", "The % Chance box holds \"1,500\", which is not a number. Nothing was changed.", "10"},
        {true, "12abc", "The % Chance box holds \"12abc\", which is not a number. Nothing was changed.", "10"},
        {true, nbsp, "The % Chance box holds " + nbsp_said + ", which is not a number. Nothing was changed.", "10"},
        {true, "1e3", kDone, "11"},
        {true, " 100 ", kDone, "11"},
        {true, "", kDone, "10"},  // no chance: no row changes
    };
    select(1, "hp");
    for (const auto& c : cases) {
        const std::string what = (c.chance ? "chance " : "operand ") + c.text.toStdString();
        testdb::exec("UPDATE npc_types SET hp = 10");
        w->NPCGRID->setCellValue(1, col("hp"), 10);
        const QString before = checksum();
        // Only one box gets the text under test. A chance is tried with operand 1, so an accepted
        // one gives 10 + 1 = 11; an operand is tried with chance 100, so an accepted "1e3" gives
        // 1010.
        go(ADD, c.chance ? QString("1") : c.text, false, c.chance ? c.text : QString("100"));
        EXPECT_EQ(shown(), c.said.isEmpty() ? QStringList{} : QStringList{c.said}) << what;
        EXPECT_EQ(npc_value(1, "hp"), c.hp) << what;
        EXPECT_EQ(cell(1, "hp"), c.hp) << what;
        if (QString(c.hp) == "10")
            EXPECT_EQ(checksum(), before) << what;
    }
}

// A sum on a whole-number column is whole: a fractional operand for ADD or SUB is refused naming the box, on any
// server (the server would round each NPC's half its own way: 10 + 2.5 and 11 + 2.5 stored as 12 and 14). A real
// column takes it, and MUL and DIV keep their fractions.
TEST_F(FieldStats, AFractionalSumOnAWholeColumnIsRefused)
{
    // Whether an operand is whole goes by its value, not its spelling: "2.0" is accepted for hp
    // and 10 - 2.0 stores 8. The unselected column is listed too, to show that it keeps its
    // values.
    const struct {
        int op;
        const char* column;
        const char* operand;
        bool done;
        QList<QStringList> stored;  // hp and size of NPCs 1 and 2
    } cases[] = {
        {ADD, "hp", "2.5", false, {{"10", "1"}, {"11", "3"}}},
        {SUB, "hp", "-2.5", false, {{"10", "1"}, {"11", "3"}}},
        {SUB, "hp", "2.0", true, {{"8", "1"}, {"9", "3"}}},
        {ADD, "size", "2.5", true, {{"10", "3.5"}, {"11", "5.5"}}},
        {MUL, "hp", "2.5", true, {{"25", "1"}, {"28", "3"}}},  // 27.5 halves to even
        {DIV, "hp", "0.5", true, {{"20", "1"}, {"22", "3"}}},
    };
    add_npc(1, "a_rat", {{"hp", 10}, {"size", 1}});
    add_npc(2, "a_bat", {{"hp", 11}, {"size", 3}});
    for (const bool lenient : {false, true})
        for (const auto& c : cases) {
            const std::string what = std::string(lenient ? "lenient " : "strict ") + c.column + " " + c.operand;
            if (lenient)
                use_lenient_session(dir);
            // Gives hp 10 and 11 and size 1 and 3 for NPCs 1 and 2, the start that the expected
            // rows are worked out from. The cells get the same numbers just below.
            testdb::exec("UPDATE npc_types SET hp = 9 + id, size = 2 * id - 1");
            for (int id = 1; id <= 2; ++id) {
                w->NPCGRID->setCellValue(id, col("hp"), 9 + id);
                w->NPCGRID->setCellValue(id, col("size"), 2 * id - 1);
            }
            const QString before = checksum();
            select(1, c.column);
            go(c.op, c.operand);
            const QString refused =
                QString("The operand box holds \"%1\", which is not a whole number. Nothing was changed.").arg(c.operand);
            EXPECT_EQ(shown(), QStringList{c.done ? QString(kDone) : refused}) << what;
            EXPECT_EQ(testdb::rows("SELECT hp, size FROM npc_types ORDER BY id"), c.stored) << what;
            if (!c.done)
                EXPECT_EQ(checksum(), before) << what;
        }
}

// Sets up and presses the randomiser. hp_cells() and hp_stored() give the same column from the
// grid and from the database, for comparing as whole lists.
struct FieldRandomiser : ListedNpcsFixture {
    Random_Field* tool() { return forms::get<Random_Field>(); }
    void execute(const QString& lo, const QString& hi, const QString& chance, bool append)
    {
        Random_Field* t = tool();
        t->minn->setText(lo);
        t->maxx->setText(hi);
        t->chnce->setText(chance);
        // Button 0 adds the drawn number to the old value, button 1 replaces the old value with
        // it.
        t->opt[append ? 0 : 1]->setChecked(true);
        shown().clear();
        t->accept_Click();
    }
    QList<double> hp_cells() const
    {
        // Column 8 is hp; the tests here write to the same number.
        QList<double> out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            out << w->NPCGRID->CellNumber(r, 8);
        return out;
    }
    QList<double> hp_stored() const
    {
        // Ordered by id because the tests list their NPCs in id order, so entry n here belongs to
        // grid row n.
        QList<double> out;
        for (const QStringList& r : testdb::rows("SELECT hp FROM npc_types ORDER BY id"))
            out << r[0].toDouble();
        return out;
    }
};

TEST_F(FieldRandomiser, RangesGiveTheirValues)
{
    add_many(1, 50, 10, 12);
    select(3, "hp");
    // Equal bounds leave one possible value, which makes the result of a random fill predictable.
    execute("7", "7", "100", false);
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE hp = 7"), "50");

    testdb::exec("UPDATE npc_types SET hp = 12");
    for (int r = 1; r <= 50; ++r)
        w->NPCGRID->setCellValue(r, 8, 12);
    // Appending 0 to 5 to 12 gives whole numbers from 12 to 17.
    execute("0", "5", "100", true);
    QSet<double> seen;
    for (double v : hp_cells()) {
        EXPECT_TRUE(v >= 12 && v <= 17 && v == std::floor(v)) << v;
        seen << v;
    }
    // Fifty draws over six values give more than three different ones unless the draws are stuck
    // or badly spread.
    EXPECT_GT(seen.size(), 3);
    EXPECT_EQ(hp_stored(), hp_cells());

    // With 3 - 5 + 1 = -1 as the width, a draw between 0 and 1 is scaled to between -1 and 0 and
    // rounded down, giving 5 - 1 = 4; only a draw of exactly 0 gives 5.
    execute("5", "3", "100", false);  // the width is -1
    for (double v : hp_cells())
        EXPECT_TRUE(v == 4 || v == 5) << v;
    EXPECT_EQ(hp_stored(), hp_cells());

    select(3, "size");  // a real column takes a fractional range
    execute("2.5", "2.5", "100", false);
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE size = 2.5"), "50");
    EXPECT_EQ(cell(50, "size"), "2.5");
}

// One draw per row for the chance, a second one for each row that changes, in row order.
TEST_F(FieldRandomiser, DrawsFollowTheRows)
{
    add_many(1, 200, 10, 1000);
    select(1, "hp");
    qv_random::seed(42);
    execute("10", "20", "50", false);
    // The same seed again lets the loop replay the tool's draws one by one. One draw more or less
    // in the tool would put every later row out of step.
    qv_random::seed(42);
    int changed = 0;
    for (int r = 1; r <= 200; ++r) {
        // Turns a draw from 0 up to but not including 1 into a whole number from 1 to 100, so
        // chance 100 takes every row and chance 0 none.
        const int d = int(std::floor(qv_random::rnd() * 100)) + 1;
        if (50 < d) {
            EXPECT_EQ(w->NPCGRID->CellNumber(r, 8), 1000) << r;
            // A skipped row must not use up a second draw, so the loop moves on before the value
            // is drawn.
            continue;
        }
        ++changed;
        // The range 10 to 20 has 20 - 10 + 1 = 11 values. The draw is narrowed to float before it
        // is scaled, as a double could round down to a different number in rare cases.
        EXPECT_EQ(w->NPCGRID->CellNumber(r, 8), 10 + std::floor(float(qv_random::rnd()) * 11.0)) << r;
    }
    // About 100 of the 200 rows should change. The wide bounds rule out a run in which nearly all
    // or nearly none did, where the replay would prove little.
    EXPECT_GT(changed, 60);
    EXPECT_LT(changed, 140);
    EXPECT_EQ(hp_stored(), hp_cells());
}

TEST_F(FieldRandomiser, RefusalsChangeNothing)
{
    add_npc(1, "a_rat", {{"hp", 10}});
    select(1, "hp");
    for (const auto& [lo, hi] : {std::pair{"abc", "5"}, std::pair{"0", "12abc"}, std::pair{"", "5"}}) {
        execute(lo, hi, "100", false);
        ASSERT_EQ(shown().size(), 1) << lo << hi;
        EXPECT_NE(shown()[0], kDone);
        EXPECT_EQ(npc_value(1, "hp"), "10");
        EXPECT_EQ(cell(1, "hp"), "10");
    }
    // The last refused Min text was empty, and the refusal leaves the box as it was typed.
    EXPECT_EQ(tool()->minn->text(), "");
    select(1, "id");
    execute("0", "5", "100", false);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("id column"));
    EXPECT_EQ(testdb::scalar("SELECT id FROM npc_types"), "1");
}

TEST_F(FieldRandomiser, AValueTheColumnCannotHoldChangesNothingOnALenientServer)
{
    add_many(1, 20, 5, 100);
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    select(1, "level");
    const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
    // Of the 11 values from 250 to 260, five do not fit. With 20 rows the odds that none is drawn
    // are about 5 in a million. Which row fails first is up to chance, so only the start and end
    // of the message are checked.
    execute("250", "260", "100", false);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Row ")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("it holds whole numbers from 0 to 255. Nothing was changed."));
    EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before);
    EXPECT_EQ(cell(1, "level"), "5");
    // Each value from 250 to 255 fits, so the same column is filled once the range is within its
    // limits.
    execute("250", "255", "100", false);
    EXPECT_EQ(shown(), QStringList{kDone});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE level BETWEEN 250 AND 255"), "20");
}

// The range and the chance are read whole, on a lenient session too; a range for a whole-number column must be
// whole (the server would round a fraction).
TEST_F(FieldRandomiser, TypedNumbersAreReadWhole)
{
    add_npc(1, "a_rat", {{"hp", 10}});
    use_lenient_session(dir);
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const QString nbsp = QString(QChar(0xA0)) + "500";
    // When both bounds are bad, as with the two no-break space texts, the message names the Min
    // box.
    const struct {
        QString lo, hi, chance;
        QString said;
        const char* hp;
    } cases[] = {
        {"1,500", "5", "100", "The Min box holds \"1,500\", which is not a number. Nothing was changed.", "10"},
        {"2 000", "5", "100", "The Min box holds \"2 000\", which is not a number. Nothing was changed.", "10"},
        {nbsp, nbsp, "100",
         "The Min box holds \"" + nbsp + "\" (with a no-break space (U+00A0) in it), which is not a number. "
                                         "Nothing was changed.",
         "10"},
        {"2.5", "2.5", "100", "The Min box holds \"2.5\", which is not a whole number. Nothing was changed.", "10"},
        {"", "5", "100", "The Min box holds \"\", which is not a number. Nothing was changed.", "10"},
        {"0", "12abc", "100", "The Max box holds \"12abc\", which is not a number. Nothing was changed.", "10"},
        {"7", "7", "1'500", "The %Chance box holds \"1'500\", which is not a number. Nothing was changed.", "10"},
        {"1e3", "1e3", "100", kDone, "1000"},
        {" 500 ", " 500 ", " 1e2 ", kDone, "500"},
        {"7", "7", "", kDone, "10"},  // no chance: no row changes
    };
    select(1, "hp");
    for (const auto& c : cases) {
        const std::string what = (c.lo + "|" + c.hi + "|" + c.chance).toStdString();
        testdb::exec("UPDATE npc_types SET hp = 10");
        w->NPCGRID->setCellValue(1, 8, 10);
        const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
        // Replacing with equal bounds stores the typed number itself, so hp shows directly how the
        // text was read: "1e3" gives 1000. The chance " 1e2 " is read as 100.
        execute(c.lo, c.hi, c.chance, false);
        EXPECT_EQ(shown(), QStringList{c.said}) << what;
        EXPECT_EQ(npc_value(1, "hp"), c.hp) << what;
        EXPECT_EQ(cell(1, "hp"), c.hp) << what;
        if (QString(c.hp) == "10")
            EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before) << what;
    }
}

// Going back only hides the form. It stays loaded, so the typed range and the chosen button are
// there when it is used again.
TEST_F(FieldRandomiser, CancelKeepsTheValues)
{
    Random_Field* t = tool();
    t->show();
    t->minn->setText("3");
    t->opt[0]->setChecked(true);
    t->goback_Click();
    EXPECT_FALSE(t->isVisible());
    ASSERT_TRUE(forms::loaded<Random_Field>());
    EXPECT_EQ(tool()->minn->text(), "3");
    EXPECT_TRUE(tool()->opt[0]->isChecked());
}

// The menu entries open both tools modal; the column is that of the current cell.
TEST_F(FieldStats, MenuEntriesOpenTheToolsModal)
{
    add_npc(1, "a_rat", {{"hp", 10}});
    select(1, "hp");
    bool modal = false;
    // The trigger below does not return while the modal tool is open, so the presses are queued
    // first and run inside the tool's own event loop. The last call closes the tool; without it
    // the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        modal = m == forms::get<add_sub_field>();
        forms::get<add_sub_field>()->Command1_Click();
        forms::get<add_sub_field>()->Command2_Click();
    });
    w->add_sub_multiply_divide->trigger();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(forms::loaded<add_sub_field>());
    // No operand is typed here: 10 + 1 = 11 comes from the settings the tool opens with.
    EXPECT_EQ(npc_value(1, "hp"), "11");
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget() == forms::get<Random_Field>();
        forms::get<Random_Field>()->goback_Click();
    });
    w->Randomise_Selected_Columnx->trigger();
    EXPECT_TRUE(modal);
    // Closing the randomiser keeps it loaded, whereas Field Stats was unloaded by its close button
    // above.
    EXPECT_TRUE(forms::loaded<Random_Field>());
}

}  // namespace
