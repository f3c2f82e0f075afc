#include "loot_fixture.h"

#include "Connection.h"
#include "RowsFreeAtBox.h"

#include <QMap>

class LootRepair : public LootFixture {
protected:
    void list_npcs(const QList<QVariantList>& npcs)  // id, loottable_id cell
    {
        w->NPCGRID->setRowCount(npcs.size());
        for (int r = 1; r <= npcs.size(); ++r) {
            w->NPCGRID->setCellValue(r, 1, npcs[r - 1][0]);
            w->NPCGRID->setCellValue(r, 15, npcs[r - 1][1]);
        }
    }
    void repair() { w->repair_loottablesx->trigger(); }
};

TEST_F(LootRepair, CancelChangesNothing)
{
    list_npcs({{502, 0}});
    ui::script::answer(ui::Answer::Cancel);
    repair();
    EXPECT_EQ(shown(), QStringList{"This procedure will repair missing loottables in CURRENT ZONE."});
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop"), "2");
    EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=502"), "0");
}

TEST_F(LootRepair, GivesEachNpcWithoutLoottableItsOwnTable)
{
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (507, 'a_rat', 0)");
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (900, 'top')");
    testdb::exec("INSERT INTO loottable (id, name) VALUES (300, 'top')");
    list_npcs({{502, 0}, {501, 40}, {507, QString()}});
    w->npc_txt->setText("a_");
    w->zone_text->setText("ALL");
    repair();
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(rows("SELECT * FROM lootdrop WHERE id=901"),
              (QList<QStringList>{{"901", "fixed_by_BRASKET", "0", "0", "<NULL>", "<NULL>"}}));
    const auto entries = rows("SELECT item_id, item_charges, equip_item, chance, multiplier FROM lootdrop_entries "
                              "WHERE lootdrop_id=901");
    ASSERT_GE(entries.size(), 1);
    ASSERT_LE(entries.size(), 4);
    for (const QStringList& e : entries) {
        EXPECT_TRUE(QStringList({"1001", "1002", "1003", "2500"}).contains(e[0])) << e[0].toStdString();
        EXPECT_EQ(e.mid(1), (QStringList{"1", "1", "25", "1"}));
    }
    EXPECT_EQ(rows("SELECT id, name, mincash, maxcash, avgcoin, done, content_flags FROM loottable WHERE id > 300 "
                   "ORDER BY id"),
              (QList<QStringList>{{"301", "fixed_by_BRASKET", "100", "1000", "0", "1", "<NULL>"},
                                  {"302", "fixed_by_BRASKET", "100", "1000", "0", "1", "<NULL>"}}));
    EXPECT_EQ(rows("SELECT * FROM loottable_entries WHERE lootdrop_id=901 ORDER BY loottable_id"),
              (QList<QStringList>{{"301", "901", "1", "1", "1", "100"}, {"302", "901", "1", "1", "1", "100"}}));
    EXPECT_EQ(rows("SELECT id, loottable_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"501", "40"}, {"502", "301"}, {"507", "302"}}));
    // The search ran again: the grid shows the new links.
    QMap<QString, QString> listed;
    for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
        listed[w->NPCGRID->CellText(r, 1)] = w->NPCGRID->CellText(r, 15);
    EXPECT_EQ(listed, (QMap<QString, QString>{{"501", "40"}, {"502", "301"}, {"507", "302"}}));
}

// Rows left pointing above the largest ids (their lootdrop and loot table deleted by hand): the new ids start
// above them, and nothing that pointed there becomes the new rows' own.
TEST_F(LootRepair, NewIdsStartAboveIdsThatRowsStillPointAt)
{
    testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (903, 1004)");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (41, 11)");
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (600, 'a_wanderer', 42)");
    list_npcs({{502, 0}});
    w->npc_txt->setText("a_");
    w->zone_text->setText("ALL");
    repair();
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(testdb::scalar("SELECT MAX(id) FROM lootdrop"), "904");
    EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=502"), "43");
    EXPECT_EQ(rows("SELECT loottable_id, lootdrop_id FROM loottable_entries WHERE loottable_id >= 41 ORDER BY 1"),
              (QList<QStringList>{{"41", "11"}, {"43", "904"}}));
    EXPECT_EQ(rows("SELECT item_id FROM lootdrop_entries WHERE lootdrop_id=903"), QList<QStringList>{{"1004"}});
}

TEST_F(LootRepair, WithNothingToRepairOnlyTheLootdropIsMade)
{
    list_npcs({{501, 40}});
    repair();
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(testdb::scalar("SELECT name FROM lootdrop WHERE id=12"), "fixed_by_BRASKET");
    EXPECT_GE(testdb::scalar("SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id=12").toInt(), 1);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM loottable"), "1");
}

TEST_F(LootRepair, WithoutCandidateItemsNothingIsWritten)
{
    testdb::exec("DELETE FROM items WHERE Name LIKE 'cloth%' OR Name LIKE 'rusty%'");
    list_npcs({{502, 0}});
    repair();
    EXPECT_EQ(shown().size(), 2);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM lootdrop"), "2");
    EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=502"), "0");
}

// With one candidate item every draw repeats it: the lootdrop holds it once and the repair goes on.
TEST_F(LootRepair, RepeatedDrawsGiveOneEntry)
{
    testdb::exec("DELETE FROM items WHERE id <> 1001");
    list_npcs({{502, 0}});
    repair();
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(rows("SELECT lootdrop_id, item_id FROM lootdrop_entries WHERE lootdrop_id=12"),
              (QList<QStringList>{{"12", "1001"}}));
    EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=502"), "41");
}

// Each repaired NPC costs a fixed handful of statements, however many NPCs and loot tables there are.
TEST_F(LootRepair, StatementsPerNpcAreBounded)
{
    QStringList values;
    QList<QVariantList> listed;
    for (int id = 2001; id <= 2150; ++id) {
        values << QStringLiteral("(%1, 'a_%1', 0)").arg(id);
        listed << QVariantList{id, 0};
    }
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES " + values.join(','));
    list_npcs(listed);
    const long long before = data::statements_sent();
    repair();
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types WHERE id > 2000 AND loottable_id > 40"), "150");
    EXPECT_LE(data::statements_sent() - before, 4 * 150 + 20);
}

// The repair decides from the stored rows, read with locks in its transaction, not from the grid's cells: a loot
// table another session gave a listed NPC after the grid was read is kept, and a link it cleared is repaired.
TEST_F(LootRepair, DecidesFromTheStoredLinks)
{
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (503, 'a_rat', 0)");
    list_npcs({{502, 0}, {501, 40}, {503, 0}});
    testdb::exec("UPDATE npc_types SET loottable_id=777 WHERE id=502");
    testdb::exec("UPDATE npc_types SET loottable_id=0 WHERE id=501");
    repair();
    EXPECT_EQ(w->help->text(), "Repaired");
    EXPECT_EQ(rows("SELECT id, loottable_id FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"501", "778"}, {"502", "777"}, {"503", "779"}}));
    // (New tables go above 777, the largest loot table id an NPC points at.)
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM loottable"), "40,778,779");
}

// A refused statement rolls the repair back, and its message, shown once no row is held any more, says what
// stays: nothing, or what tables without transactions keep.
TEST_F(LootRepair, ARefusedStatementSaysWhatStays)
{
    const QStringList loot_tables{"lootdrop", "lootdrop_entries", "loottable", "loottable_entries"};
    for (const QString& t : loot_tables)
        undo_after("ALTER TABLE " + t + " ENGINE=InnoDB");
    testdb::exec("CREATE TRIGGER refuse_link BEFORE UPDATE ON npc_types FOR EACH ROW IF NEW.loottable_id <> "
                 "OLD.loottable_id THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'link refused'; END IF");
    undo_after("DROP TRIGGER refuse_link");
    const struct {
        const char* engine;
        const char* kept;
        const char* lootdrops;
    } cases[] = {
        {"InnoDB", "\r\nNothing was changed.", "10,11"},
        {"MyISAM",
         "\r\nThe tables lootdrop, lootdrop_entries, loottable and loottable_entries keep no transactions: what the "
         "repair wrote there before it stopped stays.",
         "10,11,12"},
    };
    for (const auto& c : cases) {
        set_engine(loot_tables, c.engine);
        testdb::reset();
        SetUpRows();
        list_npcs({{502, 0}});
        w->help->setText("Repaired");
        RowsFreeAtBox box({"UPDATE npc_types SET lastname='other' WHERE id=502"});
        ui::script::end();
        repair();  // the question, then the failure
        ASSERT_EQ(box.boxes.size(), 2) << c.engine;
        EXPECT_TRUE(box.boxes[1].startsWith("The repair stopped - the database refused a statement:\r\n"))
            << box.boxes[1].toStdString();
        EXPECT_TRUE(box.boxes[1].contains("link refused"));
        EXPECT_TRUE(box.boxes[1].endsWith(c.kept)) << box.boxes[1].toStdString();
        EXPECT_EQ(box.refused.join("|").toStdString(), "") << c.engine;
        EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM lootdrop"), c.lootdrops);
        EXPECT_EQ(testdb::scalar("SELECT loottable_id FROM npc_types WHERE id=502"), "0");
        EXPECT_EQ(w->help->text(), "");
    }
}
