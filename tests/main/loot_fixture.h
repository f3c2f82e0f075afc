#pragma once

#include "ButtonEx.h"
#include "MainWindowFixture.h"

#include <QApplication>

// The main window over a small loot world: NPC 501 (a_skeleton) in row 1 and NPC 502 (a_bat) in row 2 of the
// NPC grid, NPC 501 on loot table 40 (cash 5 to 50, avgcoin 7) with lootdrops 10 and 11.
class LootFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetUpRows();
    }
    // The rows and the NPC grid above (the tables empty before).
    void SetUpRows()
    {
        for (auto [id, name] : {std::pair{1001, "rusty dagger"}, {1002, "cloth cap"}, {1003, "cloth shirt"},
                                {1004, "short sword"}, {2500, "cloth robe"}})
            testdb::exec("INSERT INTO items (id, Name) VALUES (?, ?)", {id, name});
        testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES (501, 'a_skeleton', 40), (502, 'a_bat', 0)");
        testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash, avgcoin) VALUES (40, 'old', 5, 50, 7)");
        testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id, multiplier, droplimit, mindrop, "
                     "probability) VALUES (40, 10, 2, 3, 1, 50), (40, 11, 1, 1, 0, 100)");
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (10, 'ten'), (11, 'eleven')");
        testdb::exec("INSERT INTO lootdrop_entries (lootdrop_id, item_id, item_charges, equip_item, chance, "
                     "disabled_chance, multiplier, npc_min_level, npc_max_level) VALUES "
                     "(10, 1002, 1, 1, 30, 5, 1, 0, 127), (10, 1003, 2, 0, 12.5, 0, 1, 10, 20), "
                     "(10, 9999, 1, 2, 1, 0, 1, 0, 127), (11, 1004, 1, 0, 100, 0, 1, 0, 127)");
        w->NPCGRID->setRowCount(2);
        const QVariant rows[2][3] = {{501, "a_skeleton", 40}, {502, "a_bat", 0}};
        for (int r = 1; r <= 2; ++r) {
            w->NPCGRID->setCellValue(r, 1, rows[r - 1][0]);
            w->NPCGRID->setCellValue(r, 2, rows[r - 1][1]);
            w->NPCGRID->setCellValue(r, 15, rows[r - 1][2]);
        }
    }
    // The database is emptied between tests but keeps its schema: a test that changes the schema
    // names here the statements that undo it, run even when the test stops early.
    void undo_after(const QString& sql) { undo_.prepend(sql); }
    void TearDown() override
    {
        for (const QString& sql : undo_)
            testdb::exec(sql);
        MainWindowFixture::TearDown();
    }
    // What selecting an NPC row does to the loot panel.
    void select_npc(int row)
    {
        w->NPCGRID->setCurRow(row);
        w->curr_NPC->setText(w->NPCGRID->CellText(row, 2));
        Module1::current_loottable_id = qint32(w->NPCGRID->CellNumber(row, 15));
        w->load_loottable_grids();
        w->load_lootdrop_items(Module1::current_lootdrop_id);
    }
    static QStringList grid_row(const qv::IGrid* g, int row)
    {
        QStringList out;
        for (int c = 1; c <= g->ColCount(); ++c)
            out << g->CellText(row, c);
        return out;
    }
    static QStringList col1(const qv::IGrid* g)
    {
        QStringList out;
        for (int r = 1; r <= g->RowCount(); ++r)
            out << g->CellText(r, 1);
        return out;
    }
    static QList<QStringList> rows(const QString& sql) { return testdb::rows(sql); }
    static void set_engine(const QStringList& tables, const QString& engine)
    {
        for (const QString& t : tables)
            testdb::exec(QStringLiteral("ALTER TABLE %1 ENGINE=%2").arg(t, engine));
    }
    static bool hourglass_shown() { return QApplication::overrideCursor() != nullptr; }

private:
    QStringList undo_;
};
