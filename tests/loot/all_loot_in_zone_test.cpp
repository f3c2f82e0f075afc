/*
 * Tests the window that lists the loot of all NPCs spawning in the current zone and writes edited
 * cells back to the database. The fixture fills a small test database, opens the window and keeps
 * its grid; a test raises GO to load the rows, then edits through user_press and user_edit.
 * Results are read in three places: the grid cells, the messages collected by shown(), and the
 * tables themselves. Loops that need untouched data for each case reset the database and call
 * SetUp again, which renews z and g as well.
 */
#include "ButtonEx.h"
#include "MainWindowFixture.h"
#include "all_loot_in_zone.h"

#include "Connection.h"
#include "GridRows.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "SharedDb.h"


#include <QPaintEvent>

namespace {

// Qeynos places a_bat (by two spawn groups, in versions 0 and 1), b_orc (sharing a_bat's loot table 40) and
// c_rat (loot table 0); z_far spawns elsewhere. Loot table 40 links lootdrop 10 (Rusty Dagger, Cloth Cap; chance
// 50, tag "ten") and lootdrop 11 (Short Sword; chance 100, tag "eleven").
class ZoneLoot : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base part comes first, since the inserts and the main window w used below depend on
        // it. Tests also call this directly after testdb::reset() to start over.
        MainWindowFixture::SetUp();
        // Long Sword (1004) is in no lootdrop, which leaves it free as a valid new item for the
        // edit tests.
        testdb::exec("INSERT INTO items (id, Name) VALUES (1001, 'Rusty Dagger'), (1002, 'Cloth Cap'), "
                     "(1003, 'Short Sword'), (1004, 'Long Sword')");
        testdb::exec("INSERT INTO npc_types (id, name, level, loottable_id) VALUES (501, 'a_bat', 3, 40), "
                     "(502, 'b_orc', 9, 40), (503, 'c_rat', 1, 0), (504, 'z_far', 5, 40)");
        // Spawn group 1 is placed in qeynos twice, and a_bat comes through group 2 as well, so a
        // query that merely joins the tables would list the same NPC several times.
        testdb::exec("INSERT INTO spawn2 (spawngroupID, zone, version) VALUES (1, 'qeynos', 0), (2, 'qeynos', 1), "
                     "(1, 'qeynos', 0), (3, 'freport', 0)");
        testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (1, 501), (2, 501), (1, 502), (2, 503), "
                     "(3, 504)");
        testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, probability) VALUES (40, 10, 50), "
                     "(40, 11, 100)");
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (10, 'ten'), (11, 'eleven')");
        testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (10, 1001), (10, 1002), (11, 1003)");
        // GO reads the zone from this field of the main window, so it has to be set before go() is
        // called.
        w->zone_text->setText("qeynos");
        z = forms::get<all_loot_in_zone>();
        g = z->grid3;
    }
    void go() { emit z->GO->Click(); }
    QList<QStringList> shown_rows() const { return grid_rows(*g, 9); }
    // Rows as text in sorted order, for tests that check which rows are there and not how one
    // NPC's rows are arranged.
    QList<QStringList> sorted_rows() const
    {
        QList<QStringList> rows = shown_rows();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The row of that NPC and item.
    int row_of(int npc, int item) const
    {
        // Looks in column 1 (npc_id) and column 7 (ITEM_ID). Returns 0 if there is no such row,
        // which is never a real row as they count from 1. After an item edit the old id no longer
        // finds the row, so tests keep the number they got before.
        for (int r = 1; r <= g->RowCount(); ++r)
            if (g->CellText(r, 1) == QString::number(npc) && g->CellText(r, 7) == QString::number(item))
                return r;
        return 0;
    }
    // An edit as the user makes it: a press on the cell, then typing.
    bool edit(int row, int col, const QString& text)
    {
        // The press is needed because it switches editing on or off for the column pressed;
        // without it the edit would run under the setting left by an earlier press.
        g->user_press(row, col);
        return g->user_edit(row, col, text);
    }
    // A snapshot of what the window can write, in a fixed order, so that comparing it before and
    // after shows whether anything was stored.
    static QList<QStringList> loot_tables()
    {
        QList<QStringList> all = testdb::rows("SELECT * FROM loottable_entries ORDER BY loottable_id, lootdrop_id");
        all << testdb::rows("SELECT * FROM lootdrop_entries ORDER BY lootdrop_id, item_id")
            << testdb::rows("SELECT id, name FROM lootdrop ORDER BY id")
            << testdb::rows("SELECT id, loottable_id FROM npc_types ORDER BY id");
        return all;
    }
    all_loot_in_zone* z = nullptr;
    qv::IGrid* g = nullptr;
};

TEST_F(ZoneLoot, OpensWithNineColumnsAndNoRows)
{
    EXPECT_EQ(z->windowTitle(), "ALL LOOT IN CURRENT ZONE");
    const std::pair<const char*, int> cols[] = {{"npc_id", 50},       {"npc_name", 120},   {"npc_lvl", 60},
                                                {"loottable_id", 70}, {"lootdrop_id", 70}, {"ITEM_NAME", 180},
                                                {"ITEM_ID", 60},      {"Drop Chance", 80}, {"CUSTOM TAG", 200}};
    ASSERT_EQ(g->ColCount(), 9);
    for (int c = 1; c <= 9; ++c) {
        EXPECT_EQ(g->ColHeaderText(c), cols[c - 1].first);
        EXPECT_EQ(g->ColWidth(c), cols[c - 1].second);
    }
    EXPECT_EQ(g->RowCount(), 0);
    EXPECT_EQ(z->status->text(), "STATUS");
    EXPECT_TRUE(z->GO->Picture().has_value() && !z->GO->Picture()->isNull());
    EXPECT_TRUE(z->Command1->Picture().has_value() && !z->Command1->Picture()->isNull());
}

TEST_F(ZoneLoot, GoListsEachNpcOnceWithEveryRowOfItsLoottable)
{
    go();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    // Two NPCs with three items each give six rows. c_rat is missing because it has loot table 0,
    // and z_far because it spawns in freport only.
    const QList<QStringList> want = {
        {"501", "a_bat", "3", "40", "10", "Cloth Cap", "1002", "50", "ten"},
        {"501", "a_bat", "3", "40", "10", "Rusty Dagger", "1001", "50", "ten"},
        {"501", "a_bat", "3", "40", "11", "Short Sword", "1003", "100", "eleven"},
        {"502", "b_orc", "9", "40", "10", "Cloth Cap", "1002", "50", "ten"},
        {"502", "b_orc", "9", "40", "10", "Rusty Dagger", "1001", "50", "ten"},
        {"502", "b_orc", "9", "40", "11", "Short Sword", "1003", "100", "eleven"},
    };
    EXPECT_EQ(sorted_rows(), want);
    // By NPC name.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g->CellText(r, 2), "a_bat");
    EXPECT_TRUE(g->CellIsNumber(1, 1) && g->CellIsNumber(1, 8));
    EXPECT_EQ(z->status->text(), "LOADING ZONE ITEMS...DONE!");
    // An NPC with an empty loot table adds no row either; a new GO replaces the grid.
    testdb::exec("UPDATE npc_types SET loottable_id=41 WHERE id=503");
    go();
    EXPECT_EQ(sorted_rows(), want);
}

TEST_F(ZoneLoot, ProgressCountsEveryNpc)
{
    // With the interval at 0 the test can expect a painted step for each NPC, however quickly they
    // are loaded.
    z->progress_interval_ms = 0;
    z->show();
    QStringList painted;
    struct Spy : QObject {
        QStringList* out;
        QLabel* label;
        // Notes the label's text each time it is about to be painted, so a text that was set but
        // not drawn is not recorded. Returning false lets the paint go on.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *out << label->text();
            return false;
        }
    } spy;
    spy.out = &painted;
    spy.label = z->status;
    // Lets the paints caused by showing the window happen before the spy is installed, so they do
    // not appear in the list.
    QCoreApplication::processEvents();
    z->status->installEventFilter(&spy);
    go();
    // Three NPCs spawn in qeynos, so the steps are 1/3, 2/3 and 3/3 with the fraction cut off: 33,
    // 66, 100. c_rat counts although it adds no row.
    EXPECT_EQ(painted, (QStringList{"LOADING - 33%", "LOADING - 66%", "LOADING - 100%", "LOADING ZONE ITEMS...DONE!"}));
}

TEST_F(ZoneLoot, ZoneWithoutSpawnsLeavesTheGridEmpty)
{
    // The first load gives the grid rows, so the loop can show that an empty zone removes them.
    go();
    ASSERT_GT(g->RowCount(), 0);
    for (const char* zone : {"", "ALL", "nowhere"}) {
        shown().clear();
        w->zone_text->setText(zone);
        go();
        EXPECT_EQ(shown(), QStringList{"Nothing Spawns In this Zone - It's Empty!"}) << zone;
        EXPECT_EQ(g->RowCount(), 0);
    }
}

TEST_F(ZoneLoot, GoOverManyNpcsSendsOneLootQueryPerBatch)
{
    // Each added NPC has a loot table of its own that links lootdrop 10 with its two items. The
    // number is padded to three digits, m_000 to m_299, so that order by name equals order by
    // number.
    for (int i = 0; i < 300; ++i) {
        testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (?, ?, ?)",
                     {2000 + i, QString("m_%1").arg(i, 3, 10, QChar('0')), 100 + i});
        testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (1, ?)", {2000 + i});
        testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (?, 10)", {100 + i});
    }
    const long long before = data::statements_sent();
    go();
    // At most two statements for 303 NPCs: a query for each NPC or loot table would go far past
    // this limit.
    EXPECT_LE(data::statements_sent() - before, 2);
    // Six rows from the fixture and two for each of the 300 added NPCs, 606 in all.
    EXPECT_EQ(g->RowCount(), 6 + 300 * 2);
    EXPECT_EQ(g->CellText(g->RowCount(), 2), "m_299");
}

TEST_F(ZoneLoot, PressSwitchesEditingByColumn)
{
    go();
    z->status->setText("before");
    // A press outside the rows turns editing off but leaves the status text alone, as no field was
    // chosen.
    g->user_press(0, 4);
    EXPECT_FALSE(g->Editable());
    EXPECT_EQ(z->status->text(), "before");
    const struct {
        int col;
        bool editable;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true},
                 {6, false}, {7, true},  {8, true},  {9, true}};
    for (const auto& c : cases) {
        g->user_press(1, c.col);
        EXPECT_EQ(g->Editable(), c.editable) << c.col;
        EXPECT_EQ(z->status->text(), c.editable ? "Field IS editable" : "Field is NOT editable") << c.col;
    }
    // Reached by the keyboard while editing is on, the fixed columns still refuse the edit.
    for (int col : {1, 2, 3, 6}) {
        // Switched on by hand, because no press has set it for this column. The refusal then has
        // to come from the edit itself, and it shows no message.
        g->setEditable(true);
        const QString before = g->CellText(1, col);
        EXPECT_FALSE(g->user_edit(1, col, "777")) << col;
        EXPECT_EQ(g->CellText(1, col), before);
    }
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ZoneLoot, EachEditableColumnIsWritten)
{
    // Each case makes one edit in a_bat's Rusty Dagger row and names the table it must reach.
    // Column 4 changes the NPC alone, so b_orc stays on loot table 40, while 5 and 8 change the
    // link between loot table and lootdrop, 7 the lootdrop's item and 9 the lootdrop's name.
    const struct {
        int col;
        const char* typed;
        const char* check;  // over the edited row: a_bat's row of Rusty Dagger (lootdrop 10)
        QList<QStringList> want;
    } cases[] = {
        {8, "75.5", "SELECT lootdrop_id, probability FROM loottable_entries ORDER BY lootdrop_id", {{"10", "75.5"}, {"11", "100"}}},
        {4, " 41 ", "SELECT id, loottable_id FROM npc_types WHERE id IN (501, 502) ORDER BY id", {{"501", "41"}, {"502", "40"}}},
        {5, "12", "SELECT loottable_id, lootdrop_id FROM loottable_entries ORDER BY lootdrop_id", {{"40", "11"}, {"40", "12"}}},
        {7, "1004", "SELECT lootdrop_id, item_id FROM lootdrop_entries ORDER BY lootdrop_id, item_id",
         {{"10", "1002"}, {"10", "1004"}, {"11", "1003"}}},
        {9, "rare drop", "SELECT id, name FROM lootdrop ORDER BY id", {{"10", "rare drop"}, {"11", "eleven"}}},
    };
    for (const auto& c : cases) {
        go();
        const int r = row_of(501, 1001);
        ASSERT_TRUE(edit(r, c.col, c.typed)) << c.col;
        EXPECT_TRUE(shown().isEmpty()) << c.col << shown().join("|").toStdString();
        EXPECT_EQ(testdb::rows(c.check), c.want) << c.col;
        // The cell keeps the text exactly as typed: " 41 " stays with its blanks although the
        // database holds 41.
        EXPECT_EQ(g->CellText(r, c.col), c.typed);
        EXPECT_FALSE(Module1::db_conn->is_open());
        // The wanted results each describe a single change to the fixture's data, so the next case
        // must start from fresh tables.
        testdb::reset();
        SetUp();
    }
}

TEST_F(ZoneLoot, ItemEditShowsTheNewNameOrQuestionMarks)
{
    go();
    const int r = row_of(501, 1001);
    ASSERT_TRUE(edit(r, 7, "1004"));
    EXPECT_EQ(g->CellText(r, 6), "Long Sword");
    // Holds the id the row had before the edit.
    EXPECT_EQ(Module1::old_item_id.toLongLong(), 1001);
    // Taken after the first edit, which did write. The unknown id 8888 must add nothing to that:
    // the name cell shows question marks, the tables stay as they are and no message appears.
    const auto before = loot_tables();
    ASSERT_TRUE(edit(r, 7, "8888"));
    EXPECT_EQ(g->CellText(r, 6), "???");
    EXPECT_EQ(loot_tables(), before);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ZoneLoot, TagShowsOnEveryRowOfItsLootdropOnly)
{
    go();
    // A tag is the lootdrop's name, so one edit in b_orc's row must also show in a_bat's rows of
    // lootdrop 10, four rows in all, while rows of lootdrop 11 keep "eleven".
    ASSERT_TRUE(edit(row_of(502, 1002), 9, "JQ"));
    for (int r = 1; r <= g->RowCount(); ++r) {
        EXPECT_EQ(g->CellText(r, 9), g->CellText(r, 5) == "10" ? "JQ" : "eleven") << r;
    }
    // A drop chance changes only the edited cell.
    ASSERT_TRUE(edit(row_of(502, 1002), 8, "5"));
    EXPECT_EQ(g->CellText(row_of(501, 1002), 8), "50");
}

TEST_F(ZoneLoot, NothingStoredShowsWhyAndTheCellGoesBack)
{
    // Each case makes the write miss: the item is already in the lootdrop, the lootdrop is already
    // linked, the row was first moved to loot table 41, which has no links, or the lootdrop is
    // gone.
    const struct {
        int col;
        const char* typed;
        const char* says;
        int first_col;  // an edit made first on the same row (0: none)
        const char* first;
    } cases[] = {
        {7, "1002", "item 1002 is already in lootdrop 10", 0, ""},
        {5, "11", "lootdrop 11 is already linked into loot table 40", 0, ""},
        {8, "20", "loot table 41 no longer links lootdrop 10", 4, "41"},
        {9, "gone", "lootdrop 10 no longer exists", -1, ""},
    };
    for (const auto& c : cases) {
        go();
        const int r = row_of(501, 1001);
        if (c.first_col > 0) {
            ASSERT_TRUE(edit(r, c.first_col, c.first));
        }
        // A negative first_col means the lootdrop is deleted in the database behind the window's
        // back, while the grid still shows it.
        if (c.first_col < 0)
            testdb::exec("DELETE FROM lootdrop WHERE id=10");
        // Read after the preparing step, so that the cell and the tables are compared with the
        // state just before the failing edit.
        const QString old_cell = g->CellText(r, c.col);
        const auto before = loot_tables();
        shown().clear();
        edit(r, c.col, c.typed);
        ASSERT_EQ(shown().size(), 1) << c.says;
        EXPECT_TRUE(shown()[0].contains(c.says)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("was not stored")) << shown()[0].toStdString();
        EXPECT_EQ(g->CellText(r, c.col), old_cell) << c.says;
        // The name must stay with the old id; in the item case a name looked up for 1002 would
        // otherwise be left beside 1001.
        EXPECT_EQ(g->CellText(r, 6), "Rusty Dagger");
        EXPECT_EQ(loot_tables(), before) << c.says;
        testdb::reset();
        SetUp();
    }
}

TEST_F(ZoneLoot, TextThatIsNotWhollyANumberIsRefused)
{
    go();
    const int r = row_of(501, 1001);
    const auto before = loot_tables();
    for (int col : {4, 5, 7, 8}) {
        for (const char* typed : {"abc", "12abc", "", "1,500", "2 000", "1'500", "\u00A0500"}) {
            shown().clear();
            const QString old_cell = g->CellText(r, col);
            const long long sent = data::statements_sent();
            EXPECT_FALSE(edit(r, col, QString::fromUtf8(typed)));
            // A no-break space looks like an ordinary blank in the message, so the message names
            // it; the other texts get no such addition.
            const QString unseen =
                QString::fromUtf8(typed).startsWith(u'\u00A0') ? " (with a no-break space (U+00A0) in it)" : "";
            EXPECT_EQ(shown(), QStringList{QString("Row %1, column \"%2\" holds \"%3\"%4, which is not a number. The "
                                                   "cell was not changed and nothing was written.")
                                               .arg(r)
                                               .arg(g->ColHeaderText(col), QString::fromUtf8(typed), unseen)});
            EXPECT_EQ(g->CellText(r, col), old_cell);
            // No statement at all was sent, so the text is refused before the database is asked.
            EXPECT_EQ(data::statements_sent(), sent);
        }
    }
    EXPECT_EQ(loot_tables(), before);
}

// A row another session holds past the wait: the edit gives up after about 10 s, says so in words, and the cell
// goes back.
TEST_F(ZoneLoot, ARowHeldByAnotherSessionIsWordedAndTheCellGoesBack)
{
    go();
    const int r = row_of(501, 1001);
    HeldRows holder({"UPDATE loottable_entries SET multiplier = 2 WHERE loottable_id = 40 AND lootdrop_id = 10"});
    const auto before = loot_tables();
    // Runs the edit while the other session keeps its change to the same loottable_entries row
    // open, so the write of the drop chance has to wait for it.
    const qint64 took = holder.ms_while_held([&] { edit(r, 8, "20"); });
    // Twice the expected wait, which leaves room for a slow machine and still fails an edit that
    // waits without end.
    EXPECT_LT(took, 20000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Writing Drop Chance \"20\"", {},
                                                                 "Edit the cell again")});
    EXPECT_EQ(g->CellText(r, 8), "50");
    EXPECT_EQ(loot_tables(), before);
}

// On a lenient server, which would store the nearest value it can, what a column cannot hold (as the server
// reports its type) is refused before anything is sent; what it holds, up to its limits, is stored as typed.
TEST_F(ZoneLoot, ALenientServerStoresWhatWasTypedOrNothing)
{
    use_lenient_session(dir);
    go();
    const int r = row_of(501, 1001);
    const QString tag_300(300, QChar('x'));
    // Each entry pairs a typed text with the database column and the range the message must name.
    // 4294967296 is one past the unsigned 32-bit limit; 3000000000 would fit there but not in
    // item_id, which is signed.
    const struct {
        int col;
        QString typed;
        const char* column;
        const char* holds;
    } refused[] = {
        {4, "-1", "loottable_id", "whole numbers from 0 to 4294967295"},
        {4, "2.5", "loottable_id", "whole numbers from 0 to 4294967295"},  // never rounded
        {5, "10.5", "lootdrop_id", "whole numbers from 0 to 4294967295"},
        {7, "1001.4", "item_id", "whole numbers from -2147483648 to 2147483647"},
        {4, "4294967296", "loottable_id", "whole numbers from 0 to 4294967295"},
        {5, "-3", "lootdrop_id", "whole numbers from 0 to 4294967295"},
        {7, "3000000000", "item_id", "whole numbers from -2147483648 to 2147483647"},
        {8, "1e300", "probability", "numbers from -3.40282346638529E+38 to 3.40282346638529E+38"},
        {9, tag_300, "name", "at most 255 characters"},
    };
    // Checksums cover whole tables, including columns that loot_tables() does not select, so a
    // value quietly adjusted by the server would show anywhere in them.
    const auto checksums = [] {
        QStringList out;
        for (const QStringList& t :
             testdb::rows("CHECKSUM TABLE npc_types, loottable_entries, lootdrop, lootdrop_entries"))
            out << t.join(u':');
        return out;
    };
    const QStringList before = checksums();
    for (const auto& c : refused) {
        shown().clear();
        const QString old_cell = g->CellText(r, c.col);
        edit(r, c.col, c.typed);
        EXPECT_EQ(shown(), QStringList{QString("Row %1, column \"%2\": \"%3\" cannot hold \"%4\": it holds %5. "
                                               "Nothing was written.")
                                           .arg(r)
                                           .arg(g->ColHeaderText(c.col), c.column, c.typed, c.holds)});
        EXPECT_EQ(g->CellText(r, c.col), old_cell) << c.column;
        EXPECT_EQ(g->CellText(r, 6), "Rusty Dagger");
    }
    EXPECT_EQ(checksums(), before);

    // The limits themselves are stored exactly.
    shown().clear();
    // 255 characters is the longest name the column takes; the 300 above were refused whole, not
    // shortened.
    ASSERT_TRUE(edit(r, 9, QString(255, QChar('y'))));
    ASSERT_TRUE(edit(r, 4, "4294967295"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::scalar("SELECT name FROM lootdrop WHERE id = 10"), QString(255, QChar('y')));
    EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id = 501"), "4294967295");
    // An edit leaves the connection closed, so it is opened again to read the mode the edits ran
    // under.
    ASSERT_TRUE(shared_db::reopen());  // as the window connects
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

// The tag goes into lootdrop.name, latin1 as in game databases: a character latin1 lacks is refused before it is
// sent (a lenient server would store "?"), naming the column and the character; what latin1 holds is stored.
TEST_F(ZoneLoot, ATagWithACharacterItsColumnLacksIsRefusedOnALenientServer)
{
    use_lenient_session(dir);
    go();
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const int r = row_of(501, 1001);
    // The bat lies outside the 16-bit range and takes two units in a QString, yet must be reported
    // as one character. U+009F cannot be seen, so its message carries an extra note, which is
    // empty for the other two.
    const struct {
        QString typed;
        const char* lacks;
        const char* unseen = "";
    } refused[] = {
        {QStringLiteral("łódź camp"), "\"ł\" (U+0142)"},
        {QStringLiteral("bats \U0001F987"), "\"\U0001F987\" (U+1F987)"},
        {QStringLiteral("x\u009F"), "\"\u009F\" (U+009F)", " (with an invisible character (U+009F) in it)"},
    };
    const QList<QStringList> before = loot_tables();
    for (const auto& c : refused) {
        shown().clear();
        edit(r, 9, c.typed);
        // In the message text %4 stands before %3: the note about invisible characters follows the
        // typed text, and the missing character comes after it.
        EXPECT_EQ(shown(), QStringList{QString("Row %1, column \"CUSTOM TAG\": \"name\" cannot hold \"%2\"%4: its "
                                               "character set latin1 has no %3. Nothing was written.")
                                           .arg(r)
                                           .arg(c.typed, QString::fromUtf8(c.lacks), QString::fromUtf8(c.unseen))});
        EXPECT_EQ(g->CellText(r, 9), "ten");
    }
    EXPECT_EQ(loot_tables(), before);

    // MySQL's latin1 is really Windows-1252, so the curly apostrophe and the euro sign fit
    // although ISO 8859-1 has neither. A check against the ISO set would refuse this tag wrongly.
    const QString held = QStringLiteral("Zoë\u2019s € camp");
    shown().clear();
    EXPECT_TRUE(edit(r, 9, held));
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(testdb::rows("SELECT id, name FROM lootdrop ORDER BY id"),
              (QList<QStringList>{{"10", held}, {"11", "eleven"}}));
    EXPECT_EQ(g->CellText(row_of(502, 1002), 9), held);
}

TEST_F(ZoneLoot, SameValueIsStoredWithoutComplaint)
{
    go();
    const int r = row_of(501, 1001);
    // Writing a value that is already there changes no row, and MySQL by default counts only
    // changed rows as affected. A count of 0 must not be taken for the "was not stored" case.
    for (int col : {4, 5, 7, 8, 9})
        EXPECT_TRUE(edit(r, col, g->CellText(r, col))) << col;
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(ZoneLoot, ExitUnloadsTheWindow)
{
    emit z->Command1->Click();
    // The window is no longer loaded after the click, so z and g are not used past this point.
    EXPECT_FALSE(forms::loaded<all_loot_in_zone>());
}

}  // namespace
