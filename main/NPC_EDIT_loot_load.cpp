#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "loot_cells.h"
#include "loot_db.h"

using Module1::current_loottable_id;
using Module1::db_conn;
using Module1::db_rs;

bool NPC_EDIT::loot_panel_edited() const
{
    return loot::shown_table(*lootid, mincash->text(), maxcash->text()) != loot_memory.shown_table ||
           loot::shown_cells(*lootstuff) != loot_memory.shown_items;
}

void NPC_EDIT::load_loottable_grids()
{
    const int npc_row = NPCGRID->CurRow();
    load_loottable_grids_of(npc_row > 0 ? loot::cell_int(*NPCGRID, npc_row, 1) : 0, true);
}

// The stored link of the panel's NPC, as the save compares it.
void NPC_EDIT::remember_loot_link()
{
    loot_memory.read.link = QVariant();
    if (loot_npc_id == 0)
        return;
    try {
        loot_memory.read.link =
            loot::kept_number(loot::scalar(QStringLiteral("SELECT loottable_id FROM npc_types WHERE id=?"), {loot_npc_id}));
    } catch (const data::DbError&) {
    }
}

// The panel shows the current loot table for the NPC `npc_id`; read_link: read that NPC's stored link anew.
void NPC_EDIT::load_loottable_grids_of(qint32 npc_id, bool read_link)
{
    const bool opened = loot::open_shared(true);
    mincash->setText(QStringLiteral("0"));
    maxcash->setText(QStringLiteral("0"));
    lootid->Clear();
    lootstuff->Clear();
    loot_items_of = -1;
    repaint();
    Module1::current_lootdrop_id = 0;
    loot_npc_id = npc_id;
    loot::StoredLoot& read = loot_memory.read;
    read.table.reset();
    read.drops.clear();
    if (current_loottable_id != 0 && opened) {
        if (read_link)
            remember_loot_link();
        fill_loottable_grids();
    }
    loot_memory.shown_table = loot::shown_table(*lootid, mincash->text(), maxcash->text());
}

void NPC_EDIT::fill_loottable_grids()
{
    loot::StoredLoot& read = loot_memory.read;
    try {
        db_rs->Open(QStringLiteral("SELECT * FROM loottable WHERE id=?"), db_conn, data::CursorType::Static,
                    data::LockType::Optimistic, {current_loottable_id});
        if (db_rs->RecordCount() > 0) {
            mincash->setText(db_rs->text(2));
            maxcash->setText(db_rs->text(3));
            read.table = QVariantList{loot::kept_text(db_rs->Fields(QStringLiteral("name"))),
                                      loot::kept_number(db_rs->Fields(QStringLiteral("mincash"))),
                                      loot::kept_number(db_rs->Fields(QStringLiteral("maxcash")))};
        }
        db_rs->Close();
        db_rs->Open(QStringLiteral("SELECT * FROM loottable_entries WHERE loottable_id=?"), db_conn,
                    data::CursorType::Static, data::LockType::Optimistic, {current_loottable_id});
        Module1::record_count = db_rs->RecordCount();
        if (Module1::record_count == 0)
            return;
        lootid->setRowCount(Module1::record_count);
        static const char* const names[] = {"lootdrop_id", "multiplier", "mindrop", "droplimit", "probability"};
        for (int row = 1; !db_rs->Eof(); ++row, db_rs->MoveNext()) {
            QVariantList values;
            for (int col = 1; col <= 5; ++col) {
                const QVariant v = db_rs->Fields(QLatin1String(names[col - 1]));
                lootid->setCellValue(row, col, col == 1 ? QVariant(v.toString()) : v);
                values << loot::kept_number(v);
            }
            // lootdrop_id, multiplier, probability, droplimit, mindrop
            read.drops << QVariantList{values[0], values[1], values[4], values[3], values[2]};
        }
        db_rs->Close();
        Module1::current_lootdrop_id = loot::cell_int(*lootid, 1, 1);
    } catch (const data::DbError&) {
        // The panel keeps what was loaded so far.
    }
}

void NPC_EDIT::load_lootdrop_items() { load_lootdrop_items(Module1::current_lootdrop_id); }

// A tool changed loot behind the panel: the panel shows the stored loot anew for the same NPC, unless it is
// empty (a search emptied it, or nothing was loaded) or holds edits not saved yet, which stay; the save then
// compares the stored rows with what the panel read. The loot table id and the NPC's link as read stay; so does
// the lootdrop shown, unless the tool took it out of the loot table (then the first one is shown, as a load does).
void NPC_EDIT::reload_loot_panel()
{
    if (current_loottable_id == 0 || loot_items_of == -1 || loot_panel_edited())
        return;
    show_stored_loot(false);
}

void NPC_EDIT::show_stored_loot(bool read_link)
{
    const qint32 lootdrop = Module1::current_lootdrop_id;
    load_loottable_grids_of(loot_npc_id, read_link);
    for (int row = 1; row <= lootid->RowCount(); ++row)
        if (loot::cell_int(*lootid, row, 1) == lootdrop)
            Module1::current_lootdrop_id = lootdrop;
    load_lootdrop_items(Module1::current_lootdrop_id);
}

void NPC_EDIT::npc_loottable_stored(qint64 npc_id, const QVariant& loottable_id)
{
    if (npc_id == 0)
        return;
    for (int row = 1; row <= NPCGRID->RowCount(); ++row)
        if (!NPCGRID->CellIsEmpty(row, 1) && qRound64(NPCGRID->CellNumber(row, 1)) == npc_id)
            NPCGRID->setCellValue(row, 15, loottable_id);
}

// Items whose item row is gone are listed too, with an empty name, so that a save keeps them.
void NPC_EDIT::load_lootdrop_items(qint32& lootdrop_id)
{
    lootstuff->Clear();
    loot_items_of = -1;
    loot_memory.read.items.clear();
    if (current_loottable_id == 0)
        lootdrop_id = 0;
    else if (loot::open_shared(true)) {
        try {
            fill_lootstuff(lootdrop_id);
            loot_items_of = lootdrop_id;
        } catch (const data::DbError&) {
            lootstuff->Clear();
            loot_memory.read.items.clear();
        }
    }
    loot_memory.shown_items = loot::shown_cells(*lootstuff);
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
        // item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, multiplier
        QVariantList read;
        for (int field : {0, 4, 2, 3, 5, 6, 7})
            read << loot::kept_number(db_rs->Fields(field));
        loot_memory.read.items << read;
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
