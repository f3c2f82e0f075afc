// "SAVE to DB": every value is checked first (the grid stays as it is until the save succeeded); then, in one
// transaction, the list's entries are replaced by the grid's rows (with the smallest free ids) and the list's own
// columns are updated.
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

// The columns the grid shows, by position: id, npc_spells_id and the eight entry columns.
constexpr int kShownColumns = 10;

// What the list holds in the database now: every column name by position, the values of the columns the grid
// does not show for each spell's entry (kept for spells that stay), and the entries whose spell is unknown
// (kept unless replaced).
struct StoredList {
    QStringList columns;
    QHash<qint64, QVariantList> unshown_of_spell;
    QHash<qint64, qint64> unknown_entry_of_spell;  // spellid -> entry id
};

StoredList read_stored(const QVariant& list_id)
{
    StoredList s;
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT e.*, s.id IS NOT NULL AS spell_known FROM npc_spells_entries e "
                           "LEFT JOIN spells_new s ON s.id = e.spellid WHERE e.npc_spells_id = ?"),
            Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {list_id});
    const int known = rs.FieldCount() - 1;
    for (int i = 0; i < known; ++i)
        s.columns << rs.FieldName(i);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 spell = rs.Fields(2).toLongLong();
        QVariantList unshown;
        for (int i = kShownColumns; i < known; ++i)
            unshown << rs.Fields(i);
        s.unshown_of_spell.insert(spell, unshown);
        if (rs.Fields(known).toLongLong() == 0)
            s.unknown_entry_of_spell.insert(spell, rs.Fields(0).toLongLong());
    }
    rs.Close();
    return s;
}

// The row of one entry: its shown values bound, then the stored values of the other columns where its spell
// stays; a new entry gets 0 in columns 11 and 12 and the default of any further column.
QString entry_tuple(const StoredList& stored, qint64 spell, QVariantList& values)
{
    QStringList marks(kShownColumns, QStringLiteral("?"));
    const auto kept = stored.unshown_of_spell.constFind(spell);
    for (int i = kShownColumns; i < stored.columns.size(); ++i) {
        if (kept != stored.unshown_of_spell.cend()) {
            marks << QStringLiteral("?");
            values << kept->at(i - kShownColumns);
        } else if (i < 12) {
            marks << QStringLiteral("?");
            values << qint64(0);
        } else {
            marks << QStringLiteral("DEFAULT");
        }
    }
    return u'(' + marks.join(u',') + u')';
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
        values << ids[i] << list_id << entries[i];
        tuples << entry_tuple(stored, entries[i].first().toLongLong(), values);
    }
    QStringList quoted;
    for (const QString& name : stored.columns)
        quoted << QStringLiteral("`%1`").arg(name);
    c.Execute(QStringLiteral("INSERT INTO npc_spells_entries (%1) VALUES %2").arg(quoted.join(u','), tuples.join(u',')),
              values);
}

}  // namespace

// Rows the save leaves out: those without a spell id, then those whose spell an earlier row holds.
QVector<int> Spell_Lists::rows_the_save_drops() const
{
    QVector<int> dropped;
    for (int row = 1; row <= NPCspell->RowCount(); ++row)
        if (NPCspell->CellIsEmpty(row, 3) || NPCspell->CellText(row, 3).trimmed().isEmpty())
            dropped << row;
    dropped << repeated_spell_rows(dropped);
    return dropped;
}

// Reads and checks what the save writes.
QString Spell_Lists::read_save(int cur, const QVector<int>& dropped, QList<QVariantList>& entries, QVariantList& list)
{
    const spell_save::Columns columns = spell_save::server_columns(column_types_);
    const QSet<int> skipped(dropped.cbegin(), dropped.cend());
    QString problem = spell_save::read_entries(*NPCspell, columns, skipped, entries);
    if (problem.isEmpty())
        problem = spell_save::read_list(*master_list, cur, columns, list);
    return problem;
}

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
    if (!shared_db::reopen())
        return;
    data::Connection& c = *Module1::db_conn;
    const QVector<int> dropped = rows_the_save_drops();
    QList<QVariantList> entries;
    QVariantList list;
    try {
        const QString problem = read_save(cur, dropped, entries, list);
        if (!problem.isEmpty()) {
            show_status(QStringLiteral("NOT SAVED"));
            ui::msg_box(problem);
            return;
        }
        c.BeginTrans();
        show_status(QStringLiteral("WRITING %1/%1").arg(NPCspell->RowCount() - dropped.size()));
        write_entries(list_id, entries);
        c.Execute(QStringLiteral("UPDATE npc_spells SET name = ?, parent_list = ?, attack_proc = ?, proc_chance = ? "
                                 "WHERE id = ?"),
                  list << list_id);
        c.CommitTrans();
        NPCspell->RemoveRows(dropped);
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        show_status(QStringLiteral("NOT SAVED"));
        shared_db::show_failure(QStringLiteral("Saving the spell list"), e);
        return;
    }
    show_status(QStringLiteral("UPDATING LIST..."));
    show_status(QStringLiteral("READY>"));
}
