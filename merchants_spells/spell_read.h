#pragma once

#include "StaysChanged.h"
#include "spell_stored.h"

#include <QStringList>
#include <QVariantList>

// What the spell list editor read of a list and its entries, kept to tell at a save whether another session
// changed them since. Values are kept as texts (NULL stays NULL), so that a value read and the same value
// written compare equal whatever type the driver gave them.
namespace spell_read {

// The entry values the grid shows and the save writes, after the spell: npc_spells_id, type, minlevel,
// maxlevel, manacost, recast_delay, priority, resist_adjust.
extern const QStringList kEntryColumns;
// The list's own columns the save writes: name, parent_list, attack_proc, proc_chance.
extern const QStringList kListColumns;

QVariantList plain(const QVariantList& values);

// An entry as the entry query or a locking read gave it, by spell.
void add_entry(stays_changed::KeyedRows& entries, qint64 spell, const QVariant& list_id, QVariantList values);

// The stored entries a save replaces and was shown: those whose spell is known, and those the window read.
stays_changed::KeyedRows shown_entries(const spell_stored::Entries& stored, const stays_changed::KeyedRows& read);

// How the stored list differs from what was read, in words ("its name changed, spell 202 (minlevel) changed"):
// `columns` (indexes into kListColumns) are the list columns compared; empty when nothing differs.
QString changes(const QVariantList& list_read, const QVariantList& list_stored, const QList<int>& columns,
                const stays_changed::KeyedRows& entries_read, const stays_changed::KeyedRows& entries_stored);

}  // namespace spell_read
