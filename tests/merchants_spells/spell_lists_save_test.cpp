/*
 * Tests what the spell list editor writes to the database when it saves, creates or deletes a
 * list, and what it leaves alone when it cannot. A typical test fills the tables, opens the editor
 * on a list, edits grid cells and presses save; it then compares the messages shown, the status
 * text and the stored rows. Refusals are proved by table checksums taken before and after, so even
 * a change in a column the grids do not show would be noticed. Tests that alter table definitions
 * register statements that TearDown runs to put them back.
 */
#include "spell_fixture.h"

#include "Connection.h"
#include "Lenient.h"
#include "SharedDb.h"
#include "numbers.h"

class SpellListsSave : public SpellFixture {
protected:
    // The editor windows go first, so none is still open on the tables while their definitions
    // change back. Each undo statement has its own try block: one that fails is reported and the
    // rest still run. The base TearDown comes last, while the undo statements can still use what
    // the fixture set up.
    void TearDown() override
    {
        forms::unload_all();
        // Qt deletes an object passed to deleteLater only when its DeferredDelete event is
        // delivered; no event loop runs here, so the events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& sql : undo_)
            try {
                exec(sql);
            } catch (const data::DbError& e) {
                ADD_FAILURE() << sql.toStdString() << ": " << e.message().toStdString();
            }
        SpellFixture::TearDown();
    }
    // Emitting the button's signal, instead of calling a handler, also tests that the button is
    // connected.
    void save(Spell_Lists* e) { emit e->savx->Click(); }
    // Statements are put in front, so the last one registered runs first and changes are undone in
    // the reverse of the order they were made.
    void undo_after(const QString& sql) { undo_.prepend(sql); }
    // The four columns current game databases add after min_hp and max_hp.
    void widen_entries()
    {
        exec("ALTER TABLE npc_spells_entries ADD min_expansion tinyint(4) NOT NULL DEFAULT -1, "
             "ADD max_expansion tinyint(4) NOT NULL DEFAULT -1, ADD content_flags varchar(100) DEFAULT NULL, "
             "ADD content_flags_disabled varchar(100) DEFAULT NULL");
        // MySQL commits an ALTER TABLE at once, so no rollback would take the columns away. The
        // undo is registered only after the ALTER succeeded; otherwise TearDown would try to drop
        // columns that do not exist.
        undo_after("ALTER TABLE npc_spells_entries DROP min_expansion, DROP max_expansion, DROP content_flags, "
                   "DROP content_flags_disabled");
    }
    // The one message a save of list 1 shows after `typed` went into row 1, column `col` of one of its grids;
    // the cell gets its old value back.
    QString refusal_of_save_with(qv::IGrid* Spell_Lists::*which, int col, const QString& typed)
    {
        Spell_Lists* e = editor_on_list(1);
        qv::IGrid* grid = e->*which;
        // Kept as a QVariant and not as text, so the cell gets back the same type of value it had.
        const QVariant old = grid->CellValue(1, col);
        grid->setEditable(true);
        EXPECT_TRUE(grid->user_edit(1, col, typed)) << typed.toStdString();
        // Messages from opening the editor must not count towards the one message expected below.
        shown().clear();
        save(e);
        grid->setCellValue(1, col, old);
        EXPECT_EQ(shown().size(), 1) << typed.toStdString();
        EXPECT_NE(e->status->text(), "READY>");
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so the
        // size check above does not stop it. With no message, value(0) gives an empty string and
        // the caller's checks fail, where shown()[0] would read past the end.
        return shown().value(0);
    }
    static QList<QStringList> wide_entries_of(int list)
    {
        // The brackets make trailing blanks in content_flags visible. CONCAT with a NULL argument
        // gives NULL, so a missing flag still reads as <NULL> and not as [].
        return rows("SELECT spellid, minlevel, min_hp, max_hp, min_expansion, max_expansion, "
                    "CONCAT('[', content_flags, ']'), content_flags_disabled FROM npc_spells_entries "
                    "WHERE npc_spells_id = ? ORDER BY spellid",
                    {list});
    }

private:
    QStringList undo_;
};

TEST_F(SpellListsSave, WritesTheRowsWithSmallestFreeIdsAndTheListColumns)
{
    add_lists();
    exec("INSERT INTO npc_spells (id, name) VALUES (9, 'other')");
    // Ids 1 to 3 belong to the entries of list 1. With 4 and 6 taken here, the smallest free id is
    // 5, in the gap between them, and not 7.
    exec("INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) VALUES (4, 9, 200), (6, 9, 201)");
    Spell_Lists* e = editor_on_list(1);
    // With no current row the new row is appended, so RowCount is its row number.
    const auto add = [e](const QVariant& spell) {
        e->NPCspell->setCurCell(0, 0);
        e->Command1_Click();
        const int row = e->NPCspell->RowCount();
        e->NPCspell->setCellValue(row, 3, spell);
        return row;
    };
    // The leading zero shows that repeats are found by number: as texts, 0200 and 200 would
    // differ.
    add("0200");                                            // a repeat of row 1: removed
    add(0);                                                 // spell 0: kept in the grid, not written
    e->NPCspell->setCellValue(add(203), 5, QVariant());     // type left empty: 256
    add(QVariant());                                        // no spell id: removed
    e->master_list->setCellValue(1, 2, "Renamed");
    e->master_list->setCellValue(1, 5, 42);
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(e->status->text(), "READY>");
    // The save tidies the grid as well: the repeat and the row without a spell are gone, while the
    // row with spell 0 is still there.
    EXPECT_EQ(column(e->NPCspell, 3), (QStringList{"200", "202", "0", "203"}));
    // Spell 9999 is stored for list 1 but has no row in the grid, and the save must not delete it
    // for that. Entries that stay keep their ids, the NULL in resist_adjust and the last two
    // columns, which the grid does not show; the new spell 203 gets id 5.
    EXPECT_EQ(entries_of(1), (QList<QStringList>{
                                 {"1", "1", "200", "2", "1", "20", "10", "-1", "1", "<NULL>", "10", "90"},
                                 {"2", "1", "202", "1", "5", "60", "25", "3000", "2", "-10", "0", "0"},
                                 {"3", "1", "9999", "8", "1", "65", "5", "-1", "0", "0", "7", "8"},
                                 {"5", "1", "203", "256", "1", "70", "-1", "-1", "0", "0", "0", "0"}}));
    EXPECT_EQ(rows("SELECT name, parent_list, attack_proc, proc_chance FROM npc_spells WHERE id = 1"),
              (QList<QStringList>{{"Renamed", "0", "-1", "42"}}));
    EXPECT_EQ(entries_of(9).size(), 2);
}

TEST_F(SpellListsSave, NothingHappensWithoutRowsOrWithoutAList)
{
    add_lists();
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(2);  // no entries
    // The name is edited so that there is something to write; with no entry rows in the grid even
    // this change is not saved.
    e->master_list->setCellValue(2, 2, "named now");
    save(e);
    // The second half turns it round: the grid now gets a row, but no list is current to save it
    // under.
    e->master_list->setCurCell(0, 0);
    e->Command1_Click();
    save(e);
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(e->status->text(), "READY>");
    EXPECT_TRUE(shown().isEmpty());
}

// The database cannot be reached: the connection message, nothing written, and the status says so.
TEST_F(SpellListsSave, AConnectionThatFailsLeavesTheStatusNotSaved)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    // Taken while the password is still right, because the checksums are themselves read from the
    // database.
    const QString before = checksums();
    const QString password = Module1::db_password;
    Module1::db_password = "wrong";
    shown().clear();
    save(e);
    // Put back before any check, so that the checksums below and the clean-up can connect again.
    Module1::db_password = password;
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(e->status->text(), "NOT SAVED");
    EXPECT_EQ(checksums(), before);
}

TEST_F(SpellListsSave, SavingWithNothingEditedChangesNoByte)
{
    add_lists();
    // These two columns are not in the list grid. Values other than their defaults would reveal a
    // save that resets what it does not show.
    exec("UPDATE npc_spells SET range_proc = 7, idle_b_chance = 3 WHERE id = 1");
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(1);
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksums(), before);
    // The NULL name of list 2 stays NULL through a save of that list.
    e = editor_on_list(2);
    // A save without entry rows does nothing, so list 2 needs a row before its name can be put to
    // the test.
    e->Command1_Click();
    save(e);
    EXPECT_EQ(scalar("SELECT name IS NULL FROM npc_spells WHERE id = 2"), "1");
    // A pasted copy of a row whose resist_adjust is NULL writes NULL too; a typed value replaces it.
    e = editor_on_list(1);
    e->NPCspell->setCellSelected(1, 3, true);
    e->NPCspell->setCurCell(1, 3);
    e->COPY_Click();
    // The other list is opened between copy and paste, so the NULL has to travel with the
    // clipboard and cannot come from the grid's loaded rows.
    e->master_list->user_press(2, 2);
    e->paste_Click();
    // Editing a different cell of the pasted row must not turn its NULL resist_adjust into a
    // number.
    e->NPCspell->user_edit(1, 7, "30");
    save(e);
    EXPECT_EQ(scalar("SELECT resist_adjust IS NULL FROM npc_spells_entries WHERE npc_spells_id = 2"), "1");
    e->NPCspell->user_edit(1, 11, "5");
    save(e);
    EXPECT_EQ(scalar("SELECT resist_adjust FROM npc_spells_entries WHERE npc_spells_id = 2"), "5");
}

TEST_F(SpellListsSave, ABadCellStopsTheSaveBeforeAnythingIsWritten)
{
    add_lists();
    // Several values lie just past a limit: 256 where 255 is the highest, 128 where 127 is, and a
    // name of 256 letters where 255 fit. The value goes in as text, as if typed.
    struct Case {
        const char* name;
        qv::IGrid* Spell_Lists::*grid;
        int col;
        QVariant value;
    } cases[] = {
        {"spell id not a number", &Spell_Lists::NPCspell, 3, "abc"},
        {"spell id out of range", &Spell_Lists::NPCspell, 3, 70000},
        {"empty minlevel", &Spell_Lists::NPCspell, 6, ""},
        {"maxlevel out of range", &Spell_Lists::NPCspell, 7, 256},
        {"manacost not whole", &Spell_Lists::NPCspell, 8, "2.5"},
        {"priority out of range", &Spell_Lists::NPCspell, 10, -40000},
        {"resist_adjust not a number", &Spell_Lists::NPCspell, 11, "x"},
        {"proc_chance out of range", &Spell_Lists::master_list, 5, 128},
        {"parent_list negative", &Spell_Lists::master_list, 3, -1},
        {"name too long", &Spell_Lists::master_list, 2, QString(256, 'n')},
    };
    // One checksum serves as the baseline for all the cases, since none of them may change
    // anything.
    const QString before = checksums();
    for (const Case& c : cases) {
        const QString message = refusal_of_save_with(c.grid, c.col, c.value.toString());
        EXPECT_TRUE(message.startsWith("Row 1 of the")) << message.toStdString();
        // The message must name the column by its heading in the grid the case picked, so that the
        // user can find the cell.
        EXPECT_TRUE(message.contains((open_editor()->*c.grid)->ColHeaderText(c.col))) << c.name;
        EXPECT_EQ(checksums(), before) << c.name;
    }
}

TEST_F(SpellListsSave, AStatementRefusedHalfWayLeavesTheOldEntries)
{
    add_lists();
    // The trigger fails on one particular inserted row, so the error comes from the server in the
    // middle of the save and not from the editor's own cell check. What was already written has to
    // be rolled back.
    exec("CREATE TRIGGER refuse_spell_666 BEFORE INSERT ON npc_spells_entries FOR EACH ROW "
         "IF NEW.spellid = 666 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spell 666 is refused'; END IF");
    exec("INSERT INTO spells_new (id, name) VALUES (666, 'Doom')");
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(1);
    e->Command1_Click();
    e->NPCspell->setCellValue(3, 3, 666);
    save(e);
    // Dropped before the first ASSERT, which would leave the test on failure and let the trigger
    // stay behind for later tests.
    exec("DROP TRIGGER refuse_spell_666");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("spell 666 is refused")) << shown()[0].toStdString();
    EXPECT_NE(e->status->text(), "READY>");
    EXPECT_EQ(checksums(), before);
}

TEST_F(SpellListsSave, TheSaveWritesOnlyTheListItsEntriesCameFrom)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    // setCurCell moves the current row without loading that list, unlike user_press. Saving now
    // would put the entries of list 1 under list 2, so the save has to refuse.
    e->master_list->setCurCell(2, 2);  // another list is current, its entries were never loaded
    const QString before = checksums();
    save(e);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Nothing was saved"));
    EXPECT_EQ(checksums(), before);
}

// Every column the grid does not show keeps its stored value on the entries that stay, whatever their number.
TEST_F(SpellListsSave, ColumnsAfterTheTwelfthAreKept)
{
    add_lists();
    widen_entries();
    exec("UPDATE npc_spells_entries SET min_expansion = 3, max_expansion = 9, content_flags = 'flag ', "
         "content_flags_disabled = ''");
    exec("UPDATE npc_spells SET name = 'Cleric Heals  ' WHERE id = 1");  // texts keep their trailing blanks
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(1);
    // First a save with nothing changed: the wide columns and the trailing blanks must come
    // through byte for byte.
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksums(), before);

    e->NPCspell->user_edit(1, 6, "4");
    e->NPCspell->setCurCell(0, 0);
    e->Command1_Click();
    e->NPCspell->setCellValue(3, 3, 201);
    save(e);
    EXPECT_EQ(e->status->text(), "READY>");
    EXPECT_EQ(scalar("SELECT CONCAT('[', name, ']') FROM npc_spells WHERE id = 1"), "[Cleric Heals  ]");
    // The stored entries keep 3, 9 and the flag with its blank, also spell 200, whose minlevel was
    // edited to 4, and spell 9999, which the grid does not show. Only the added spell 201 takes
    // the column defaults, -1 and NULL.
    EXPECT_EQ(wide_entries_of(1), (QList<QStringList>{{"200", "4", "10", "90", "3", "9", "[flag ]", ""},
                                                       {"201", "1", "0", "0", "-1", "-1", "<NULL>", "<NULL>"},
                                                       {"202", "5", "0", "0", "3", "9", "[flag ]", ""},
                                                       {"9999", "1", "7", "8", "3", "9", "[flag ]", ""}}));

    // A new list's first entry names its 12 columns: the others take their defaults.
    e->newlist_Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    // Lists 1 and 2 exist, so the new list gets id 3.
    EXPECT_EQ(wide_entries_of(3), (QList<QStringList>{{"200", "1", "0", "0", "-1", "-1", "<NULL>", "<NULL>"}}));
}

// Opening a cell and pressing Enter without a change keeps what is stored: NULL stays NULL.
TEST_F(SpellListsSave, AnUnchangedEnterKeepsNull)
{
    add_lists();
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(1);
    // The grid shows a NULL number as 0, so typing 0 leaves the text as it was and must not count
    // as an edit.
    ASSERT_EQ(e->NPCspell->CellText(1, 11), "0");  // resist_adjust NULL
    ASSERT_TRUE(e->NPCspell->user_edit(1, 11, "0"));
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksums(), before);

    e = editor_on_list(2);  // its name is NULL
    // The row is needed because a list without entries is not saved at all.
    e->Command1_Click();
    ASSERT_TRUE(e->master_list->user_edit(2, 2, ""));
    save(e);
    EXPECT_EQ(scalar("SELECT name IS NULL FROM npc_spells WHERE id = 2"), "1");

    // A changed text replaces the stored value.
    e = editor_on_list(1);
    ASSERT_TRUE(e->NPCspell->user_edit(1, 11, "-5"));
    save(e);
    EXPECT_EQ(scalar("SELECT resist_adjust FROM npc_spells_entries WHERE npc_spells_id = 1 AND spellid = 200"), "-5");
}

// A save the cell check refuses leaves the grid as it was, rows it would leave out included.
TEST_F(SpellListsSave, ARefusedSaveLeavesTheGridAsItWas)
{
    add_lists();
    Spell_Lists* e = editor_on_list(1);
    // A save that succeeds would remove both of these rows, so they show whether rows are taken
    // out before the cells have been checked.
    for (const QVariant& spell : {QVariant(202), QVariant()}) {  // a repeat and a row without a spell
        e->NPCspell->setCurCell(0, 0);
        e->Command1_Click();
        e->NPCspell->setCellValue(e->NPCspell->RowCount(), 3, spell);
    }
    // Row 2 gets a maxlevel above 255, so the check fails on a row that comes before the two extra
    // ones.
    e->NPCspell->user_edit(2, 7, "300");
    QList<QStringList> grid;
    for (int row = 1; row <= e->NPCspell->RowCount(); ++row)
        grid << row_texts(e->NPCspell, row);
    const QString before = checksums();
    save(e);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "Row 2 of the spell list entries: \"maxlevel\" cannot hold \"300\": it holds whole numbers "
                          "from 0 to 255. Nothing was saved.");
    EXPECT_EQ(checksums(), before);
    QList<QStringList> after;
    for (int row = 1; row <= e->NPCspell->RowCount(); ++row)
        after << row_texts(e->NPCspell, row);
    EXPECT_EQ(after, grid);
}

// On a lenient server and on tables without transactions, a value the column cannot hold (as the server
// reports its type) is refused before anything is written.
TEST_F(SpellListsSave, ALenientServerAndMyIsamTablesGetTheSameRefusals)
{
    add_lists();
    // In a session without strict mode MySQL clips a value that does not fit and only warns, and
    // MyISAM tables cannot roll back. Neither the server nor a transaction would help here, so the
    // check has to come before the first write.
    use_lenient_session(dir);
    for (const char* t : {"npc_spells", "npc_spells_entries"}) {
        exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
        undo_after(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
    }
    exec("ALTER TABLE npc_spells_entries MODIFY minlevel tinyint(3) NOT NULL DEFAULT 0");  // signed here
    undo_after("ALTER TABLE npc_spells_entries MODIFY minlevel tinyint(3) unsigned NOT NULL DEFAULT 0");
    // Registered last and so run first: the -128 saved at the end of this test would not fit the
    // unsigned minlevel that the next undo statement restores.
    undo_after("DELETE FROM npc_spells_entries");
    struct Case {
        qv::IGrid* Spell_Lists::*grid;
        int col;
        QString typed;
        const char* holds;
    } cases[] = {
        {&Spell_Lists::NPCspell, 6, "200", "whole numbers from -128 to 127"},
        {&Spell_Lists::NPCspell, 7, "256", "whole numbers from 0 to 255"},
        {&Spell_Lists::NPCspell, 3, "-1", "whole numbers from 0 to 65535"},
        {&Spell_Lists::NPCspell, 8, "40000", "whole numbers from -32768 to 32767"},
        {&Spell_Lists::master_list, 5, "200", "whole numbers from -128 to 127"},
        {&Spell_Lists::master_list, 2, QString(256, 'n'), "at most 255"},
    };
    // The checksum is taken after the tables were altered, so it covers the rows as the cases find
    // them.
    const QString before = checksums();
    for (const Case& c : cases) {
        const QString message = refusal_of_save_with(c.grid, c.col, c.typed);
        // With minlevel signed in this test, 200 is refused there, while maxlevel is still
        // unsigned and accepts up to 255. The limits in the message therefore have to come from
        // the column types the server reports.
        EXPECT_TRUE(message.contains(QString("\"%1\" cannot hold").arg((open_editor()->*c.grid)->ColHeaderText(c.col))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString(": it holds %1").arg(c.holds))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(". Nothing was saved.")) << message.toStdString();
        EXPECT_EQ(checksums(), before) << c.typed.toStdString();
    }
    // The empty mode shows that the session is still lenient after the refused saves, so it was
    // not a strict server that refused the values.
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");

    // What fits is stored exactly as typed.
    Spell_Lists* e = editor_on_list(1);
    // Both values are the exact ends of their ranges, -128 for the signed minlevel and 32767 for
    // manacost, and have to be accepted.
    e->NPCspell->user_edit(1, 6, "-128");
    e->NPCspell->user_edit(1, 8, "32767");
    shown().clear();
    save(e);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(rows("SELECT minlevel, manacost FROM npc_spells_entries WHERE npc_spells_id = 1 AND spellid = 200"),
              (QList<QStringList>{{"-128", "32767"}}));
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

// "NEW LIST" and "DELETE LIST" change two tables together or not at all.
TEST_F(SpellListsSave, NewListAndDeleteListChangeBothTablesOrNeither)
{
    add_lists();
    exec("CREATE TRIGGER refuse_entry BEFORE INSERT ON npc_spells_entries FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no new entries'");
    // IF EXISTS, because the test drops the trigger itself further down; the undo matters only
    // when a failed ASSERT ends the test before that.
    undo_after("DROP TRIGGER IF EXISTS refuse_entry");
    const QString before = checksums();
    Spell_Lists* e = editor_on_list(1);
    const int lists = e->master_list->RowCount();
    e->newlist_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("no new entries")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);  // no list without its entry
    EXPECT_EQ(e->master_list->RowCount(), lists);
    // The first trigger has to go before the second half, which needs only the deletion to be
    // refused.
    exec("DROP TRIGGER refuse_entry");

    exec("CREATE TRIGGER refuse_entry_delete BEFORE DELETE ON npc_spells_entries FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'entries stay'");
    undo_after("DROP TRIGGER IF EXISTS refuse_entry_delete");
    shown().clear();
    e->DELLIST_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("entries stay")) << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);  // the list row is still there with its entries
    EXPECT_EQ(e->master_list->RowCount(), lists);
    // After the refused deletion the editor still shows the two entries of the list.
    EXPECT_EQ(e->NPCspell->RowCount(), 2);
}

TEST_F(SpellListsSave, StatementsDoNotGrowWithTheRows)
{
    add_spells();
    exec("INSERT INTO spells_new (id, name) SELECT seq, CONCAT('Spell ', seq) FROM seq_1000_to_1199");
    exec("INSERT INTO npc_spells (id, name) VALUES (1, 'small'), (2, 'large')");
    // Subtracting 999 gives list 1 the entry ids 1 to 3, and subtracting 899 below gives list 2
    // the ids 101 to 200. The lists hold 3 and 100 entries without sharing an id.
    exec("INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) SELECT seq - 999, 1, seq FROM seq_1000_to_1002");
    exec("INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) SELECT seq - 899, 2, seq FROM seq_1000_to_1099");
    long long counts[2] = {};
    for (int list : {1, 2}) {
        // Each window reads the column types once, at its first save.
        if (forms::loaded<Spell_Lists>())
            forms::unload<Spell_Lists>();
        Spell_Lists* e = editor_on_list(list);
        e->NPCspell->setCellValue(1, 6, 9);
        // Counted from here, so the statements that loaded the editor are left out and only the
        // save is measured.
        const long long before = data::statements_sent();
        save(e);
        counts[list - 1] = data::statements_sent() - before;
        EXPECT_EQ(e->status->text(), "READY>");
    }
    // Equal counts for 3 and 100 entries show that the save does not send a statement for each
    // row; the limit below also keeps the fixed number small.
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_LE(counts[1], 9);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc_spells_entries WHERE npc_spells_id = 2 AND minlevel = 9"), "1");
}

TEST_F(SpellListsSave, NewListThenSaveAndDeleteList)
{
    add_lists();
    // Lists 1, 2 and 4 exist, so the new list has to take the gap at id 3.
    exec("INSERT INTO npc_spells (id, name) VALUES (4, 'four')");
    exec("INSERT INTO npc_types (id, name, npc_spells_id) VALUES (77, 'caster', 1)");
    Spell_Lists* e = editor_on_list(1);
    const int shown_row = e->master_list->CurRow();
    e->newlist_Click();
    EXPECT_EQ(row_texts(e->master_list, 1), (QStringList{"3", "CUSTOM SPELL-LIST", "0", "-1", "10"}));
    // The new list is put in at row 1 and pushes the others down, so the current row moves by one
    // to stay on list 1.
    EXPECT_EQ(e->master_list->CurRow(), shown_row + 1);
    EXPECT_EQ(rows("SELECT id, name, parent_list, attack_proc, proc_chance, range_proc, rproc_chance, defensive_proc, "
                   "idle_b_chance FROM npc_spells WHERE id = 3"),
              (QList<QStringList>{{"3", "CUSTOM SPELL-LIST", "0", "-1", "10", "-1", "0", "-1", "0"}}));
    // The entries of list 1 hold ids 1 to 3, so the new list's only entry gets 4.
    EXPECT_EQ(entries_of(3), (QList<QStringList>{{"4", "3", "200", "2", "1", "13", "-1", "-1", "0", "0", "0", "0"}}));
    e->NPCspell->setCellValue(1, 6, 2);
    save(e);  // saves list 1, still shown
    EXPECT_EQ(e->status->text(), "READY>");
    EXPECT_EQ(scalar("SELECT minlevel FROM npc_spells_entries WHERE npc_spells_id = 1 AND spellid = 200"), "2");

    e->master_list->user_press(shown_row + 1, 2);
    e->DELLIST_Click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc_spells WHERE id = 1"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM npc_spells_entries WHERE npc_spells_id = 1"), "0");
    // Deleting a list leaves the npc_types rows that refer to it unchanged.
    EXPECT_EQ(scalar("SELECT npc_spells_id FROM npc_types WHERE id = 77"), "1");
    EXPECT_EQ(e->NPCspell->RowCount(), 0);
    // With its list gone the editor shows no list, so no later save can bring the entries back
    // under the deleted id.
    EXPECT_FALSE(e->shown_list_id().has_value());
    EXPECT_EQ(column(e->master_list, 1), (QStringList{"3", "2", "4"}));
}

// A number typed into an entry cell is read whole on a lenient session too: a text that is not wholly a whole
// number (a fraction included) is refused, quoted with any unseen character named, and nothing is written.
TEST_F(SpellListsSave, TypedCellsAreReadWhole)
{
    use_lenient_session(dir);
    add_lists();
    // A no-break space looks like an ordinary blank. Ordinary blanks around a number are accepted,
    // as in the case " 5 ", but this one is refused.
    const QString nbsp = QString(QChar(0x00A0));
    const struct {
        QString typed;
        const char* stored;  // minlevel of spell 200 after the save; nullptr: refused
    } cases[] = {{"1,500", nullptr}, {"12abc", nullptr}, {"2 000", nullptr}, {"1'500", nullptr},
                 {nbsp + "5", nullptr}, {"2.5", nullptr}, {"1e1", "10"}, {" 5 ", "5"}, {"+5", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        exec("UPDATE npc_spells_entries SET minlevel = 1 WHERE spellid = 200");
        // The UPDATE above went past the editor, so the window is discarded and the next one reads
        // minlevel 1 from the table.
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Spell_Lists* e = editor_on_list(1);
        const QString before = checksums();
        ASSERT_TRUE(e->NPCspell->user_edit(1, 6, c.typed));
        shown().clear();
        save(e);
        if (c.stored) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        } else {
            EXPECT_EQ(shown(), QStringList{QString("Row 1 of the spell list entries: \"minlevel\" must be a whole "
                                                   "number, not %1. Nothing was saved.")
                                               .arg(text::quoted(c.typed))});
            EXPECT_EQ(checksums(), before);
        }
        // A refused text leaves the 1 that was set at the start of the case; an accepted one is
        // stored as the plain number, such as 10 for 1e1.
        EXPECT_EQ(scalar("SELECT minlevel FROM npc_spells_entries WHERE spellid = 200"), c.stored ? c.stored : "1");
    }
    // A newly opened connection has to come up in the same lenient mode.
    ASSERT_TRUE(shared_db::reopen());
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}
