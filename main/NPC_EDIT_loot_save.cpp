#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "loot_cells.h"
#include "loot_db.h"
#include "loot_save_check.h"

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

}  // namespace

void NPC_EDIT::save_loot()
{
    if (lootstuff->RowCount() < 1)
        return;
    // A save that is refused or fails leaves no success caption of an earlier save on screen.
    if (help->text() == kSaved)
        help->clear();
    if (current_lootdrop_id == 0) {
        ui::msg_box(QStringLiteral("Choose a lootdrop in the lootdrop list first: the items are saved into the "
                                   "chosen lootdrop. Nothing was saved."));
        return;
    }
    if (loot_items_of != current_lootdrop_id) {
        // After a search the list no longer shows the current lootdrop: saving would replace its items.
        ui::msg_box(QStringLiteral("The item list does not show the current lootdrop any more: select the NPC or "
                                   "the lootdrop again before saving. Nothing was saved."));
        return;
    }
    if (!loot::open_shared(true))
        return;
    const bool with_table = current_loottable_id != 0 && lootid->RowCount() >= 1;
    LootSave s;
    QString problem;
    try {
        problem = read_panel(*this, with_table, loot_memory.types, s);
    } catch (const data::DbError& e) {
        problem = QStringLiteral("The loot was not saved: the column types could not be read.\n%1").arg(e.message());
    }
    if (!problem.isEmpty()) {
        ui::msg_box(problem);
        return;
    }
    help->setText(QStringLiteral("Updating Lootstuff"));
    help->repaint();
    data::Connection& c = *Module1::db_conn;
    try {
        c.BeginTrans();
        if (stored_loot_changed(with_table)) {
            c.RollbackTrans();
            return;
        }
        write_items(s);
        if (with_table) {
            help->setText(QStringLiteral("Updating Lootdrops"));
            help->repaint();
            write_loottable(s, loot_npc_id);
        }
        c.CommitTrans();
    } catch (const data::DbError& e) {
        c.RollbackTrans();
        ui::msg_box(QStringLiteral("The loot was not saved: the database refused a statement.\n%1").arg(e.message()));
        return;
    }
    remember_saved_loot(with_table);
    if (!with_table)
        return;
    c.Close();
    help->setText(kSaved);
}

// Compares the stored rows the save writes over with what the panel read; when they differ, says what changed
// and lets column 15 of the NPC's grid rows follow its stored link, so that a new selection shows the stored loot.
bool NPC_EDIT::stored_loot_changed(bool with_table)
{
    const loot::StoredLoot now = loot::read_stored(loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
    const QStringList changed =
        loot::changes(loot_memory.read, now, loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
    if (changed.isEmpty())
        return false;
    if (with_table && !now.link.isNull())
        npc_loottable_stored(loot_npc_id, qlonglong(now.link.toDouble()));
    help->clear();
    ui::msg_box(QStringLiteral("The stored loot is not what the panel read: %1. Nothing was saved, so that "
                               "the newer rows are kept; select the NPC again to see the stored loot.")
                    .arg(changed.join(QStringLiteral("; "))));
    return true;
}

// After a save the panel shows what is stored: a second save writes the same rows again.
void NPC_EDIT::remember_saved_loot(bool with_table)
{
    loot::StoredLoot now;
    try {
        now = loot::read_stored(loot_npc_id, current_loottable_id, current_lootdrop_id, with_table);
    } catch (const data::DbError&) {
        return;  // the panel keeps what it read before: the next save compares with that and says so
    }
    loot::StoredLoot& read = loot_memory.read;
    read.items = now.items;
    loot_memory.shown_items = loot::shown_cells(*lootstuff);
    if (!with_table)
        return;
    read.link = now.link;
    read.table = now.table;
    read.drops = now.drops;
    loot_memory.shown_table = loot::shown_table(*lootid, mincash->text(), maxcash->text());
}
