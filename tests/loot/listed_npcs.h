#pragma once

#include "TestDb.h"

#include <QStringList>
#include <QVariantList>

// Stores NPCs 501, 502, ... with these loot tables (an empty cell's NPC with none, 0), as the main grid lists
// them: the loot tools act only on NPCs whose stored loot table is the one listed.
inline void store_listed_npcs(const QVariantList& loottables)
{
    constexpr int kRows = 500;
    for (int first = 0; first < loottables.size(); first += kRows) {
        QStringList marks;
        QVariantList values;
        for (int i = first; i < std::min<int>(first + kRows, int(loottables.size())); ++i) {
            marks << QStringLiteral("(?, 'listed', ?)");
            values << 501 + i << (loottables[i].isValid() ? loottables[i] : QVariant(0));
        }
        testdb::exec("INSERT INTO npc_types (id, name, loottable_id) VALUES " + marks.join(',') +
                         " ON DUPLICATE KEY UPDATE loottable_id = VALUES(loottable_id)",
                     values);
    }
}
