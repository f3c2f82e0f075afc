#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "loot_cells.h"
#include "loot_db.h"

using Module1::current_loottable_id;
using Module1::db_conn;
using Module1::db_rs;

void NPC_EDIT::load_loottable_grids()
{
    const bool opened = loot::open_shared(true);
    mincash->setText(QStringLiteral("0"));
    maxcash->setText(QStringLiteral("0"));
    lootid->Clear();
    lootstuff->Clear();
    loot_items_of = -1;
    repaint();
    Module1::current_lootdrop_id = 0;
    const int npc_row = NPCGRID->CurRow();
    loot_npc_id = npc_row > 0 ? loot::cell_int(*NPCGRID, npc_row, 1) : 0;
    if (current_loottable_id == 0 || !opened)
        return;
    try {
        db_rs->Open(QStringLiteral("SELECT * FROM loottable WHERE id=?"), db_conn, data::CursorType::Static,
                    data::LockType::Optimistic, {current_loottable_id});
        if (db_rs->RecordCount() > 0) {
            mincash->setText(db_rs->text(2));
            maxcash->setText(db_rs->text(3));
        }
        db_rs->Close();
        db_rs->Open(QStringLiteral("SELECT * FROM loottable_entries WHERE loottable_id=?"), db_conn,
                    data::CursorType::Static, data::LockType::Optimistic, {current_loottable_id});
        Module1::record_count = db_rs->RecordCount();
        if (Module1::record_count == 0)
            return;
        lootid->setRowCount(Module1::record_count);
        for (int row = 1; !db_rs->Eof(); ++row, db_rs->MoveNext()) {
            lootid->setCellValue(row, 1, db_rs->Fields(QStringLiteral("lootdrop_id")).toString());
            lootid->setCellValue(row, 2, db_rs->Fields(QStringLiteral("multiplier")));
            lootid->setCellValue(row, 3, db_rs->Fields(QStringLiteral("mindrop")));
            lootid->setCellValue(row, 4, db_rs->Fields(QStringLiteral("droplimit")));
            lootid->setCellValue(row, 5, db_rs->Fields(QStringLiteral("probability")));
        }
        db_rs->Close();
        Module1::current_lootdrop_id = loot::cell_int(*lootid, 1, 1);
    } catch (const data::DbError&) {
        // The panel keeps what was loaded so far.
    }
}

void NPC_EDIT::load_lootdrop_items() { load_lootdrop_items(Module1::current_lootdrop_id); }

void NPC_EDIT::reload_loot_panel()
{
    if (current_loottable_id == 0)
        return;
    qint32 lootdrop = Module1::current_lootdrop_id;  // the tools leave the current ids as they were
    load_loottable_grids();
    Module1::current_lootdrop_id = lootdrop;
    load_lootdrop_items(Module1::current_lootdrop_id);
}

// Items whose item row is gone are listed too, with an empty name, so that a save keeps them.
void NPC_EDIT::load_lootdrop_items(qint32& lootdrop_id)
{
    lootstuff->Clear();
    loot_items_of = -1;
    if (current_loottable_id == 0) {
        lootdrop_id = 0;
        return;
    }
    if (!loot::open_shared(true))
        return;
    try {
        fill_lootstuff(lootdrop_id);
        loot_items_of = lootdrop_id;
    } catch (const data::DbError&) {
        lootstuff->Clear();
    }
}

void NPC_EDIT::fill_lootstuff(qint32 lootdrop_id)
{
    db_rs->Open(QStringLiteral("SELECT e.item_id, i.name, e.equip_item, e.chance, e.item_charges, "
                               "e.npc_min_level, e.npc_max_level, e.multiplier FROM lootdrop_entries e "
                               "LEFT JOIN items i ON i.id = e.item_id WHERE e.lootdrop_id=?"),
                db_conn, data::CursorType::Static, data::LockType::Optimistic, {lootdrop_id});
    Module1::record_count = db_rs->RecordCount();
    lootstuff->setRowCount(Module1::record_count);
    for (int row = 1; !db_rs->Eof(); ++row, db_rs->MoveNext()) {
        lootstuff->setCellValue(row, 1, db_rs->Fields(0));
        lootstuff->setCellValue(row, 2, db_rs->text(1));
        const QVariant equip = db_rs->Fields(2);
        if (!equip.isNull() && (equip.toLongLong() == 0 || equip.toLongLong() == 1))
            lootstuff->setCellValue(row, 3, equip.toLongLong() == 1 ? QStringLiteral("YES") : QStringLiteral("NO"));
        for (int col = 4; col <= 8; ++col)
            lootstuff->setCellValue(row, col, db_rs->Fields(col - 1));
    }
    db_rs->Close();
}

void NPC_EDIT::lootstuff_CellEditCommitted(int row, int)
{
    const QString not_found = QStringLiteral("This id does not exist in the database");
    double id = 0;
    if (!loot::cell_number(*lootstuff, row, 1, id) || !loot::open_shared(false)) {
        ui::msg_box(not_found);
        return;
    }
    try {
        db_rs->Open(QStringLiteral("SELECT name FROM items WHERE id=?"), db_conn, data::CursorType::Static,
                    data::LockType::Optimistic, {id});
        if (db_rs->RecordCount() > 0)
            lootstuff->setCellValue(row, 2, db_rs->text(0));
        const bool found = db_rs->RecordCount() > 0;
        db_rs->Close();
        if (!found)
            ui::msg_box(not_found);
    } catch (const data::DbError&) {
        ui::msg_box(not_found);
    }
}
