#pragma once

#include "ColumnTypes.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace qv {
class IGrid;
}

// Reading and checking the loot panel before a save writes it: every value is checked first, against the
// column it goes into as the server reports its type, so that a bad cell stops the save before anything is
// deleted and a lenient server cannot store something else. A cell that was read as NULL (and not typed into
// since) goes back as NULL; the id column must always hold a number. Each reader returns the message for the
// first problem found, or an empty text. The types are read on first use (on the shared connection).
namespace loot {

// One row per lootstuff row: item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, multiplier.
QString read_item_rows(const qv::IGrid& lootstuff, column_types::ColumnTypes& types, QList<QVariantList>& rows);

// One row per lootid row: lootdrop_id, multiplier, probability, droplimit, mindrop.
QString read_lootdrop_rows(const qv::IGrid& lootid, column_types::ColumnTypes& types, QList<QVariantList>& rows);

// A cash box: its text must read wholly as a whole number that fits the loottable column `column` (only the
// server's blanks around it); an empty box gives 0.
QString read_cash(const QString& caption, const QString& text, column_types::ColumnTypes& types,
                  const QString& column, qlonglong& cash);

// The loot table's name must fit its column.
QString check_loottable_name(const QString& name, column_types::ColumnTypes& types);

}  // namespace loot
