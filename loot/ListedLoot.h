#pragma once

#include <QList>
#include <QString>
#include <QVector>

namespace qv {
class IGrid;
}

// The loot tables of the NPCs listed in the main grid, as the loot tools act on them: what the cells show,
// checked against what is stored once the tool's transaction holds the NPCs' rows.
namespace listed_loot {

// One listed NPC and the loot table its cell shows (0 for an empty cell).
struct Npc {
    qint64 id = 0;
    qint32 table = 0;
};

// The rows of the grid whose first column holds a whole NPC id, with the loot table of column `table_col`.
QList<Npc> listed(const qv::IGrid& grid, int table_col);

// Their distinct loot tables other than 0, each at the place of its first occurrence.
QVector<qint32> tables(const QList<Npc>& npcs);

// Inside the tool's transaction, before it writes: reads the NPCs' stored loottable_id with a shared lock, by
// ascending id, held to the end of the transaction. Empty when each NPC is stored with the table its cell
// shows; else `action`'s refusal naming the NPCs whose stored table differs (or that are gone).
QString stored_differs(const QList<Npc>& npcs, const QString& action);

}  // namespace listed_loot
