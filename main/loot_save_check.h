#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace qv {
class IGrid;
}

// Reading and checking the loot panel before a save writes it: every value is checked first, so that a
// bad cell stops the save before anything is deleted. A cell that was read as NULL (and not typed into since)
// goes back as NULL; the id column must always hold a number. Each reader returns the message for the first
// problem found, or an empty text.
namespace loot {

// One row per lootstuff row: item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, multiplier.
QString read_item_rows(const qv::IGrid& lootstuff, QList<QVariantList>& rows);

// One row per lootid row: lootdrop_id, multiplier, probability, droplimit, mindrop.
QString read_lootdrop_rows(const qv::IGrid& lootid, QList<QVariantList>& rows);

// A cash box: the number its text starts with (empty or non-numeric gives 0), rounded.
QString read_cash(const QString& caption, const QString& text, qlonglong& cash);

// The loot table's name must fit its column.
QString check_loottable_name(const QString& name);

}  // namespace loot
