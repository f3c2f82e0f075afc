#pragma once

#include "../main/operations_fixture.h"

#include "Random.h"
#include "Wiring.h"

// The main window wired to the NPC tools, with NPCs listed by add_npc (database row and grid row).
class ListedNpcsFixture : public OperationsFixture {
protected:
    void SetUp() override
    {
        NPC_EDIT::wire_tools = wire_npc_tools;
        OperationsFixture::SetUp();
        qv_random::seed(1);
    }
    void TearDown() override
    {
        OperationsFixture::TearDown();
        NPC_EDIT::wire_tools = nullptr;
    }
    int col(const QString& caption) const { return w->NPCGRID->ColIndex(caption); }
    // count NPCs from id first, named npc_<id>, with a level and hp, listed in the grid.
    void add_many(int first, int count, int level, int hp)
    {
        QStringList values;
        for (int id = first; id < first + count; ++id)
            values << QStringLiteral("(%1, 'npc_%1', %2, %3)").arg(id).arg(level).arg(hp);
        testdb::exec("INSERT INTO npc_types (id, name, level, hp) VALUES " + values.join(','));
        const int start = w->NPCGRID->RowCount();
        w->NPCGRID->setRowCount(start + count);
        for (int i = 0; i < count; ++i) {
            w->NPCGRID->setCellValue(start + i + 1, 1, first + i);
            w->NPCGRID->setCellValue(start + i + 1, 2, QStringLiteral("npc_%1").arg(first + i));
            w->NPCGRID->setCellValue(start + i + 1, 4, level);
            w->NPCGRID->setCellValue(start + i + 1, 8, hp);
        }
    }
    void set_engine(const char* engine) { testdb::exec(QStringLiteral("ALTER TABLE npc_types ENGINE=%1").arg(engine)); }
};
