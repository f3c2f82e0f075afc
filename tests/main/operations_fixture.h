/*
 * Fills grid rows and npc_types rows together and reads either side back as text, so a test can
 * compare what the window shows with what is stored. Grid rows count from 1.
 */
#pragma once

#include "MainWindowFixture.h"

#include <QMap>

// The main window with NPCGRID rows filled directly, cell by caption.
class OperationsFixture : public MainWindowFixture {
protected:
    using Row = QMap<QString, QVariant>;

    void add_grid_row(const Row& cells)
    {
        const int r = w->NPCGRID->AddRow();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            w->NPCGRID->setCellValue(r, w->NPCGRID->ColIndex(it.key()), it.value());
    }
    // An npc_types row and its grid row.
    void add_npc(qint32 id, const QString& name, Row extra = {})
    {
        testdb::exec("INSERT INTO npc_types (id, name) VALUES (?, ?)", {id, name});
        // Runs before id and name join the map, so only the extra columns are updated.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            testdb::exec(QStringLiteral("UPDATE npc_types SET `%1` = ? WHERE id = ?").arg(it.key()), {it.value(), id});
        extra.insert("id", id);
        extra.insert("name", name);
        add_grid_row(extra);
    }
    QString cell(int row, const QString& caption) const
    {
        return w->NPCGRID->CellText(row, w->NPCGRID->ColIndex(caption));
    }
    QString npc_value(qint32 id, const QString& column) const
    {
        // The column name is put into the SQL text because a placeholder can stand for a value
        // only.
        return testdb::scalar(QStringLiteral("SELECT `%1` FROM npc_types WHERE id = ?").arg(column), {id});
    }
    void select(int row, const QString& caption = "name")
    {
        w->NPCGRID->setCurCell(row, w->NPCGRID->ColIndex(caption));
    }
};
