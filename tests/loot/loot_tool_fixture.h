#pragma once

#include "ButtonEx.h"
#include "Connection.h"
#include "Forms.h"
#include "Loot_Distribution_Tool.h"
#include "MainWindowFixture.h"
#include "Wiring.h"
#include "QtPrint.h"
#include "listed_npcs.h"

#include <QApplication>
#include <ostream>

// The main window with the loot tools wired and the loot and coin tool loaded (hidden).
class LootToolFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        NPC_EDIT::wire_tools = wire_loot;
        MainWindowFixture::SetUp();
        t = forms::get<Loot_Distribution_Tool>();
    }
    void TearDown() override
    {
        NPC_EDIT::wire_tools = nullptr;
        MainWindowFixture::TearDown();
        for (const QString& sql : undo_)
            testdb::exec(sql);
    }
    // The database keeps its schema between tests: what a test changes is undone here, even when it stops early.
    void undo_after(const QString& sql) { undo_.prepend(sql); }
    void use_engine(const QString& engine)
    {
        for (const char* table : {"lootdrop", "lootdrop_entries", "loottable_entries", "loottable"}) {
            testdb::exec(QStringLiteral("ALTER TABLE %1 ENGINE=%2").arg(table, engine));
            undo_after(QStringLiteral("ALTER TABLE %1 ENGINE=InnoDB").arg(table));
        }
    }
    // Lists NPCs 501, 502, ... in the main grid with these loot tables in column 15, stored so.
    void list_npcs(const QVector<int>& loottables)
    {
        w->NPCGRID->setRowCount(loottables.size());
        for (int r = 1; r <= loottables.size(); ++r) {
            w->NPCGRID->setCellValue(r, 1, 500 + r);
            w->NPCGRID->setCellValue(r, 15, loottables[r - 1]);
        }
        store_listed_npcs(QVariantList(loottables.begin(), loottables.end()));
    }
    static QList<QStringList> rows(const QString& sql) { return testdb::rows(sql); }
    static bool hourglass_shown() { return QApplication::overrideCursor() != nullptr; }

    Loot_Distribution_Tool* t = nullptr;

private:
    QStringList undo_;
};
