#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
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
    const bool with_table = current_loottable_id != 0 && lootid->RowCount() >= 1;
    LootSave s;
    const QString tag = Module1::loottable_name_tag;
    s.name = tag.isEmpty() ? curr_NPC->text() : tag + QStringLiteral("_") + curr_NPC->text();
    QString problem = loot::read_item_rows(*lootstuff, s.items);
    if (problem.isEmpty() && with_table) {
        problem = loot::read_lootdrop_rows(*lootid, s.drops);
        if (problem.isEmpty())
            problem = loot::read_cash(QStringLiteral("Min Cash"), mincash->text(), s.mincash);
        if (problem.isEmpty())
            problem = loot::read_cash(QStringLiteral("Max Cash"), maxcash->text(), s.maxcash);
        if (problem.isEmpty())
            problem = loot::check_loottable_name(s.name);
    }
    if (!problem.isEmpty()) {
        ui::msg_box(problem);
        return;
    }
    help->setText(QStringLiteral("Updating Lootstuff"));
    help->repaint();
    if (!loot::open_shared(true))
        return;
    data::Connection& c = *Module1::db_conn;
    try {
        c.BeginTrans();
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
    if (!with_table)
        return;
    c.Close();
    help->setText(kSaved);
}
