/*
 * Brings spell lists and their entries into a comparable text form and words the differences
 * between what was read and what is stored. Entries are keyed by spell and their values follow
 * kEntryColumns; shown_entries() puts the rows of a locking read into that same order, so that
 * changes() can set the two side by side.
 */
#include "spell_read.h"

namespace spell_read {

const QStringList kEntryColumns = {QStringLiteral("npc_spells_id"), QStringLiteral("type"),
                                   QStringLiteral("minlevel"),      QStringLiteral("maxlevel"),
                                   QStringLiteral("manacost"),      QStringLiteral("recast_delay"),
                                   QStringLiteral("priority"),      QStringLiteral("resist_adjust")};
const QStringList kListColumns = {QStringLiteral("name"), QStringLiteral("parent_list"), QStringLiteral("attack_proc"),
                                  QStringLiteral("proc_chance")};

QVariantList plain(const QVariantList& values)
{
    QVariantList out;
    // The number 5 and the text "5" both become "5", while NULL stays a null QVariant instead of
    // turning into an empty text.
    for (const QVariant& v : values)
        out << (v.isNull() ? QVariant() : QVariant(v.toString()));
    return out;
}

void add_entry(stays_changed::KeyedRows& entries, qint64 spell, const QVariant& list_id, QVariantList values)
{
    values.prepend(list_id);
    entries.insert(spell, plain(values));
}

stays_changed::KeyedRows shown_entries(const spell_stored::Entries& stored, const stays_changed::KeyedRows& read)
{
    stays_changed::KeyedRows shown;
    // With eight entry columns, mid() takes seven values, type to resist_adjust, and add_entry()
    // puts the list id before them.
    for (auto it = stored.by_spell.cbegin(); it != stored.by_spell.cend(); ++it) {
        if (stored.unknown_entry_of_spell.contains(it.key()) && !read.contains(it.key()))
            continue;  // never shown, and kept by the save
        // by_spell holds every column after the id: npc_spells_id, spellid, then the entry columns.
        add_entry(shown, it.key(), it->value(0), it->mid(2, kEntryColumns.size() - 1));
    }
    return shown;
}

QString changes(const QVariantList& list_read, const QVariantList& list_stored, const QList<int>& columns,
                const stays_changed::KeyedRows& entries_read, const stays_changed::KeyedRows& entries_stored)
{
    QStringList changed;
    // Compared as given, so both lists must already be in plain() form and in the order of
    // kListColumns; one index picks the value and its name.
    for (int i : columns)
        if (list_read.value(i) != list_stored.value(i))
            changed << kListColumns[i];
    QStringList how;
    if (!changed.isEmpty())
        how << QStringLiteral("its %1 changed").arg(stays_changed::listed(changed));
    if (const QString rows = stays_changed::row_changes(entries_read, entries_stored, QStringLiteral("spell"),
                                                        kEntryColumns);
        !rows.isEmpty())
        how << rows;
    return how.join(QStringLiteral(", "));
}

}  // namespace spell_read
