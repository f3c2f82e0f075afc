// The search button: id, name and zone searches, the grid fill, messages and log lines.
#include "search_fixture.h"

#include "Connection.h"

#include <QSet>

// Holds NPCs that the id and name searches tell apart by id, level and the two name fields. SetUp
// writes the rows straight to the database, and each test then drives the window through
// search_for and reads the outcome from the grid, the text boxes, the messages or the log. Ids and
// levels run in different orders (205 has level 40, 12 has level 50), so a list sorted by id
// cannot pass for one sorted by level.
class SearchTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        add_npc(10, "Guard Brillin", "Qeynos", 30, {{"race", 1}, {"hp", 900}});
        add_npc(11, "a rat", QString(), 2, {{"race", 36}});
        add_npc(12, "Captain Tillin", "Guard Captain", 50);
        add_npc(13, "Fippy Darkpaw", "Gnoll", 5);
        add_npc(205, "a sand_giant", "Guardian", 40);
    }
};

// NPC 12 has no spawn point, yet it is found with OASIS typed in: an id search drops the zone
// instead of filtering by it. The two loot rows and the earlier NPC name are planted first to show
// that this path leaves them alone, unlike a name search.
TEST_F(SearchTest, IdSearchTrimsTheTextEmptiesTheZoneAndKeepsTheLootPanel)
{
    w->lootid->setRowCount(2);
    w->curr_NPC->setText("earlier NPC");
    search_for("  12 ", "OASIS");
    EXPECT_EQ(w->npc_txt->text(), "12");
    EXPECT_EQ(w->zone_text->text(), "");
    EXPECT_EQ(column(1), QStringList{"12"});
    EXPECT_EQ(column(2), QStringList{"Captain Tillin"});
    EXPECT_EQ(w->lootid->RowCount(), 2);
    EXPECT_EQ(w->curr_NPC->text(), "earlier NPC");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(SearchTest, TextStartingWithADigitIsAnIdSearchEvenWithLettersAfterIt)
{
    search_for("13abc", "ALL");
    // The server compares the id with the text; its comparison decides what matches.
    EXPECT_EQ(column(1), QStringList{"13"});
}

// The word matches 10 by its name and 205 and 12 by their last names, whatever the case. Their
// levels are 30, 40 and 50, which gives the order 10, 205, 12; by id it would be 10, 12, 205.
TEST_F(SearchTest, NameSearchMatchesNameAndLastNameLowestLevelFirst)
{
    // These panels get contents beforehand, so that the zero rows and the "0" below can come only
    // from the search clearing them.
    w->lootid->setRowCount(2);
    w->lootstuff->setRowCount(3);
    w->mincash->setText("5");
    search_for("guard", "");
    EXPECT_EQ(w->zone_text->text(), "ALL");
    EXPECT_EQ(column(1), (QStringList{"10", "205", "12"}));
    EXPECT_EQ(w->lootid->RowCount(), 0);
    EXPECT_EQ(w->lootstuff->RowCount(), 0);
    EXPECT_EQ(w->curr_NPC->text(), "");
    EXPECT_EQ(w->mincash->text(), "0");
    EXPECT_EQ(w->maxcash->text(), "0");
    EXPECT_EQ(w->npcnum->text(), "3 npc loaded");
    EXPECT_EQ(w->help->text(), "");
    EXPECT_EQ(Module1::record_count, 3);
}

// Only a leading digit makes an id search. The sign comes first here, so the text is looked for in
// the names and finds "-5 degrees".
TEST_F(SearchTest, MinusSignStartsANameSearch)
{
    add_npc(14, "-5 degrees", QString(), 1);
    search_for("-5", "ALL");
    EXPECT_EQ(column(1), QStringList{"14"});
}

TEST_F(SearchTest, WildcardsOfTheSearchTextStayWildcards)
{
    // The pattern matches any name, so all five rows of SetUp come back. Escaped, it would need a
    // literal percent sign and find none.
    search_for("%", "ALL");
    EXPECT_EQ(w->NPCGRID->RowCount(), 5);
    search_for("a_r", "ALL");  // "_" matches any one character: "a rat"
    EXPECT_EQ(column(1), QStringList{"11"});
}

TEST_F(SearchTest, TheThreeMessages)
{
    // An empty box is filled with "ALL", while a typed "all" keeps its case and still counts as no
    // restriction. The id case 999 ends with an empty zone, as an id search does. The oasis case
    // finds nothing because this fixture places no NPC in a zone.
    struct Case {
        QString text, zone, message, text_after, zone_after;
    } cases[] = {
        {"all", "", "This Query Returns Too Many Results - Refine Query", "all", "ALL"},
        {"", "all", "This Query Returns Too Many Results - Refine Query", "ALL", "all"},
        {"nobody", "ALL", "No NPC Match This Search", "nobody", "ALL"},
        {"999", "ALL", "No NPC Match This Search", "999", ""},
        {"nobody", "oasis", "No NPC Within This Zone", "nobody", "oasis"},
    };
    add_npc(900, "leftover", QString(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.zone.toStdString());
        // A search that succeeds comes first, so the grid has a row to lose. It also resets the
        // copier, so messages and pushes are cleared before the press under test.
        search_for("leftover", "ALL");
        ASSERT_GT(w->NPCGRID->RowCount(), 0);
        shown().clear();
        pushes.clear();
        search_for(c.text, c.zone);
        EXPECT_EQ(shown(), QStringList{c.message});
        EXPECT_EQ(pushes, QStringList{"copier reset"});  // every press resets the copier, even one that stops
        EXPECT_EQ(w->NPCGRID->RowCount(), 0);
        EXPECT_EQ(w->npc_txt->text(), c.text_after);
        EXPECT_EQ(w->zone_text->text(), c.zone_after);
    }
}

TEST_F(SearchTest, LogLinesOfANameSearch)
{
    // The log already holds lines from setting up the window; counting them first lets mid() keep
    // just those of this search.
    const int before = log_lines().size();
    search_for("rat", "ALL");
    const QStringList lines = log_lines().mid(before);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "User pressed SEARCH");
    // The statement is logged with its placeholder and the bound value appears in the same line,
    // already wrapped in wildcards.
    EXPECT_TRUE(lines[1].startsWith("User pressed SEARCH criteria:SELECT * FROM npc_types WHERE name LIKE ?"));
    EXPECT_TRUE(lines[1].contains("'%rat%'"));
    EXPECT_EQ(lines.mid(2), (QStringList{"Connection made and returned Results ok", "Polulating GRID -started",
                                         "Polulating GRID -Completed OK"}));
}

// Fills of the grid straight from a result set: NULLs, numbers in columns 4 to 20, fields without a column.
class GridFillTest : public SearchFixture {};

TEST_F(GridFillTest, FieldsGoByExactCaptionAndColumnsFourToTwentyBecomeNumbers)
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    // One record made of literals, so no table is involved. "level" and "LEVEL" differ only in
    // case: column 4 must end as 12 from '12abc', not as 0 from 'kept?'.
    Module1::db_rs->Open("SELECT 7 AS id, 'Bob' AS name, NULL AS lastname, '12abc' AS level, NULL AS race, "
                         "'x' AS class, '2.5' AS size, 'kept?' AS LEVEL, 'zzz' AS not_a_column, "
                         "NULL AS special_abilities, 'abc' AS hp",
                         Module1::db_conn);
    w->NPCGRID->setRowCount(2);
    w->NPCGRID->setCellValue(1, 20, "44 text");  // maxdmg: no field, still turned into a number
    w->NPCGRID->setCellValue(1, 22, "stays");    // aggroradius: no field, left as it was
    w->fill_npc_grid_row(1);
    qv::IGrid& g = *w->NPCGRID;
    // Column 1 lies outside the numeric range, so the id stays a string.
    EXPECT_EQ(g.CellValue(1, 1), QVariant(QString("7")));
    EXPECT_EQ(g.CellText(1, 2), "Bob");
    EXPECT_TRUE(g.CellIsEmpty(1, 3));
    // Text gives its leading number, so '12abc' becomes 12 and "44 text" becomes 44. Text without
    // one gives 0, and so does NULL, whereas a NULL last name in column 3 leaves its cell empty.
    const struct {
        int col;
        double value;
    } numbers[] = {{4, 12}, {5, 0}, {6, 0}, {8, 0}, {12, 2.5}, {20, 44}, {7, 0}};
    for (auto n : numbers) {
        EXPECT_TRUE(g.CellIsNumber(1, n.col)) << n.col;
        EXPECT_EQ(g.CellNumber(1, n.col), n.value) << n.col;
    }
    EXPECT_TRUE(g.CellIsEmpty(1, 21));
    EXPECT_EQ(g.CellText(1, 22), "stays");
    // The count is that of the grid's rows, set to 2 above, although only row 1 was filled.
    EXPECT_EQ(w->npcnum->text(), "2 npc loaded");
}

TEST_F(GridFillTest, SearchedRowsHoldTheDatabaseTextAndNumbers)
{
    // 19.5 is exact in a binary float, so it can be compared for equality after the trip through
    // the database.
    add_npc(20, "Sizer", QString(), 3, {{"size", 19.5}, {"special_abilities", "1,1^2,1"}, {"trap_template", QVariant()}});
    search_for("Sizer", "ALL");
    qv::IGrid& g = *w->NPCGRID;
    EXPECT_EQ(g.CellNumber(1, 12), 19.5);
    EXPECT_TRUE(g.CellIsNumber(1, 4));
    EXPECT_EQ(g.CellText(1, g.ColIndex("special_abilities")), "1,1^2,1");
    EXPECT_TRUE(g.CellIsEmpty(1, g.ColIndex("trap_template")));
    EXPECT_TRUE(g.CellIsEmpty(1, 3));  // NULL last name
}

// The search fills the grid straight from the fetch's blocks; the fill from the shared result set is the
// reference. A value too long for the fetch's buffers sends the search through the result set instead.
TEST_F(GridFillTest, SearchHoldsWhatTheResultSetFillHolds)
{
    // Thirds have no exact binary form, so they show whether both ways of filling round alike. The
    // levels all differ, which fixes the row order for the comparison.
    add_npc(20, "Sizer", QString(), 3, {{"size", 100.0 / 3}, {"special_abilities", "1,1^2,1"}, {"trap_template", QVariant()}});
    add_npc(21, "a_sizer", "Big", 65, {{"healscale", 2.0 / 3}, {"hp", 4000000000LL}, {"runspeed", 1.25}});
    // The 9,000 characters are the value too long for the buffers, so "drake" takes the detour and
    // "sizer" the direct way.
    add_npc(22, "a_drake", "Long", 7, {{"special_abilities", QString(9000, 'x')}});
    const auto cells = [this] {
        QList<QVariantList> out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r) {
            QVariantList row;
            for (int c = 1; c <= w->NPCGRID->ColCount(); ++c)
                row << w->NPCGRID->CellValue(r, c);
            out << row;
        }
        return out;
    };
    for (const char* text : {"sizer", "drake"}) {
        SCOPED_TRACE(text);
        const int logged = log_lines().size();
        search_for(text, "ALL");
        // The first two lines, the button press and the criteria, are skipped. The other three
        // must be the same on both paths, so the detour may not log a second start.
        EXPECT_EQ(log_lines().mid(logged + 2), (QStringList{"Connection made and returned Results ok",
                                                            "Polulating GRID -started", "Polulating GRID -Completed OK"}));
        // Copied before the grid is cleared, because the reference fill reuses the same grid.
        const auto searched = cells();
        ASSERT_FALSE(searched.isEmpty());
        w->NPCGRID->Clear();
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        // Only the "%1" in the middle is replaced: "sizer" gives "%sizer%".
        const QString pattern = QStringLiteral("%%1%").arg(text);
        Module1::db_rs->Open("SELECT * FROM npc_types WHERE name LIKE ? OR lastname LIKE ? ORDER BY npc_types.level",
                             Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {pattern, pattern});
        w->NPCGRID->setRowCount(Module1::db_rs->RecordCount());
        for (int r = 1; !Module1::db_rs->Eof(); ++r, Module1::db_rs->MoveNext())
            w->fill_npc_grid_row(r);
        Module1::db_rs->Close();
        EXPECT_EQ(cells(), searched);
    }
    EXPECT_EQ(w->NPCGRID->CellText(1, w->NPCGRID->ColIndex("special_abilities")).size(), 9000);
}

// More NPCs than two blocks of the fetch hold: the grid fills while the fetch thread reads the next block, and
// every row holds its own NPC, lowest level first.
TEST_F(GridFillTest, SearchOfManyBlocksFillsEveryRow)
{
    // 3,000 rows need at least three blocks, since two hold at most 2,048.
    constexpr int kNpcs = 3000;  // a block holds at most 1,024 rows
    // Each value follows from the id, so a row can be checked by itself. Id 125 has no last name,
    // level 125 mod 60 + 1 = 6 and hp 375.
    testdb::exec(QStringLiteral("INSERT INTO npc_types (id, name, lastname, level, hp) SELECT seq, CONCAT('bulk', seq), "
                                "IF(MOD(seq, 5) = 0, NULL, CONCAT('kin', seq)), MOD(seq, 60) + 1, seq * 3 FROM seq_1_to_%1")
                     .arg(kNpcs));
    search_for("bulk", "ALL");
    qv::IGrid& g = *w->NPCGRID;
    ASSERT_EQ(g.RowCount(), kNpcs);
    EXPECT_EQ(w->npcnum->text(), QStringLiteral("%1 npc loaded").arg(kNpcs));
    const int hp = g.ColIndex("hp");
    QSet<int> ids;
    // Mismatches are counted and checked once after the loop, so a shifted fill gives one failure
    // instead of thousands.
    int wrong = 0, out_of_order = 0;
    for (int r = 1; r <= kNpcs; ++r) {
        const int id = g.CellText(r, 1).toInt();
        ids.insert(id);
        const bool named = id % 5 == 0 ? g.CellIsEmpty(r, 3) : g.CellText(r, 3) == QStringLiteral("kin%1").arg(id);
        wrong += g.CellText(r, 2) != QStringLiteral("bulk%1").arg(id) || !named ||
                 g.CellNumber(r, 4) != id % 60 + 1 || g.CellNumber(r, hp) != id * 3;
        // Equal levels are allowed, as 50 NPCs share each one and the search promises no order
        // among them.
        out_of_order += r > 1 && g.CellNumber(r, 4) < g.CellNumber(r - 1, 4);
    }
    // As many different ids as rows means no row was repeated; a row left blank would show up as
    // id 0.
    EXPECT_EQ(ids.size(), kNpcs);
    EXPECT_FALSE(ids.contains(0));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(out_of_order, 0);
}

// The zone search.
class ZoneSearchTest : public SearchFixture {
protected:
    // Joined without removing duplicates, oasis would give six rows: two spawn points times two
    // NPCs for group 1, plus two for group 2. NPC 30 alone would appear three times.
    void SetUp() override
    {
        SearchFixture::SetUp();
        add_npc(30, "a sand giant", "Giant", 40);
        add_npc(31, "a desert madman", QString(), 12);
        add_npc(32, "a giant spider", QString(), 20);
        add_npc(33, "Elsewhere Bob", QString(), 1);
        place_in_zone(1, "oasis", {32, 30});
        place_in_zone(2, "oasis", {30, 31});  // 30 spawns through two groups
        place_in_zone(3, "qeynos", {33});
        // Inserted directly because place_in_zone would also add the group's spawnentry rows
        // again.
        testdb::exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES (1, 'oasis')");  // a second spawn point
    }
};

// The levels are 40, 12 and 20, so sorting by level as the name search does would give 31, 32, 30.
TEST_F(ZoneSearchTest, ListsEveryNpcOfTheZoneOnceOrderedById)
{
    w->lootid->setRowCount(2);
    w->curr_NPC->setText("earlier");
    search_for("", "oasis");
    EXPECT_EQ(w->npc_txt->text(), "ALL");
    EXPECT_EQ(column(1), (QStringList{"30", "31", "32"}));
    EXPECT_EQ(column(2), (QStringList{"a sand giant", "a desert madman", "a giant spider"}));
    EXPECT_TRUE(w->NPCGRID->CellIsNumber(1, 4));
    EXPECT_EQ(w->npcnum->text(), "3 npc loaded");
    EXPECT_EQ(w->help->text(), "");
    EXPECT_EQ(w->lootid->RowCount(), 0);
    EXPECT_EQ(w->curr_NPC->text(), "");
    EXPECT_EQ(Module1::record_count, 3);
}

TEST_F(ZoneSearchTest, NameFilterMatchesNameOrLastName)
{
    // Gives 31 a match through its last name alone; 30 and 32 already match by name.
    testdb::exec("UPDATE npc_types SET lastname = 'Giant kin' WHERE id = 31");
    search_for("giant", "oasis");
    EXPECT_EQ(column(1), (QStringList{"30", "31", "32"}));
    search_for("spider", "oasis");
    EXPECT_EQ(column(1), QStringList{"32"});
}

// The spawn2 and spawnentry rows of group 2 stay, but without its spawngroup row they count for
// nothing. NPC 31 has no other group and drops out, while 30 remains through group 1.
TEST_F(ZoneSearchTest, NeedsTheSpawnGroupRow)
{
    testdb::exec("DELETE FROM spawngroup WHERE id = 2");
    search_for("ALL", "oasis");
    EXPECT_EQ(column(1), (QStringList{"30", "32"}));
}

TEST_F(ZoneSearchTest, LogLines)
{
    const int before = log_lines().size();
    search_for("ALL", "oasis");
    const QStringList lines = log_lines().mid(before);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "User pressed SEARCH");
    EXPECT_EQ(lines[1], "User pressed SEARCH all NPC in ZONE");
    EXPECT_TRUE(lines[2].startsWith("User pressed SEARCH-Criteria:SELECT DISTINCT spawnentry.npcID"));
    EXPECT_TRUE(lines[2].contains("'oasis'"));
    EXPECT_EQ(lines.mid(3), (QStringList{"User pressed SEARCH-Criteria:ok", "Populating GRID:Started",
                                         "Populating GRID:Done Ok"}));
}

TEST_F(ZoneSearchTest, StatementsDoNotGrowWithTheNumberOfNpcs)
{
    // The counter only grows, so the difference around one search is what that search sent.
    auto statements_for_zone = [&] {
        const long long before = data::statements_sent();
        search_for("ALL", "oasis");
        return data::statements_sent() - before;
    };
    // Measured with three NPCs in the zone and again below with 43. One query per NPC would add 40
    // statements to the second figure.
    const long long few = statements_for_zone();
    QList<int> more;
    for (int id = 100; id < 140; ++id) {
        add_npc(id, "extra", QString(), 1);
        more << id;
    }
    place_in_zone(4, "oasis", more);
    const long long many = statements_for_zone();
    EXPECT_EQ(w->NPCGRID->RowCount(), 43);
    EXPECT_EQ(many, few);
    EXPECT_LE(many, 4);
}

TEST_F(ZoneSearchTest, FailedConnectionStopsTheSearchAfterItsMessage)
{
    dir.write_db_ini("wrong password");
    Module1::read_db_ini();
    // The empty text still becomes "ALL" although the connection fails, and no message about an
    // empty zone follows the connection error.
    search_for("", "oasis");
    EXPECT_EQ(shown(), QStringList{"MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed\r\n"
                                   "The database server refused the user name or the password: check user= and "
                                   "password= in db.ini."});
    EXPECT_EQ(w->NPCGRID->RowCount(), 0);
    EXPECT_EQ(w->npc_txt->text(), "ALL");
}
