#include "spell_fixture.h"

#include "Lenient.h"
#include "OtherSession.h"
#include "SharedDb.h"
#include "WhileWaiting.h"

#include <QApplication>


namespace {

const QStringList kDeleteList1 = {"DELETE FROM npc_spells WHERE id = 1",
                                  "DELETE FROM npc_spells_entries WHERE npc_spells_id = 1"};
const char* kList1Gone = "Spell list 1 is no longer in the database: another session deleted it after it was shown. "
                         "Nothing was saved. The window now shows what is stored.";

// Another session changes list 1 after the editor showed it, or while its save runs.
class SpellListsOtherSession : public SpellFixture {
protected:
    void SetUp() override
    {
        SpellFixture::SetUp();
        add_lists();
    }
    void TearDown() override
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exec("DROP TRIGGER IF EXISTS refuse_spell_666");
        for (const char* t : {"npc_spells", "npc_spells_entries"})
            exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
        SpellFixture::TearDown();
    }
    static void use_engine(const char* engine)
    {
        for (const char* t : {"npc_spells", "npc_spells_entries"})
            exec(QString("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
    }
    // The window closed and the lists as SetUp made them, on tables of `engine`.
    void fresh(const char* engine = "InnoDB")
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        use_engine(engine);
        exec("DELETE FROM npc_spells");
        exec("DELETE FROM npc_spells_entries");
        exec("DELETE FROM spells_new");
        add_lists();
    }
    static QString orphans()
    {
        return scalar("SELECT COUNT(*) FROM npc_spells_entries e WHERE NOT EXISTS "
                      "(SELECT 1 FROM npc_spells s WHERE s.id = e.npc_spells_id)");
    }
    // List 1 shown, then the user's edit: none, or a new row of spell 201.
    Spell_Lists* shown_and_edited(bool add_row)
    {
        Spell_Lists* e = editor_on_list(1);
        if (add_row) {
            e->NPCspell->setCurCell(0, 0);
            e->Command1_Click();
            e->NPCspell->setCellValue(e->NPCspell->RowCount(), 3, 201);
        }
        return e;
    }
    static QStringList listed_ids(const Spell_Lists* e) { return column(e->master_list, 1); }
};

// List 1 deleted by another connection after it was shown: the save refuses, names the list, writes nothing
// (no entry without its list), and the window drops the list.
TEST_F(SpellListsOtherSession, AListDeletedMeanwhileIsRefusedAndLeavesNoOrphan)
{
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        for (bool add_row : {false, true}) {
            fresh(engine);
            Spell_Lists* e = shown_and_edited(add_row);
            for (const QString& sql : kDeleteList1)
                testdb::conn()->Execute(sql);
            const QString before = checksums();
            shown().clear();
            e->savx->Click();
            EXPECT_EQ(shown(), QStringList{kList1Gone}) << engine << " add " << add_row;
            EXPECT_EQ(checksums(), before) << engine << " add " << add_row;
            EXPECT_EQ(orphans(), "0") << engine;
            EXPECT_EQ(listed_ids(e), QStringList{"2"}) << engine;
            EXPECT_EQ(e->NPCspell->RowCount(), 0);
            EXPECT_FALSE(e->shown_list_id().has_value());
            EXPECT_EQ(e->status->text(), "NOT SAVED");
        }
    }
}

// A change another session has not committed when the save starts is waited for and seen: a deleted list is
// refused; what the save keeps (columns the grid does not show, an entry whose spell is unknown) keeps the
// other session's values, while the user's edit is written.
TEST_F(SpellListsOtherSession, AChangeCommittedWhileTheSaveRunsIsSeenNotOverwritten)
{
    const QList<QStringList> user_rows = {{"200", "4", "55", "90"}, {"202", "5", "0", "0"}, {"9999", "1", "7", "8"}};
    const struct {
        QStringList change;
        const char* message;
        QList<QStringList> entries;  // spellid, minlevel, min_hp, max_hp of list 1
    } cases[] = {
        {kDeleteList1, kList1Gone, {}},
        {{"UPDATE npc_spells_entries SET min_hp = 55 WHERE npc_spells_id = 1 AND spellid = 200"}, nullptr, user_rows},
        {{"INSERT INTO npc_spells_entries (id, npc_spells_id, spellid, minlevel, min_hp, max_hp) VALUES "
          "(50, 1, 9998, 3, 4, 5)"},
         nullptr,
         {{"200", "4", "10", "90"}, {"202", "5", "0", "0"}, {"9998", "3", "4", "5"}, {"9999", "1", "7", "8"}}},
    };
    for (const auto& c : cases) {
        fresh();
        Spell_Lists* e = editor_on_list(1);
        ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
        shown().clear();
        EXPECT_EQ(OtherSession::change_during(c.change, [&] { e->savx->Click(); }), "")
            << c.change.join(';').toStdString();
        EXPECT_EQ(shown(), c.message ? QStringList{c.message} : QStringList{}) << c.change.join(';').toStdString();
        EXPECT_EQ(orphans(), "0");
        EXPECT_EQ(rows("SELECT spellid, minlevel, min_hp, max_hp FROM npc_spells_entries WHERE npc_spells_id = 1 "
                       "ORDER BY spellid"),
                  c.entries)
            << c.change.join(';').toStdString();
    }
}

// Another session adds an entry under an id the save gives a new row, while the save runs: the save's entries
// take ids above it, and the other entry stays.
TEST_F(SpellListsOtherSession, AnEntryIdTakenMeanwhileGivesWayToIdsAboveIt)
{
    Spell_Lists* e = shown_and_edited(true);
    EXPECT_EQ(OtherSession::change_during(
                  {"INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) VALUES (4, 2, 9)"},
                  [&] { e->savx->Click(); }),
              "");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(e->status->text(), "READY>");
    EXPECT_EQ(rows("SELECT id, spellid FROM npc_spells_entries WHERE npc_spells_id = 1 ORDER BY id"),
              (QList<QStringList>{{"3", "9999"}, {"5", "200"}, {"6", "202"}, {"7", "201"}}));
    EXPECT_EQ(rows("SELECT npc_spells_id, spellid FROM npc_spells_entries WHERE id = 4"), (QList<QStringList>{{"2", "9"}}));
}

// Tables without transactions keep what ran before a refused statement: the message says which entries and
// which list columns stay changed, and the window shows the stored rows again, so that the next save with
// nothing edited writes nothing new.
TEST_F(SpellListsOtherSession, AHalfWriteOnTablesWithoutTransactionsSaysWhatStaysChanged)
{
    const struct {
        const char* tables;  // made MyISAM
        int row;             // the row whose spell becomes 666
        const char* kept;
        QStringList entries_after;
    } cases[] = {
        {"npc_spells_entries", 1,
         "The table npc_spells_entries keeps no transactions, so this stays changed: the entries of spell list 1 "
         "(spells 200 and 202 removed). Unchanged: the name and values of spell list 1.",
         {"9999"}},
        {"npc_spells_entries npc_spells", 3,
         "The tables npc_spells_entries and npc_spells keep no transactions, so this stays changed: the entries of "
         "spell list 1 (spell 200 changed). Unchanged: the name and values of spell list 1.",
         {"200", "202", "9999"}},
    };
    exec("CREATE TRIGGER refuse_spell_666 BEFORE INSERT ON npc_spells_entries FOR EACH ROW "
         "IF NEW.spellid = 666 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'spell 666 is refused'; END IF");
    for (const bool lenient : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(lenient ? "lenient" : "strict");
        if (lenient)
            use_lenient_session(dir);
        fresh();
        exec("INSERT INTO spells_new (id, name) VALUES (666, 'Doom')");
        for (const QString& t : QString(c.tables).split(' '))
            exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
        Spell_Lists* e = editor_on_list(1);
        ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
        ASSERT_TRUE(e->master_list->user_edit(e->master_list->CurRow(), 2, "Renamed"));
        if (c.row == 3) {
            e->NPCspell->setCurCell(0, 0);
            e->Command1_Click();
        }
        e->NPCspell->setCellValue(c.row, 3, 666);
        shown().clear();
        e->savx->Click();
        ASSERT_EQ(testdb::session_mode(Module1::db_conn).isEmpty(), lenient);
        ASSERT_EQ(shown().size(), 1) << c.tables;
        const QString message = shown()[0];
        EXPECT_TRUE(message.startsWith("Saving the spell list stopped part-way - the database refused a statement:\r\n"))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString("spell 666 is refused\r\n%1 The window now shows what is stored.").arg(c.kept)))
            << message.toStdString();
        EXPECT_EQ(e->status->text(), "NOT SAVED");
        EXPECT_EQ(scalar("SELECT name FROM npc_spells WHERE id = 1"), "Cleric Heals");
        QStringList stored;
        for (const QStringList& r : entries_of(1))
            stored << r[2];
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, c.entries_after);
        // The window shows what is stored: the list's name, and the entries whose spell is known.
        EXPECT_EQ(e->master_list->CellText(e->master_list->CurRow(), 2), "Cleric Heals");
        QStringList spells = column(e->NPCspell, 3);
        std::sort(spells.begin(), spells.end());
        stored.removeAll("9999");
        EXPECT_EQ(spells, stored);
        const QString after = checksums();
        shown().clear();
        e->savx->Click();
        EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        EXPECT_EQ(checksums(), after) << c.tables;
    }
}

// Another session commits after the window read list 1 and before the press, while the user changed spell
// 200's minlevel (and, in some cases, the list's name): a change to a column the user did not edit is kept,
// either because the save does not write it (the list's own columns) or because the save is refused, naming
// it, and writes nothing.
TEST_F(SpellListsOtherSession, AChangeCommittedAfterTheReadIsNeverWrittenOver)
{
    const char* kRefused = "Spell list 1 is not what the window read: another session changed it since (%1). "
                           "Nothing was saved. The window now shows what is stored.";
    const struct {
        const char* change;
        bool rename;      // the user also typed a new name for the list
        const char* how;  // nullptr: saved
        const char* kept;  // a query showing the other session's change
        const char* value;
    } cases[] = {
        {"UPDATE npc_spells SET name = 'Theirs', proc_chance = 9 WHERE id = 1", false, nullptr,
         "SELECT CONCAT(name, ':', proc_chance) FROM npc_spells WHERE id = 1", "Theirs:9"},
        {"UPDATE npc_spells SET name = 'Theirs', proc_chance = 9 WHERE id = 1", true, "its name changed",
         "SELECT CONCAT(name, ':', proc_chance) FROM npc_spells WHERE id = 1", "Theirs:9"},
        {"UPDATE npc_spells_entries SET maxlevel = 33 WHERE npc_spells_id = 1 AND spellid = 202", false,
         "spell 202 (maxlevel) changed", "SELECT maxlevel FROM npc_spells_entries WHERE spellid = 202", "33"},
        {"UPDATE npc_spells_entries SET resist_adjust = 4 WHERE npc_spells_id = 1 AND spellid = 200", false,
         "spell 200 (resist_adjust) changed", "SELECT resist_adjust FROM npc_spells_entries WHERE spellid = 200",
         "4"},
        {"DELETE FROM npc_spells_entries WHERE npc_spells_id = 1 AND spellid = 202", false, "spell 202 removed",
         "SELECT COUNT(*) FROM npc_spells_entries WHERE spellid = 202", "0"},
        {"INSERT INTO npc_spells_entries (id, npc_spells_id, spellid, minlevel) VALUES (60, 1, 204, 9)", true,
         "spell 204 added", "SELECT minlevel FROM npc_spells_entries WHERE spellid = 204", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        fresh();
        Spell_Lists* e = editor_on_list(1);
        ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
        if (c.rename)
            ASSERT_TRUE(e->master_list->user_edit(e->master_list->CurRow(), 2, "Mine"));
        exec(c.change);
        const QString before = checksums();
        shown().clear();
        e->savx->Click();
        EXPECT_EQ(scalar(c.kept), c.value);
        if (c.how) {
            EXPECT_EQ(shown(), QStringList{QString(kRefused).arg(c.how)});
            EXPECT_EQ(checksums(), before);
            EXPECT_EQ(e->status->text(), "NOT SAVED");
            // The window shows what is stored: a save with nothing edited now goes through and keeps it all (the
            // entries get new ids).
            const auto stored = [] {
                return rows("SELECT s.*, e.npc_spells_id, e.spellid, e.type, e.minlevel, e.maxlevel, e.manacost, "
                            "e.recast_delay, e.priority, e.resist_adjust, e.min_hp, e.max_hp FROM npc_spells s LEFT "
                            "JOIN npc_spells_entries e ON e.npc_spells_id = s.id ORDER BY s.id, e.spellid");
            };
            const QList<QStringList> was = stored();
            shown().clear();
            e->savx->Click();
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            EXPECT_EQ(stored(), was);
        } else {
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
            EXPECT_EQ(scalar("SELECT minlevel FROM npc_spells_entries WHERE spellid = 200"), "4");
        }
        EXPECT_EQ(scalar(c.kept), c.value);
    }
}

// After a save, what it wrote counts as read: saving again and again (with and without edits) goes on working,
// a save with nothing edited changes no byte, and another session's later change is still seen.
TEST_F(SpellListsOtherSession, SavingAgainAndAgainGoesOnWorking)
{
    Spell_Lists* e = editor_on_list(1);
    const int cur = e->master_list->CurRow();
    ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
    ASSERT_TRUE(e->master_list->user_edit(cur, 5, "7"));
    e->NPCspell->setCurCell(0, 0);
    e->Command1_Click();
    e->NPCspell->setCellValue(e->NPCspell->RowCount(), 3, 201);
    e->savx->Click();
    ASSERT_TRUE(e->NPCspell->user_edit(1, 7, "44"));
    ASSERT_TRUE(e->master_list->user_edit(cur, 2, "Renamed"));
    e->savx->Click();
    const QString after = checksums();
    e->savx->Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksums(), after);
    EXPECT_EQ(rows("SELECT spellid, minlevel, maxlevel FROM npc_spells_entries WHERE npc_spells_id = 1 ORDER BY "
                   "spellid"),
              (QList<QStringList>{{"200", "4", "44"}, {"201", "1", "70"}, {"202", "5", "60"}, {"9999", "1", "65"}}));
    EXPECT_EQ(scalar("SELECT CONCAT(name, ':', proc_chance) FROM npc_spells WHERE id = 1"), "Renamed:7");
    exec("UPDATE npc_spells_entries SET priority = 5 WHERE spellid = 201");
    e->savx->Click();
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(scalar("SELECT priority FROM npc_spells_entries WHERE spellid = 201"), "5");
}

// Another session holds list 1's row longer than the editor waits: the save gives up after about 10 seconds,
// says so in words, and writes nothing.
TEST_F(SpellListsOtherSession, ALockHeldTooLongEndsTheSaveWithinTheWait)
{
    Spell_Lists* e = editor_on_list(1);
    ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
    const QString before = checksums();
    HeldRows holder({"SELECT id FROM npc_spells WHERE id = 1 FOR UPDATE"});
    const qint64 took = holder.ms_while_held([&] { e->savx->Click(); });
    EXPECT_GE(took, 8000);
    EXPECT_LT(took, 15000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Saving the spell list")});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(e->status->text(), "NOT SAVED");
}

// While the save waits for the list's row, the window shows its own status and the busy cursor.
TEST_F(SpellListsOtherSession, WhileTheSaveWaitsTheWindowSaysSo)
{
    Spell_Lists* e = editor_on_list(1);
    ASSERT_TRUE(e->NPCspell->user_edit(1, 6, "4"));
    const ShownWhileWaiting seen = shown_while_waiting({"SELECT id FROM npc_spells WHERE id = 1 FOR UPDATE"},
                                                       [&] { return e->status->text(); }, [&] { e->savx->Click(); });
    EXPECT_TRUE(seen.waited);
    EXPECT_EQ(seen.cursor, int(Qt::WaitCursor));
    EXPECT_EQ(seen.caption, "WRITING to DB...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// DELETE LIST stopped by another session: with the entries' table keeping transactions it goes first, so the
// list row stays too, on either engine of npc_spells; said as a delete.
TEST_F(SpellListsOtherSession, DeleteListStoppedByAnotherSessionLeavesTheList)
{
    for (const char* engine : {"InnoDB", "MyISAM"}) {
        fresh();
        exec(QString("ALTER TABLE npc_spells ENGINE=%1").arg(engine));
        Spell_Lists* e = editor_on_list(1);
        const QString before = checksums();
        shown().clear();
        HeldRows holder({"UPDATE npc_spells_entries SET priority = 9 WHERE id = 2"});
        holder.ms_while_held([&] { e->DELLIST->Click(); });
        EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Deleting the spell list", "Nothing was deleted.",
                                                                     "Delete again")})
            << engine;
        EXPECT_EQ(checksums(), before) << engine;
        EXPECT_EQ(listed_ids(e).first(), "1") << engine;
    }
}

}  // namespace
