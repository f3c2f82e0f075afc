// "SAVE to DB": every value is checked first; then, in one transaction, the list's entries are replaced by
// the grid's rows (with the smallest free ids) and the list's own columns are updated.
#include "Spell_Lists.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"
#include "spell_save_check.h"

#include <QHash>
#include <QSet>

namespace {

// What the list holds in the database now: the column names by position, the columns 11 and 12 of each
// spell's entry (kept for spells that stay), and the entries whose spell is unknown (kept unless replaced).
struct StoredList {
    QStringList columns;
    QHash<qint64, std::pair<QVariant, QVariant>> extra_of_spell;
    QHash<qint64, qint64> unknown_entry_of_spell;  // spellid -> entry id
};

StoredList read_stored(const QVariant& list_id)
{
    StoredList s;
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT e.*, s.id IS NOT NULL AS spell_known FROM npc_spells_entries e "
                           "LEFT JOIN spells_new s ON s.id = e.spellid WHERE e.npc_spells_id = ?"),
            Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {list_id});
    for (int i = 0; i < 12 && i < rs.FieldCount() - 1; ++i)
        s.columns << rs.FieldName(i);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 spell = rs.Fields(2).toLongLong();
        s.extra_of_spell.insert(spell, {rs.Fields(10), rs.Fields(11)});
        if (rs.Fields(rs.FieldCount() - 1).toLongLong() == 0)
            s.unknown_entry_of_spell.insert(spell, rs.Fields(0).toLongLong());
    }
    rs.Close();
    return s;
}

void write_entries(const QVariant& list_id, const QList<QVariantList>& entries)
{
    data::Connection& c = *Module1::db_conn;
    const StoredList stored = read_stored(list_id);
    if (stored.columns.size() < 12)
        throw data::DbError(QStringLiteral("npc_spells_entries has fewer than 12 columns."), QString());
    QVariantList kept{list_id};
    QSet<qint64> written;
    for (const QVariantList& e : entries)
        written.insert(e.first().toLongLong());
    for (auto it = stored.unknown_entry_of_spell.begin(); it != stored.unknown_entry_of_spell.end(); ++it)
        if (!written.contains(it.key()))
            kept << it.value();
    c.Execute(QStringLiteral("DELETE FROM npc_spells_entries WHERE npc_spells_id = ?") +
                  (kept.size() > 1 ? QStringLiteral(" AND id NOT IN (%1)").arg(loot::placeholders(kept.size() - 1))
                                   : QString()),
              kept);
    if (entries.isEmpty())
        return;
    const QList<qint64> ids = smallest_free_ids(Module1::db_conn, QStringLiteral("npc_spells_entries"),
                                                QStringLiteral("id"), entries.size());
    QStringList tuples;
    QVariantList values;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantList& e = entries[i];
        const auto extra = stored.extra_of_spell.value(e.first().toLongLong(), {qint64(0), qint64(0)});
        tuples << QStringLiteral("(%1)").arg(loot::placeholders(12));
        values << ids[i] << list_id << e << extra.first << extra.second;
    }
    QStringList quoted;
    for (const QString& name : stored.columns)
        quoted << QStringLiteral("`%1`").arg(name);
    c.Execute(QStringLiteral("INSERT INTO npc_spells_entries (%1) VALUES %2").arg(quoted.join(u','), tuples.join(u',')),
              values);
}

}  // namespace

void Spell_Lists::savx_Click()
{
    const int cur = master_list->CurRow();
    if (cur == 0 || NPCspell->RowCount() == 0)
        return;
    const QVariant list_id = master_list->CellValue(cur, 1);
    if (!shown_list_ || list_id.toLongLong() != *shown_list_) {
        ui::msg_box(QStringLiteral("The entries shown do not belong to the list selected in the list grid: select "
                                   "the list again before saving. Nothing was saved."));
        return;
    }
    show_status(QStringLiteral("WRITING to DB..."));
    QVector<int> without_spell;
    for (int row = NPCspell->RowCount(); row >= 1; --row)
        if (NPCspell->CellIsEmpty(row, 3) || NPCspell->CellText(row, 3).trimmed().isEmpty())
            without_spell << row;
    NPCspell->RemoveRows(without_spell);
    remove_dups();
    QList<QVariantList> entries;
    QVariantList list;
    QString problem = spell_save::read_entries(*NPCspell, entries);
    if (problem.isEmpty())
        problem = spell_save::read_list(*master_list, cur, list);
    if (!problem.isEmpty()) {
        show_status(QStringLiteral("NOT SAVED"));
        ui::msg_box(problem);
        return;
    }
    if (!shared_db::reopen())
        return;
    data::Connection& c = *Module1::db_conn;
    try {
        c.BeginTrans();
        show_status(QStringLiteral("WRITING %1/%1").arg(NPCspell->RowCount()));
        write_entries(list_id, entries);
        c.Execute(QStringLiteral("UPDATE npc_spells SET name = ?, parent_list = ?, attack_proc = ?, proc_chance = ? "
                                 "WHERE id = ?"),
                  list << list_id);
        c.CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        show_status(QStringLiteral("NOT SAVED"));
        shared_db::show_failure(QStringLiteral("Saving the spell list"), e);
        return;
    }
    show_status(QStringLiteral("UPDATING LIST..."));
    show_status(QStringLiteral("READY>"));
}
