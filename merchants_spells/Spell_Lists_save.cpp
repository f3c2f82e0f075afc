// "SAVE to DB": every value is checked first (the grid stays as it is until the save succeeded); then, in one
// transaction, the list's row and entries are read with locks, list row first. A list another session deleted,
// or changed since the window read it (an entry shown, or a list column the user edited), is refused. Then the
// list's entries are replaced by the grid's rows (with the smallest free ids) and the list columns the user
// edited are updated.
#include "Spell_Lists.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "grid_check.h"
#include "loot_db.h"
#include "spell_read.h"
#include "spell_save_check.h"
#include "spell_stored.h"
#include "Working.h"

#include <QHash>
#include <QSet>

namespace {

using spell_stored::kShownColumns;
using StoredList = spell_stored::Entries;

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

// Inserts the entries under the ids given, in one statement.
void insert_entries(const QVariant& list_id, const QList<QVariantList>& entries, const StoredList& stored,
                    const QList<qint64>& ids)
{
    QStringList tuples;
    QVariantList values;
    for (int i = 0; i < entries.size(); ++i) {
        values << ids[i] << list_id << entries[i];
        tuples << entry_tuple(stored, entries[i].first().toLongLong(), values);
    }
    QStringList quoted;
    for (const QString& name : stored.columns)
        quoted << QStringLiteral("`%1`").arg(name);
    Module1::db_conn->Execute(
        QStringLiteral("INSERT INTO npc_spells_entries (%1) VALUES %2").arg(quoted.join(u','), tuples.join(u',')),
        values);
}

void write_entries(const QVariant& list_id, const QList<QVariantList>& entries, const StoredList& stored)
{
    data::Connection& c = *Module1::db_conn;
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
    QList<qint64> ids = smallest_free_ids(Module1::db_conn, id_kinds::spell_entry, entries.size());
    try {
        insert_entries(list_id, entries, stored, ids);
    } catch (const data::DbError& e) {
        if (!e.duplicate_key())
            throw;
        // Another session took some of these ids meanwhile: ids above the largest one stored now, read with a
        // lock that keeps others from adding above it. Rows a table without transactions kept go first.
        c.Execute(QStringLiteral("DELETE FROM npc_spells_entries WHERE npc_spells_id = ? AND id IN (%1)")
                      .arg(loot::placeholders(int(ids.size()))),
                  QVariantList{list_id} + QVariantList(ids.begin(), ids.end()));
        const qint64 largest =
            loot::scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM npc_spells_entries FOR UPDATE")).toLongLong();
        for (int i = 0; i < ids.size(); ++i)
            ids[i] = largest + 1 + i;
        insert_entries(list_id, entries, stored, ids);
    }
}

// The list columns the user edited (indexes into spell_read::kListColumns), in one statement.
void write_list_columns(const QVariant& list_id, const QVariantList& list, const QList<int>& edited)
{
    if (edited.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (int i : edited) {
        sets << QStringLiteral("`%1` = ?").arg(spell_read::kListColumns[i]);
        values << list[i];
    }
    Module1::db_conn->Execute(QStringLiteral("UPDATE npc_spells SET %1 WHERE id = ?").arg(sets.join(u',')),
                              values << list_id);
}

}  // namespace

QList<int> Spell_Lists::edited_list_columns(qint64 list_id, const QVariantList& list) const
{
    const auto read = lists_read_.constFind(list_id);
    const QVariantList now = spell_read::plain(list);
    QList<int> edited;
    for (int i = 0; i < now.size(); ++i)
        if (read == lists_read_.cend() || read->value(i) != now[i])
            edited << i;
    return edited;
}

QString Spell_Lists::changed_since_read(qint64 list_id, const QVariantList& row, const QList<int>& edited,
                                        const spell_stored::Entries& stored) const
{
    return spell_read::changes(lists_read_.value(list_id), spell_read::plain(row.mid(1, 4)), edited, entries_read_,
                               spell_read::shown_entries(stored, entries_read_));
}

// What the save wrote is what the window holds as read from now on.
void Spell_Lists::remember_written(qint64 list_id, const QList<QVariantList>& entries, const QVariantList& list)
{
    entries_read_.clear();
    for (const QVariantList& e : entries)
        spell_read::add_entry(entries_read_, e.first().toLongLong(), list_id, e.mid(1));
    lists_read_.insert(list_id, spell_read::plain(list));
}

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
    ui::Working busy(this, [this] { show_status(QStringLiteral("WRITING to DB...")); });
    if (!shared_db::reopen()) {
        show_status(QStringLiteral("NOT SAVED"));
        return;
    }
    data::Connection& c = *Module1::db_conn;
    const QVector<int> dropped = rows_the_save_drops();
    QList<QVariantList> entries;
    QVariantList list;
    std::optional<QVariantList> list_row;
    std::optional<stays_changed::KeyedRows> stored_entries;  // set once the save may write
    try {
        const QString problem = read_save(cur, dropped, entries, list);
        if (!problem.isEmpty()) {
            show_status(QStringLiteral("NOT SAVED"));
            ui::msg_box(problem);
            return;
        }
        const qint64 id = list_id.toLongLong();
        const QList<int> edited = edited_list_columns(id, list);
        c.BeginTrans();
        list_row = spell_stored::lock_list(list_id);
        if (!list_row) {
            c.RollbackTrans();
            refuse_gone_list(cur);
            return;
        }
        const StoredList stored = spell_stored::lock_entries(list_id);
        if (const QString how = changed_since_read(id, *list_row, edited, stored); !how.isEmpty()) {
            c.RollbackTrans();
            refuse_changed_list(cur, how);
            return;
        }
        show_status(QStringLiteral("WRITING %1/%1").arg(NPCspell->RowCount() - dropped.size()));
        stored_entries = stored.by_spell;
        write_entries(list_id, entries, stored);
        write_list_columns(list_id, list, edited);
        c.CommitTrans();
        remember_written(id, entries, list);
        NPCspell->RemoveRows(dropped);
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        show_status(QStringLiteral("NOT SAVED"));
        save_stopped(cur, e, list_row, stored_entries);
        return;
    }
    show_status(QStringLiteral("UPDATING LIST..."));
    show_status(QStringLiteral("READY>"));
}

// The list is no longer stored: nothing is written, and the window drops it.
void Spell_Lists::refuse_gone_list(int cur)
{
    const QString id = master_list->CellText(cur, 1);
    show_status(QStringLiteral("NOT SAVED"));
    show_stored_list(cur);
    ui::msg_box(QStringLiteral("Spell list %1 is no longer in the database: another session deleted it after it was "
                               "shown.")
                    .arg(id) +
                grid_check::nothing_saved() + QStringLiteral(" The window now shows what is stored."));
}

// Another session changed the list since the window read it: nothing is written, and the window shows what is
// stored.
void Spell_Lists::refuse_changed_list(int cur, const QString& how)
{
    const QString id = master_list->CellText(cur, 1);
    show_status(QStringLiteral("NOT SAVED"));
    show_stored_list(cur);
    ui::msg_box(QStringLiteral("Spell list %1 is not what the window read: another session changed it since (%2).")
                    .arg(id, how) +
                grid_check::nothing_saved() + QStringLiteral(" The window now shows what is stored."));
}

// A statement of the save was refused and its transaction rolled back. Tables without transactions keep what
// ran before: the message says what stays changed, and the window shows the stored list again.
void Spell_Lists::save_stopped(int cur, const data::DbError& refusal, const std::optional<QVariantList>& list_row,
                               const std::optional<stays_changed::KeyedRows>& stored_entries)
{
    QString kept;
    if (stored_entries) {
        try {
            kept = spell_stored::stays_changed_since(master_list->CellValue(cur, 1), list_row, *stored_entries);
        } catch (const data::DbError& e) {
            kept = QStringLiteral("Tables without transactions may keep part of it: what they hold could not be "
                                  "read back.\r\n%1").arg(e.message());
        }
    }
    if (kept.isEmpty()) {
        shared_db::show_failure(QStringLiteral("Saving the spell list"), refusal, QStringLiteral("Save again"));
        return;
    }
    show_stored_list(cur);
    ui::msg_box(QStringLiteral("Saving the spell list stopped part-way - the database refused a statement:\r\n%1\r\n"
                               "%2 The window now shows what is stored.")
                    .arg(refusal.message(), kept));
}
