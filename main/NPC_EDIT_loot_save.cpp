#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "DbFailure.h"
#include "SharedDb.h"
#include "loot_cells.h"
#include "loot_db.h"
#include "loot_save_check.h"
#include "loot_stays_changed.h"

using Module1::current_loottable_id;
using Module1::current_lootdrop_id;

namespace {

// What one save writes, read from the panel and checked before anything is sent.
struct LootSave {
    QList<QVariantList> items;
    QList<QVariantList> drops;
    QString name;
    qlonglong mincash = 0;
    qlonglong maxcash = 0;
};

// Replaces the rows of `table` under `owner` = owner_id with `rows`: deletes only the rows that went away
// and updates the others in place, so columns the panel does not show keep their values.
void replace_rows(const QString& table, const QStringList& columns, const QVariant& owner_id,
                  const QList<QVariantList>& rows)
{
    data::Connection& c = *Module1::db_conn;
    QVariantList keys{owner_id};
    for (const QVariantList& r : rows)
        keys << r.first();
    c.Execute(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3 NOT IN (%4)")
                  .arg(table, columns[0], columns[1], loot::placeholders(rows.size())),
              keys);
    QStringList tuples, updates;
    QVariantList values;
    for (const QVariantList& r : rows) {
        tuples << QStringLiteral("(%1)").arg(loot::placeholders(columns.size()));
        values << owner_id << r;
    }
    for (int i = 2; i < columns.size(); ++i)
        updates << QStringLiteral("%1=VALUES(%1)").arg(columns[i]);
    c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON DUPLICATE KEY UPDATE %4")
                  .arg(table, columns.join(u','), tuples.join(u','), updates.join(u',')),
              values);
}

void write_items(const LootSave& s)
{
    replace_rows(QStringLiteral("lootdrop_entries"),
                 {"lootdrop_id", "item_id", "item_charges", "equip_item", "chance", "npc_min_level", "npc_max_level",
                  "multiplier"},
                 current_lootdrop_id, s.items);
}

void write_loottable(const LootSave& s, qint32 npc_id)
{
    replace_rows(QStringLiteral("loottable_entries"),
                 {"loottable_id", "lootdrop_id", "multiplier", "probability", "droplimit", "mindrop"},
                 current_loottable_id, s.drops);
    data::Connection& c = *Module1::db_conn;
    c.Execute(QStringLiteral("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (?, ?, ?, ?) "
                             "ON DUPLICATE KEY UPDATE name=VALUES(name), mincash=VALUES(mincash), "
                             "maxcash=VALUES(maxcash)"),
              {current_loottable_id, s.name, s.mincash, s.maxcash});
    if (npc_id != 0)
        c.Execute(QStringLiteral("UPDATE npc_types SET loottable_id=? WHERE id=?"), {current_loottable_id, npc_id});
}

const QString kSaved = QStringLiteral("Loots Updated Successfully!");

// Whether the items can go into the current lootdrop; says why not.
bool lootdrop_ready(const NPC_EDIT& w)
{
    if (current_lootdrop_id == 0) {
        ui::msg_box(QStringLiteral("Choose a lootdrop in the lootdrop list first: the items are saved into the "
                                   "chosen lootdrop. Nothing was saved."));
        return false;
    }
    if (w.loot_items_of != current_lootdrop_id) {
        // After a search the list no longer shows the current lootdrop: saving would replace its items.
        ui::msg_box(QStringLiteral("The item list does not show the current lootdrop any more: select the NPC or "
                                   "the lootdrop again before saving. Nothing was saved."));
        return false;
    }
    return true;
}

// The panel's values, read and checked against the columns they go into; empty, or the first problem.
QString read_panel(const NPC_EDIT& w, bool with_table, column_types::ColumnTypes& types, LootSave& s)
{
    const QString tag = Module1::loottable_name_tag;
    s.name = tag.isEmpty() ? w.curr_NPC->text() : tag + QStringLiteral("_") + w.curr_NPC->text();
    QString problem = loot::read_item_rows(*w.lootstuff, types, s.items);
    if (!problem.isEmpty() || !with_table)
        return problem;
    problem = loot::read_lootdrop_rows(*w.lootid, types, s.drops);
    if (problem.isEmpty())
        problem = loot::read_cash(QStringLiteral("Min Cash"), w.mincash->text(), types, QStringLiteral("mincash"), s.mincash);
    if (problem.isEmpty())
        problem = loot::read_cash(QStringLiteral("Max Cash"), w.maxcash->text(), types, QStringLiteral("maxcash"), s.maxcash);
    if (problem.isEmpty())
        problem = loot::check_loottable_name(s.name, types);
    return problem;
}

// read_panel, with its problem shown; false when there was one.
bool panel_read(const NPC_EDIT& w, bool with_table, column_types::ColumnTypes& types, LootSave& s)
{
    QString problem;
    try {
        problem = read_panel(w, with_table, types, s);
    } catch (const data::DbError& e) {
        problem = QStringLiteral("The loot was not saved: the column types could not be read.\n%1").arg(e.message());
    }
    if (!problem.isEmpty())
        ui::msg_box(problem);
    return problem.isEmpty();
}

}  // namespace

void NPC_EDIT::save_loot()
{
    if (lootstuff->RowCount() < 1)
        return;
    // A save that is refused or fails leaves no success caption of an earlier save on screen.
    if (help->text() == kSaved)
        help->clear();
    if (!lootdrop_ready(*this) || !loot::open_shared(true))
        return;
    const bool with_table = current_loottable_id != 0 && lootid->RowCount() >= 1;
    LootSave s;
    if (!panel_read(*this, with_table, loot_memory.types, s))
        return;
    help->setText(QStringLiteral("Updating Lootstuff"));
    help->repaint();
    data::Connection& c = *Module1::db_conn;
    bool writing = false;
    loot::StoredLoot saved;
    QString refused;
    QStringList plain;  // the tables without transactions, known before anything is written
    try {
        plain = loot_memory.types.without_transactions(Module1::db_conn, loot::saved_tables());
        c.BeginTrans();
        refused = stored_loot_changed(with_table);
        if (!refused.isEmpty()) {
            c.RollbackTrans();
        } else {
            writing = true;
            write_items(s);
            if (with_table) {
                help->setText(QStringLiteral("Updating Lootdrops"));
                help->repaint();
                write_loottable(s, loot_npc_id);
            }
            // What the save leaves stored, read while its rows are still locked: a change committed after the
            // commit is never taken for what the panel read.
            saved = loot::read_stored(loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
            c.CommitTrans();
        }
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        loot_save_stopped(e, writing, with_table, plain);
        return;
    }
    // Messages wait until the transaction has ended: no other session waits for the rows meanwhile.
    if (!refused.isEmpty()) {
        help->clear();
        ui::msg_box(refused);
        return;
    }
    remember_saved_loot(saved, with_table);
    if (!with_table)
        return;
    c.Close();
    help->setText(kSaved);
}

// Compares the stored rows the save writes over with what the panel read; when they differ, lets column 15 of
// the NPC's grid rows follow its stored link, so that a new selection shows the stored loot, and returns the
// refusal (empty when nothing changed). The rows are read with locks inside the save's transaction, parent rows
// before child rows: a change another session has not committed yet is waited for and then seen, and no other
// session changes them until the save ends.
QString NPC_EDIT::stored_loot_changed(bool with_table)
{
    const loot::StoredLoot now = loot::read_stored(loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
    const QStringList changed =
        loot::changes(loot_memory.read, now, loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
    if (changed.isEmpty())
        return {};
    if (with_table && !now.link.isNull())
        npc_loottable_stored(loot_npc_id, qlonglong(now.link.toDouble()));
    return QStringLiteral("The stored loot is not what the panel read: %1. Nothing was saved, so that the newer rows "
                          "are kept; select the NPC again to see the stored loot.")
        .arg(changed.join(QStringLiteral("; ")));
}

// A statement of the save was refused and its transaction rolled back. Tables without transactions keep what
// ran before: the message says what stays changed, read back (on a new connection when the old one is lost),
// and what the panel remembers as stored is renewed from it, so that the next save neither refuses the user's
// own rows nor writes older values; the panel keeps the user's edits. Another session's rows (a lock wait that
// ran out, a deadlock), a lost or silent connection and a refused privilege are said in words.
void NPC_EDIT::loot_save_stopped(const data::DbError& e, bool writing, bool with_table, const QStringList& plain)
{
    help->clear();
    const QString kept = writing && !plain.isEmpty() ? loot_kept_after_stop(with_table, plain) : QString();
    if (e.lock_conflict()) {
        ui::msg_box(shared_db::other_session_text(QStringLiteral("Save Loot"),
                                                  kept.isEmpty() ? kept : kept + u' ' + db_failure::edits_kept()));
        return;
    }
    if (const QString text = db_failure::stopped(QStringLiteral("Save Loot"), e, kept); !text.isEmpty()) {
        ui::msg_box(text);
        return;
    }
    if (kept.isEmpty())
        ui::msg_box(QStringLiteral("The loot was not saved: the database refused a statement.\n%1").arg(e.message()));
    else
        ui::msg_box(QStringLiteral("The loot save stopped part-way: the database refused a statement.\n%1\n%2 %3")
                        .arg(e.message(), kept, db_failure::edits_kept()));
}

// What the tables without transactions keep of a stopped save, in words; empty when nothing stays changed.
QString NPC_EDIT::loot_kept_after_stop(bool with_table, const QStringList& plain)
{
    try {
        if (!Module1::db_conn->is_open() && !shared_db::reopen_quietly())
            throw data::DbError(QStringLiteral("the database server cannot be reached"), QStringLiteral("08001"));
        const loot::StoredLoot now =
            loot::read_stored(loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
        const QString kept = loot::stays_changed(loot_memory.read, now, plain, loot_npc_id, current_loottable_id,
                                                 current_lootdrop_id, with_table);
        loot_memory.read.items = now.items;
        if (with_table) {
            loot_memory.read.link = now.link;
            loot_memory.read.table = now.table;
            loot_memory.read.drops = now.drops;
        }
        return kept;
    } catch (const data::DbError&) {
        if (Module1::db_rs && Module1::db_rs->is_open())
            Module1::db_rs->Close();
        return db_failure::unread_tables(QStringLiteral("what it last read; select the NPC again to load the stored "
                                                        "loot before saving"));
    }
}

// After a save the panel shows what is stored: a second save writes the same rows again.
void NPC_EDIT::remember_saved_loot(const loot::StoredLoot& saved, bool with_table)
{
    loot::StoredLoot& read = loot_memory.read;
    read.items = saved.items;
    loot_memory.shown_items = loot::shown_cells(*lootstuff);
    if (!with_table)
        return;
    read.link = saved.link;
    read.table = saved.table;
    read.drops = saved.drops;
    loot_memory.shown_table = loot::shown_table(*lootid, mincash->text(), maxcash->text());
}
