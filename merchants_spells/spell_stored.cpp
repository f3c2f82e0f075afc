/*
 * Reads one spell list and its entries under row locks on the shared connection, and reports what
 * a stopped write left changed. The locks last until the transaction ends, so the caller must have
 * one open before the reads whose result it acts on. lock_entries() files the entries by spell,
 * and stays_changed_since() repeats both reads to compare them with the state from before the
 * write.
 */
#include "spell_stored.h"

#include "Module1.h"
#include "Recordset.h"
#include "loot_db.h"

namespace spell_stored {

std::optional<QVariantList> lock_list(const QVariant& list_id)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM npc_spells WHERE id = ? FOR UPDATE"), Module1::db_conn,
            data::CursorType::Static, data::LockType::ReadOnly, {list_id});
    std::optional<QVariantList> row;
    if (!rs.Eof())
        row = rs.row();
    rs.Close();
    return row;
}

Entries lock_entries(const QVariant& list_id)
{
    Entries s;
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT e.*, EXISTS (SELECT 1 FROM spells_new s WHERE s.id = e.spellid) AS spell_known "
                           "FROM npc_spells_entries e WHERE e.npc_spells_id = ? FOR UPDATE"),
            Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {list_id});
    // spell_known is the last field, so its index is also the number of table columns: of 12
    // fields, 0 to 10 are the table's and 11 is the mark.
    const int known = rs.FieldCount() - 1;
    for (int i = 0; i < known; ++i)
        s.columns << rs.FieldName(i);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 spell = rs.Fields(2).toLongLong();
        QVariantList unshown, all;
        // Field 0, the entry's own id, is left out, so the spell read from field 2 stands at index
        // 1 of `all`.
        for (int i = 1; i < known; ++i)
            all << rs.Fields(i);
        for (int i = kShownColumns; i < known; ++i)
            unshown << rs.Fields(i);
        s.unshown_of_spell.insert(spell, unshown);
        s.by_spell.insert(spell, all);
        if (rs.Fields(known).toLongLong() == 0)
            s.unknown_entry_of_spell.insert(spell, rs.Fields(0).toLongLong());
    }
    rs.Close();
    return s;
}

QString stays_changed_since(const QVariant& list_id, const std::optional<QVariantList>& row,
                            const stays_changed::KeyedRows& entries)
{
    const QStringList plain = loot::tables_without_transactions(
        {QStringLiteral("npc_spells_entries"), QStringLiteral("npc_spells")});
    if (plain.isEmpty())
        return {};
    const QString list = list_id.toString();
    // `row` and `entries` must be in the form these reads give. A list deleted meanwhile compares
    // as none against a row and so counts as changed.
    const QList<stays_changed::Part> parts{
        stays_changed::rows_part(QStringLiteral("npc_spells_entries"),
                                 QStringLiteral("the entries of spell list %1").arg(list), entries,
                                 lock_entries(list_id).by_spell, QStringLiteral("spell"), QStringLiteral("changed")),
        {QStringLiteral("npc_spells"), QStringLiteral("the name and values of spell list %1").arg(list),
         lock_list(list_id) != row, QString()}};
    return stays_changed::message(parts, plain);
}

}  // namespace spell_stored
