#pragma once

#include "loot_stored.h"

#include <QString>
#include <QStringList>

// What a loot save that stopped part-way leaves behind on tables that keep no transactions (MyISAM): a
// rollback undoes nothing there, so the statements that ran before the refused one stay, and so may the first
// rows of the refused one.
namespace loot {

// The tables the loot save writes.
QStringList saved_tables();

// What the tables among `without_transactions` keep changed, by comparing the stored rows before the save
// (`was`) with those stored after it stopped (`now`), row by row; and what is unchanged. Empty when nothing
// stays changed.
QString stays_changed(const StoredLoot& was, const StoredLoot& now, const QStringList& without_transactions,
                      qint32 npc_id, qint32 loottable_id, qint32 lootdrop_id, bool with_table);

}  // namespace loot
