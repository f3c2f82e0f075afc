// Editing cells of the NPC grid and selecting NPCs by mouse and by key.
#include "search_fixture.h"

#include "ButtonEx.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "SharedDb.h"

class GridEditTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        add_npc(40, "Guard Alpha", "Guard", 10, {{"hp", 100}, {"loottable_id", 0}, {"race", 1}});
        add_npc(41, "Guard Beta", QString(), 20, {{"hp", 200}, {"race", 75}, {"texture", 3}});
        search_for("Guard", "ALL");
        ASSERT_EQ(column(1), (QStringList{"40", "41"}));
        shown().clear();
    }
    QString stored(const QString& col, int id)
    {
        return testdb::scalar("SELECT " + col + " FROM npc_types WHERE id = ?", {id});
    }
};

TEST_F(GridEditTest, AnEditWritesThatColumnOfThatNpc)
{
    struct Case {
        QString caption, text, expected;
    } cases[] = {
        {"hp", "555", "555"},
        {"lastname", "O'Brien; DROP", "O'Brien; DROP"},
        {"size", "7.5", "7.5"},
        {"special_abilities", "x", "x"},
        {"special_abilities", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_TRUE(w->NPCGRID->user_edit(2, w->NPCGRID->ColIndex(c.caption), c.text));
        EXPECT_EQ(stored(c.caption, 41), c.expected);
    }
    EXPECT_EQ(stored("hp", 40), "100");
    // The text the cell shows committed again: nothing typed, nothing written over another session's change.
    testdb::exec("UPDATE npc_types SET hp = 1 WHERE id = 41");
    EXPECT_TRUE(w->NPCGRID->user_edit(2, w->NPCGRID->ColIndex("hp"), "555"));
    EXPECT_EQ(stored("hp", 41), "1");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(GridEditTest, ARejectedValueKeepsTheTextInTheGridAndTheOldValueStored)
{
    w->NPCGRID->user_edit(1, 4, "999");  // level is a tinyint
    EXPECT_EQ(shown(), QStringList{"Error in Value Range/Input!"});
    EXPECT_EQ(w->NPCGRID->CellText(1, 4), "999");
    EXPECT_EQ(stored("level", 40), "10");
}

// What the column cannot hold is refused before it is sent, so that a lenient server (which would store 255 for
// 300) and a strict one end alike: the message, the typed text in the cell, the old value stored.
TEST_F(GridEditTest, AValueTheColumnCannotHoldIsRefusedOnStrictAndLenientServers)
{
    const QString refused;  // a null text: the edit is refused
    const struct {
        const char* caption;
        QString text;
        QString stored;
    } cases[] = {
        {"level", "300", refused},        {"level", "-1", refused},          {"level", "", refused},
        {"hp", "12abc", refused},         {"hp", "0x10", refused},           {"size", "1e300", refused},
        {"lastname", QString(33, 'x'), refused},
        // Blanks the server does not skip: a strict server refuses these, a lenient one would store 0 or 77.
        {"level", "\u00A012", refused},   {"hp", "\u00A077", refused},       {"hp", "77\u00A0", refused},
        {"level", "\u2007" "12", refused}, {"level", "12\u3000", refused},    {"hp", "\u202F" "77", refused},
        // Only a number wholly: no group separator, nothing after it; a fraction is never rounded away.
        {"hp", "1,500", refused},         {"hp", "2 000", refused},          {"hp", "1'500", refused},
        {"level", "2.5", refused},        {"hp", "3.5", refused},            {"hp", "-2.5", refused},
        {"level", "255", "255"},          {"level", " 12 ", "12"},           {"hp", "1e3", "1000"},
        {"level", "\t12\r\n", "12"},       {"hp", " 500 ", "500"},           {"hp", "+100", "100"},
        {"hp", "-9223372036854775808", "-9223372036854775808"},             {"lastname", QString(32, 'x'), QString(32, 'x')},
        // name and lastname are latin1, as in game databases: a character latin1 lacks would be stored as "?" by a
        // lenient server; what latin1 holds (Windows-1252 as the server converts it) is stored.
        {"name", "łódź", refused},        {"lastname", "Zoë 中", refused},    {"name", "a_\U0001F600", refused},
        {"lastname", "x\u0080", refused}, {"name", "Æsir €", "Æsir €"},     {"lastname", "d\u2019Arc\u0081", "d\u2019Arc\u0081"},
    };
    for (const bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        ASSERT_TRUE(shared_db::reopen());
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lenient ? "lenient " : "strict ") + c.caption + " " + c.text.toStdString());
            testdb::exec("UPDATE npc_types SET level = 20, hp = 200, size = 6, name = 'Guard Beta', lastname = 'Beta' "
                         "WHERE id = 41");
            shown().clear();
            const int col = w->NPCGRID->ColIndex(c.caption);
            w->NPCGRID->setCellValue(2, col, testdb::scalar(QString("SELECT `%1` FROM npc_types WHERE id = 41")
                                                                .arg(c.caption)));
            w->NPCGRID->user_edit(2, col, c.text);
            EXPECT_EQ(w->NPCGRID->CellText(2, col), c.text);
            if (c.stored.isNull()) {
                EXPECT_EQ(shown(), QStringList{"Error in Value Range/Input!"});
                EXPECT_EQ(testdb::rows("SELECT level, hp, size, name, lastname FROM npc_types WHERE id = 41"),
                          (QList<QStringList>{{"20", "200", "6", "Guard Beta", "Beta"}}));
            } else {
                EXPECT_TRUE(shown().isEmpty());
                EXPECT_EQ(stored(c.caption, 41), c.stored);
            }
        }
    }
}

// A decimal column keeps its places: a typed value with more is refused rather than rounded, on both servers.
TEST_F(GridEditTest, ADecimalColumnRefusesMoreDecimalsThanItKeeps)
{
    testdb::exec("ALTER TABLE npc_types MODIFY size decimal(6,2) NOT NULL DEFAULT 0");
    const std::shared_ptr<void> back(
        nullptr, [](void*) { testdb::exec("ALTER TABLE npc_types MODIFY size float NOT NULL DEFAULT 0"); });
    const QString refused;
    const struct {
        QString text, stored;
    } cases[] = {{"1.255", refused}, {"0.001", refused}, {"1.250", "1.25"}, {"2.5", "2.50"}, {"1e-2", "0.01"}};
    for (const bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        ASSERT_TRUE(shared_db::reopen());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lenient ? "lenient " : "strict ") + c.text.toStdString());
            testdb::exec("UPDATE npc_types SET size = 6 WHERE id = 41");
            shown().clear();
            w->NPCGRID->user_edit(2, w->NPCGRID->ColIndex("size"), c.text);
            EXPECT_EQ(shown(), c.stored.isNull() ? QStringList{"Error in Value Range/Input!"} : QStringList{});
            EXPECT_EQ(stored("size", 41), c.stored.isNull() ? "6.00" : c.stored);
        }
    }
}

TEST_F(GridEditTest, UnreachableServerShowsBothMessages)
{
    dir.write_db_ini("wrong password");
    Module1::read_db_ini();
    w->NPCGRID->user_edit(1, 8, "1");
    EXPECT_EQ(shown(), (QStringList{"MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed\r\n"
                                    "The database server refused the user name or the password: check user= and "
                                    "password= in db.ini.",
                                    "Error in Value Range/Input!"}));
}

// Another session holding the NPC's row: the write gives up after the short lock wait and says so in words,
// not as a value the column refuses; the database keeps its value.
TEST_F(GridEditTest, AnotherSessionsRowIsSaidInWords)
{
    HeldRows held({"UPDATE npc_types SET hp = 300 WHERE id = 40"});
    w->NPCGRID->user_edit(1, 8, "555");
    held.release();
    ASSERT_TRUE(held.failure().isEmpty()) << held.failure().toStdString();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Writing hp stopped: another session")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("Nothing was saved.")) << shown()[0].toStdString();
    EXPECT_EQ(stored("hp", 40), "100");
}

TEST_F(GridEditTest, TheIdColumnIsRefusedAfterTheWarning)
{
    EXPECT_FALSE(w->NPCGRID->user_edit(1, 1, "41"));
    EXPECT_EQ(shown(), QStringList{"Do not edit the npc ID"});
    EXPECT_EQ(w->NPCGRID->CellText(1, 1), "40");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE id = 40"), "1");
    // Later edits of the row still reach its own NPC.
    w->NPCGRID->user_edit(1, 8, "123");
    EXPECT_EQ(stored("hp", 40), "123");
    EXPECT_EQ(stored("hp", 41), "200");
}

TEST_F(GridEditTest, NoWriteWhenTheGridIsEmpty)
{
    w->NPCGRID->Clear();
    const long long before = data::statements_sent();
    w->NPCGRID_CellEditCommitted(1, 8);
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_TRUE(shown().isEmpty());
}

class SelectionTest : public GridEditTest {
protected:
    bool button_shown() const { return !w->ButtonEx1->isHidden(); }
};

TEST_F(SelectionTest, MousePressSelectsTheRowWithAnyButton)
{
    w->zone_text->setText("qeynos");
    for (int button : {qv::IGrid::LeftButton, qv::IGrid::RightButton}) {
        w->curr_NPC->setText("none");
        Module1::current_loottable_id = -1;
        pushes.clear();
        w->NPCGRID->user_press(2, 8, button);
        EXPECT_EQ(w->curr_NPC->text(), "Guard Beta");
        EXPECT_EQ(Module1::current_loottable_id, 0);
        EXPECT_TRUE(button_shown());
        EXPECT_EQ(w->ButtonEx1->BackColor(), 0x0000FFu);
        EXPECT_EQ(pushes, (QStringList{"copier 41", "spawn editor 41 qeynos"}));
    }
}

TEST_F(SelectionTest, LoottableIdIsTheRoundedNumberOfColumnFifteen)
{
    const struct {
        QVariant cell;
        qint32 expected;
    } cases[] = {{75, 75}, {2.5, 2}, {3.5, 4}, {QString("12abc"), 12}, {QString("abc"), 0}};
    for (const auto& c : cases) {
        w->NPCGRID->setCellValue(1, 15, c.cell);
        w->NPCGRID->user_press(1, 3);
        EXPECT_EQ(Module1::current_loottable_id, c.expected) << c.cell.toString().toStdString();
    }
}

TEST_F(SelectionTest, PressesThatOnlyChangeTheButton)
{
    const struct {
        int row, col;
        bool shown;
        OleColor colour;
    } cases[] = {
        {1, 1, true, 0x00FF00u},    // the id column
        {0, 6, true, 0xFF0000u},    // no row
        {3, 17, true, 0x00FFFFu},   // beyond the rows
        {0, 2, true, 0xFFFF00u},
        {0, 30, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        w->curr_NPC->setText("none");
        w->help->setText("old tip");
        pushes.clear();
        emit w->NPCGRID->CellMouseEvent(qv::IGrid::LeftButton, c.row, c.col);
        EXPECT_EQ(w->curr_NPC->text(), "none");
        EXPECT_EQ(w->help->text(), "old tip");
        EXPECT_TRUE(pushes.isEmpty());
        EXPECT_EQ(button_shown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(w->ButtonEx1->BackColor(), c.colour);
        }
    }
}

TEST_F(SelectionTest, KeySelectsTheCurrentRowEvenOnTheIdColumnAndLeavesTheButton)
{
    w->NPCGRID->user_press(1, 30);  // hides the button
    ASSERT_FALSE(button_shown());
    w->NPCGRID->setCurCell(1, 1);
    pushes.clear();
    w->NPCGRID->user_key(Qt::Key_Down);
    ASSERT_EQ(w->NPCGRID->CurRow(), 2);
    EXPECT_EQ(w->curr_NPC->text(), "Guard Beta");
    EXPECT_EQ(w->help->text(), "Race: Elemental");
    EXPECT_FALSE(button_shown());
    EXPECT_EQ(pushes, QStringList{"copier 41"});  // the spawn group editor gets nothing from a key
}

TEST_F(SelectionTest, KeyWithoutACurrentRowDoesNothing)
{
    w->curr_NPC->setText("none");
    w->NPCGRID->setCurCell(0, 0);
    pushes.clear();
    w->NPCGRID_GridKeyEvent();
    EXPECT_EQ(w->curr_NPC->text(), "none");
    EXPECT_TRUE(pushes.isEmpty());
}
