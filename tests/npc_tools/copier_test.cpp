/*
 * Drives the copy window of the NPC editor through its boxes and buttons against a test database.
 * A test adds rows to npc_types, lists them with a search, picks the source with select_row and
 * starts the copying with go(). The order counts, since a search puts src_id back to "0000" and
 * the selection fills it again. Results are checked in the table, in the main grid and in the
 * window's labels, while refusals are read from shown(). The range box ends up in
 * Module1::new_npc_id_start and new_npc_id_end, which live outside the window.
 */
#include "ButtonEx.h"
#include "Connection.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "npc_tools_fixture.h"

namespace {

// The sources' ids 501..510 lie below the default range 1000-1999, so an id from 1000 up in the
// grid or the table is a copy unless the test put it there itself.
class Copier : public NpcToolsFixture {
protected:
    // Ten NPCs "npc01".."npc10" at levels 1..10 (ids 501..510), listed by the main search in that order.
    void list_ten()
    {
        // The number is padded to two digits (k = 5 gives "npc05"), so sorting by name, by id and
        // by level gives the same order. AC is ten times the level, which lets a test recognize a
        // source by its AC: 50 belongs to npc05.
        for (int k = 1; k <= 10; ++k)
            add_npc(500 + k, QString("npc%1").arg(k, 2, 10, QChar('0')), k, {{"AC", 10 * k}});
        search("npc");
        // A failed ASSERT leaves just this helper, not the test that called it, so the test's
        // later checks may fail as well.
        ASSERT_EQ(w->NPCGRID->RowCount(), 10);
    }
    // Both boxes are written on every call, so a range passed by an earlier call does not carry
    // over: without a second argument it is 1000-1999 again.
    void go(const QString& copies, const QString& range = "1000-1999")
    {
        copier()->copy_num->setText(copies);
        copier()->r1->setText(range);
        emit copier()->GO->Click();
    }
    QStringList ids_in_grid() const
    {
        // Grid rows count from 1 and column 1 holds the id, so the loop includes RowCount()
        // itself.
        QStringList out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            out << w->NPCGRID->CellText(r, 1);
        return out;
    }
    // The main grid's columns of an NPC, as the database holds them.
    static QStringList grid_columns_of(qint32 id)
    {
        // The grid's captions double as column names. The backquotes keep a caption that is also
        // an SQL keyword from breaking the statement. If the id has no row, value(0) gives an
        // empty list, which is why a caller checks the size before indexing.
        QStringList cols;
        for (const QString& c : npc_grid_captions())
            cols << "`" + c + "`";
        return testdb::rows("SELECT " + cols.join(",") + " FROM npc_types WHERE id=?", {id}).value(0);
    }
};

// ---- opening and the main window's pushes ----

TEST_F(Copier, OpensFromTheCopyButtonTopMostTranslucentWithTheSharedRange)
{
    ASSERT_TRUE(w->LiteBtnCtrl1->isEnabled());
    emit w->LiteBtnCtrl1->Click();
    ASSERT_TRUE(forms::loaded<Copy_NPC>());
    Copy_NPC* c = copier();
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), "NPC COPY TOOL");
    EXPECT_TRUE(c->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(c->windowOpacity(), 240 / 255.0, 0.01);
    EXPECT_EQ(c->r1->text(), "1000-99000");
    EXPECT_EQ(c->src_id->text(), "0000");
    // Sizes are given in twips, 15 to a pixel: 2610 is 174 pixels of inner height. The checks
    // after "More ..." and "Less ..." measure the outer frame instead, 255 and 199 pixels.
    EXPECT_EQ(c->height(), 2610 / 15);
    // "More ..." shows the lower part, "Less ..." hides it again (outer heights in twips).
    emit c->more->Click();
    EXPECT_EQ(c->more->Caption(), "Less ...");
    EXPECT_EQ(c->frameGeometry().height(), 3825 / 15);
    emit c->more->Click();
    EXPECT_EQ(c->more->Caption(), "More ...");
    EXPECT_EQ(c->frameGeometry().height(), 2985 / 15);
}

TEST_F(Copier, SelectionAndSearchPushIntoACopierCreatedHidden)
{
    list_ten();
    ASSERT_TRUE(forms::loaded<Copy_NPC>());  // the search's reset created it
    EXPECT_FALSE(copier()->isVisible());
    select_row(3);
    EXPECT_EQ(copier()->src_id->text(), "503");
    copier()->help->setText("DONE!");
    search("npc");
    EXPECT_EQ(copier()->src_id->text(), "0000");
    EXPECT_EQ(copier()->help->text(), ">");
    EXPECT_FALSE(copier()->isVisible());
}

// ---- the range box ----

TEST_F(Copier, RangeBoxIsReadIntoTheSharedRange)
{
    // One number serves as both ends, and a third part is ignored. Blanks around a part are
    // dropped, and exponent forms pass when the result is whole (1.5e3 is 1500). A reversed range
    // is stored as typed.
    const struct {
        const char* text;
        qint32 start, end;
    } good[] = {{"1000", 1000, 1000},          {"1000-1999", 1000, 1999}, {"1000-1999-5000", 1000, 1999},
                {" 1200 - 1300\t", 1200, 1300}, {"1e3-1.5e3", 1000, 1500},  {"2000-1000", 2000, 1000}};
    for (const auto& c : good) {
        copier()->r1->setText(c.text);
        emit copier()->free_id->Click();
        EXPECT_EQ(Module1::new_npc_id_start, c.start) << c.text;
        EXPECT_EQ(Module1::new_npc_id_end, c.end) << c.text;
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();

    // Each text breaks one rule: an empty part ("1000-", "-1000"), letters, a fraction, a comma, a
    // non-breaking space, or a value above the 32-bit limit 2147483647. One bad part refuses the
    // whole box, even when the other part is fine.
    for (const char* bad : {"", "  ", "1000-", "-1000", "abc", "1000-x", "99999999999", "1000-3000000000", "1000.5",
                            " 1200abc-1300", "1000-1,999", "\u00A01000"}) {
        // 7 and 8 are a marker that no text of the list could produce, so finding them again
        // proves that neither end was written, not even the valid one.
        Module1::new_npc_id_start = 7;
        Module1::new_npc_id_end = 8;
        shown().clear();
        copier()->r1->setText(bad);
        copier()->help2->setText(">");
        emit copier()->free_id->Click();
        EXPECT_EQ(shown().size(), 1) << bad;
        EXPECT_EQ(Module1::new_npc_id_start, 7) << bad;
        EXPECT_EQ(Module1::new_npc_id_end, 8) << bad;
        EXPECT_EQ(copier()->help2->text(), ">") << bad;
    }
}

// The lowest free id is shown, with both ends of the range included. With 1000 and 1001 taken,
// 1000-1999 gives 1002 and 1000-1001 is full. A reversed range holds no ids, and 0-5 starts at 1
// because 0 is not handed out.
TEST_F(Copier, FreeIdShowsTheNextEmptyIdOfTheRange)
{
    add_npc(1000, "a", 1);
    add_npc(1001, "b", 1);
    const struct {
        const char* range;
        const char* shows;
    } cases[] = {{"1000-1999", "Next Empty id:1002"}, {"1000-1001", "No Empty ids!"}, {"1500-1400", "No Empty ids!"},
                 {"0-5", "Next Empty id:1"}};
    for (const auto& c : cases) {
        copier()->r1->setText(c.range);
        emit copier()->free_id->Click();
        EXPECT_EQ(copier()->help2->text(), c.shows) << c.range;
    }
    // Showing a free id does not reserve it: the start stays at 1000 and does not move on to 1002.
    copier()->r1->setText("1000-1999");
    emit copier()->free_id->Click();
    EXPECT_EQ(Module1::new_npc_id_start, 1000);
    EXPECT_EQ(Module1::new_npc_id_end, 1999);
}

// ---- copying ----

// A cell still holding a refused edit ("300" in a tinyint level) is not copied: a lenient server would store 255
// in every copy. Nothing is written, on a table without transactions too.
TEST_F(Copier, ACellItsColumnCannotHoldCopiesNothingOnALenientServer)
{
    list_ten();
    // MyISAM cannot roll back, so a bad cell has to be found before the first insert; undoing the
    // work afterwards would not help here.
    testdb::exec("ALTER TABLE npc_types ENGINE=MyISAM");
    // The pointer is null but its deleter still runs at the end of the scope, also when an ASSERT
    // returns early. Without it the later tests would run on a MyISAM table.
    const std::shared_ptr<void> back(nullptr, [](void*) { testdb::exec("ALTER TABLE npc_types ENGINE=InnoDB"); });
    use_lenient_session(dir);
    // The mode belongs to a session, so the shared connection is opened again to get the lenient
    // one; the next check confirms that it did.
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    // The checksum, second column of the result, also changes when a row is altered in place,
    // which a row count would miss.
    const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
    select_row(5);
    w->NPCGRID->setCellValue(5, w->NPCGRID->ColIndex("level"), QString("300"));
    shown().clear();
    go("3");
    EXPECT_EQ(shown(), QStringList{"The NPC to copy: \"level\" cannot hold \"300\": it holds whole numbers from 0 "
                                   "to 255. Nothing was copied."});
    EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before);
    EXPECT_EQ(w->NPCGRID->RowCount(), 10);
    // 255 is the highest level the column takes, so the same cell now passes. The copies get 1000
    // and 1001, which shows that the refused attempt used up no id.
    w->NPCGRID->setCellValue(5, w->NPCGRID->ColIndex("level"), QString("255"));
    go("2");
    EXPECT_EQ(testdb::rows("SELECT id, level FROM npc_types WHERE id >= 1000 ORDER BY id"),
              (QList<QStringList>{{"1000", "255"}, {"1001", "255"}}));
}

// Each new copy lands directly below the source and pushes the earlier ones down: 1000 comes
// first, then 1001 above it, then 1002, which reads 1002, 1001, 1000 from the top.
TEST_F(Copier, ThreeCopiesGoBelowTheSourceNewestFirst)
{
    list_ten();
    select_row(5);
    go("3");
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(copier()->help->text(), "DONE!");
    EXPECT_EQ(w->npcnum->text(), "13 npc loaded");
    EXPECT_EQ(ids_in_grid(), (QStringList{"501", "502", "503", "504", "505", "1002", "1001", "1000", "506", "507",
                                          "508", "509", "510"}));
    // Rows 6 to 8 are the copies of row 5. Id and last name differ on purpose, so the comparison
    // with the source starts at column 4.
    for (int r = 6; r <= 8; ++r) {
        EXPECT_EQ(w->NPCGRID->CellText(r, 2), "npc05");
        EXPECT_EQ(w->NPCGRID->CellText(r, 3), "Copy");
        EXPECT_EQ(w->NPCGRID->CellSetting(r, 1), 0);
        for (int c = 4; c <= w->NPCGRID->ColCount(); ++c)
            EXPECT_EQ(w->NPCGRID->CellValue(r, c), w->NPCGRID->CellValue(5, c)) << r << "," << c;
    }
    // The source stays the current row, so a further click on GO would copy npc05 again and not
    // one of its copies.
    EXPECT_EQ(w->NPCGRID->CurRow(), 5);
    for (qint32 id : {1000, 1001, 1002}) {
        EXPECT_EQ(npc_value(id, "name"), "npc05");
        EXPECT_EQ(npc_value(id, "lastname"), "Copy");
        EXPECT_EQ(npc_value(id, "AC"), "50");
    }
}

TEST_F(Copier, CopiesOfTheLastRowFollowIt)
{
    list_ten();
    select_row(10);
    go("3");
    EXPECT_EQ(ids_in_grid().mid(9), (QStringList{"510", "1002", "1001", "1000"}));
}

TEST_F(Copier, ACopyHoldsTheSourcesValuesWithNullsKept)
{
    // The values are ones a copy could easily damage: NULLs, an empty text, fractions, a negative
    // number and an hp of 4000000000, which does not fit a signed 32-bit integer.
    add_npc(700, "orc_pawn", 12,
            {{"lastname", "of the Deepwood"}, {"trap_template", QVariant()}, {"special_abilities", QVariant()},
             {"size", 6.5}, {"runspeed", 1.25}, {"ammo_idfile", ""}, {"raid_target", 1}, {"charm_ac", QVariant()},
             {"hp", 4000000000LL}, {"attack_count", -1}});
    for (bool bots : {false, true}) {
        // Removing the previous round's copy frees id 1000 again and leaves the source as the
        // single search result, so select_row(1) hits it.
        testdb::exec("DELETE FROM npc_types WHERE id<>700");
        Module1::bots_enabled = bots;
        search("orc_pawn");
        select_row(1);
        go("1");
        ASSERT_EQ(copier()->help->text(), "DONE!") << shown().join("|").toStdString();
        QStringList source = grid_columns_of(700), copy = grid_columns_of(1000);
        ASSERT_EQ(copy.size(), 80);
        EXPECT_EQ(copy[0], "1000");
        EXPECT_EQ(copy[2], "Copy");
        // raid_target, the last of the 80 columns, depends on the bots setting: the source holds
        // 1, yet without bots the copy gets 0. That is why the loop below stops before index 79.
        EXPECT_EQ(copy[79], bots ? "1" : "0") << "raid_target";
        for (int c = 1; c < 79; ++c) {
            if (c != 2) {
                EXPECT_EQ(copy[c], source[c]) << npc_grid_captions()[c].toStdString();
            }
        }
        EXPECT_EQ(npc_value(1000, "trap_template"), "<NULL>");
        EXPECT_EQ(npc_value(1000, "special_abilities"), "<NULL>");
        EXPECT_EQ(npc_value(1000, "charm_ac"), "0");  // not in the grid: the table's default
    }
}

// Copies made before the ids run out are kept. Id 1000 is taken, so the first copy gets 1001 and
// the second finds nothing. The count label is then left alone although the grid has grown to 11
// rows.
TEST_F(Copier, StopsWhenTheRangeRunsOut)
{
    list_ten();
    add_npc(1000, "taken", 1);
    select_row(2);
    w->npcnum->setText("unchanged");
    go("3", "1000-1001");
    EXPECT_EQ(copier()->help->text(), "BAD/USED ID");
    EXPECT_EQ(w->npcnum->text(), "unchanged");
    EXPECT_EQ(npc_value(1001, "name"), "npc02");
    EXPECT_EQ(w->NPCGRID->RowCount(), 11);
    // An empty range stops at the first copy.
    go("1", "1500-1400");
    EXPECT_EQ(copier()->help->text(), "BAD/USED ID");
    // Twelve rows are the ten listed ones, "taken" and the copy 1001.
    EXPECT_EQ(npc_count(), "12");
}

TEST_F(Copier, GatesThatDoNothing)
{
    list_ten();
    // No NPC pushed.
    w->NPCGRID->setCurRow(4);
    // setCurRow moves the current row without pushing the NPC, so src_id still reads "0000" after
    // the search and GO has no source.
    go("2");
    select_row(4);
    // No copies asked for.
    for (const char* none : {"0", ""})
        go(none);
    // No current row.
    w->NPCGRID->setCurCell(0, 0);
    go("2");
    EXPECT_EQ(npc_count(), "10");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(copier()->help->text(), ">");
    // A negative number makes none but reports done.
    w->NPCGRID->setCurRow(4);
    // The marker text shows that a negative count still runs to the end, where the label is
    // rewritten with the unchanged number of rows.
    w->npcnum->setText("x");
    go("-2");
    EXPECT_EQ(npc_count(), "10");
    EXPECT_EQ(copier()->help->text(), "DONE!");
    EXPECT_EQ(w->npcnum->text(), "10 npc loaded");
    // A count that is not a whole number makes none and says so.
    go("2.5");
    EXPECT_EQ(npc_count(), "10");
    EXPECT_EQ(shown(), QStringList{"The box How Many Copies holds \"2.5\", which is not a whole number. Nothing was "
                                   "copied."});
}

// The current row may hold another NPC than the one pushed (a refill, a move without selecting).
TEST_F(Copier, CopiesOnlyTheNpcThatSrcIdNames)
{
    list_ten();
    select_row(5);
    // The current row now holds 506 while src_id still names 505. Copying either one could be
    // wrong, so GO refuses and its message names 505.
    w->NPCGRID->setCurRow(6);
    go("1");
    EXPECT_EQ(npc_count(), "10");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("505")) << shown()[0].toStdString();
    EXPECT_EQ(w->NPCGRID->RowCount(), 10);
}

TEST_F(Copier, ARefusedCopyLeavesNoRowAndSaysWhy)
{
    list_ten();
    select_row(5);
    w->NPCGRID->setCellValue(5, w->NPCGRID->ColIndex("AC"), QString(""));  // '' is no number: strict mode refuses
    copier()->help->setText(">");
    go("2");
    EXPECT_EQ(npc_count(), "10");
    EXPECT_EQ(copier()->help->text(), ">");
    EXPECT_EQ(w->NPCGRID->RowCount(), 10);
    // Two copies were asked for but one message appears: the first refused insert ends the run.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("AC")) << shown()[0].toStdString();
}

TEST_F(Copier, NeverHandsOutIdZero)
{
    list_ten();
    select_row(1);
    // The range starts at 0, yet the copies get 1 and 2. In MySQL an inserted 0 can ask an
    // auto-increment column for the next number, which would land above 510; the last check would
    // catch such a row.
    go("2", "0-10");
    EXPECT_EQ(npc_value(1, "name"), "npc01");
    EXPECT_EQ(npc_value(2, "name"), "npc01");
    EXPECT_EQ(ids_in_grid().mid(0, 3), (QStringList{"501", "2", "1"}));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE id > 510"), "0");
}

TEST_F(Copier, EachCopyCostsItsIdAndOneInsertOnADenseRange)
{
    // The 5000 ids from 1000 to 5999 are taken, so trying them one at a time would take thousands
    // of statements before reaching 6000.
    add_npcs(1000, 5999);
    add_npc(500, "src", 5);
    search("src");
    select_row(1);
    // Counting starts after the search and the selection, so their statements are left out. The
    // limit is 8: two for each of three copies and two to spare.
    const long long before = data::statements_sent();
    go("3", "1000-99000");
    EXPECT_LE(data::statements_sent() - before, 3 * 2 + 2);
    EXPECT_EQ(testdb::rows("SELECT id FROM npc_types WHERE name='src' ORDER BY id"),
              (QList<QStringList>{{"500"}, {"6000"}, {"6001"}, {"6002"}}));
}

// Another session holding the id a copy takes (its insert not yet committed): the copy gives up after the
// editor's short wait and says in words that the copies made before stay.
TEST_F(Copier, AnIdHeldByAnotherSessionStopsTheCopiesInWords)
{
    list_ten();
    select_row(5);
    // The uncommitted row is invisible to other sessions, so 1001 still looks free. The copy
    // notices the conflict only when its insert has to wait for the other session's lock; 1000 has
    // been written by then.
    HeldRows holder({"INSERT INTO npc_types (id, name) VALUES (1001, 'pending')"});
    go("3");
    // The holder lets go before the checks, so its lock cannot get in the way of the queries
    // below.
    holder.release();
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("NPC copy", "The copy made before it stays.",
                                                                 "Copy again")});
    EXPECT_EQ(testdb::rows("SELECT id FROM npc_types WHERE lastname='Copy'"), QList<QStringList>{{"1000"}});
    EXPECT_EQ(ids_in_grid().mid(4, 3), (QStringList{"505", "1000", "506"}));
}

}  // namespace
