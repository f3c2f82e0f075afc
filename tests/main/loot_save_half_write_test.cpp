#include "loot_fixture.h"

#include "Lenient.h"

// Tables without transactions (MyISAM) keep what a save wrote before a statement was refused: the message says
// what stays changed, the caption is cleared, and the panel keeps the user's edits while it remembers the loot
// as stored now, so that the next save is not refused for the user's own rows.
class LootSaveHalfWrite : public LootFixture {
protected:
    void save() { emit w->LiteBtnCtrl3->Click(); }
    static QList<QStringList> checksums()
    {
        return rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries, npc_types");
    }
};

TEST_F(LootSaveHalfWrite, SaysWhatStaysChangedAndKeepsTheEdits)
{
    const QStringList loot_tables{"lootdrop_entries", "loottable_entries", "loottable"};
    for (const QString& t : loot_tables)
        undo_after("ALTER TABLE " + t + " ENGINE=InnoDB");
    const struct {
        QStringList myisam;
        const char* kept;
        const char* probability_11;  // stored after the refusal
    } cases[] = {
        {loot_tables,
         "The tables lootdrop_entries, loottable_entries and loottable keep no transactions, so this stays changed: "
         "the items of lootdrop 10 (item 1002 changed, item 9999 removed); the lootdrops of loot table 40 (lootdrop "
         "11 changed). Unchanged: the name and coin of loot table 40; the loot table of NPC 501.",
         "75"},
        {{"lootdrop_entries"},
         "The table lootdrop_entries keeps no transactions, so this stays changed: the items of lootdrop 10 (item "
         "1002 changed, item 9999 removed). Unchanged: the lootdrops of loot table 40; the name and coin of loot "
         "table 40; the loot table of NPC 501.",
         "100"},
    };
    testdb::exec("CREATE TRIGGER refuse_cash BEFORE INSERT ON loottable FOR EACH ROW "
                 "IF NEW.maxcash = 777 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cash refused'; END IF");
    undo_after("DROP TRIGGER refuse_cash");
    for (bool lenient : {false, true}) {
        if (lenient)
            use_lenient_session(dir);
        for (const auto& c : cases) {
            set_engine(loot_tables, "InnoDB");
            set_engine(c.myisam, "MyISAM");
            w->loot_memory.types.forget();  // a window asks for the engines once, with the column types
            testdb::reset();
            SetUpRows();
            testdb::exec("UPDATE loottable SET name='a_skeleton' WHERE id=40");
            select_npc(1);
            w->lootstuff->setCellValue(1, 4, 45);  // 1002
            w->lootstuff->RemoveRow(3);            // 9999
            w->lootid->setCellValue(2, 5, "75");   // lootdrop 11
            w->maxcash->setText("777");            // refused, after the items and the lootdrops
            shown().clear();
            save();
            ASSERT_EQ(shown().size(), 1) << c.kept;
            EXPECT_TRUE(shown()[0].startsWith("The loot save stopped part-way: the database refused a statement.\n"))
                << shown()[0].toStdString();
            EXPECT_TRUE(shown()[0].contains("cash refused"));
            EXPECT_TRUE(shown()[0].endsWith(QStringLiteral("\n%1 What you typed is still in the window.").arg(c.kept)))
                << shown()[0].toStdString();
            EXPECT_EQ(w->help->text(), "");
            EXPECT_EQ(testdb::session_mode(Module1::db_conn) == "", lenient);
            EXPECT_EQ(rows("SELECT item_id, chance FROM lootdrop_entries WHERE lootdrop_id=10 ORDER BY item_id"),
                      (QList<QStringList>{{"1002", "45"}, {"1003", "12.5"}}));
            EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id=11"),
                      c.probability_11);
            EXPECT_EQ(col1(w->lootstuff), (QStringList{"1002", "1003"}));
            EXPECT_EQ(w->lootstuff->CellText(1, 4), "45");
            EXPECT_EQ(w->lootid->CellText(2, 5), "75");
            EXPECT_EQ(w->maxcash->text(), "777");

            // With a value the table takes, the next save writes the rest and is not refused for its own rows.
            w->maxcash->setText("60");
            shown().clear();
            save();
            EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
            EXPECT_EQ(w->help->text(), "Loots Updated Successfully!");
            EXPECT_EQ(testdb::scalar("SELECT probability FROM loottable_entries WHERE lootdrop_id=11"), "75");
            EXPECT_EQ(testdb::scalar("SELECT maxcash FROM loottable WHERE id=40"), "60");
        }
    }
}
