#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace qv {
class IGrid;
}

// Reading and checking what a spell list save writes, before anything is sent. Each reader returns the
// message for the first problem found (naming the row and the column), or an empty text.
namespace spell_save {

// One entry to write: spellid, type, minlevel, maxlevel, manacost, recast_delay, priority, resist_adjust
// (NULL where it was read as NULL or left empty). Rows whose spell is 0 are checked but not returned.
QString read_entries(const qv::IGrid& NPCspell, QList<QVariantList>& entries);

// The list's own columns from master_list's row: name, parent_list, attack_proc, proc_chance.
QString read_list(const qv::IGrid& master_list, int row, QVariantList& list);

}  // namespace spell_save
