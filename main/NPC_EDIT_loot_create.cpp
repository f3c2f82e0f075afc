/*
 * Creates loot for the NPC selected in NPCGRID: a lootdrop with one starter item, or a loottable
 * together with its first such lootdrop. Both routes use make_new_lootdrop, which links the
 * lootdrop into the table named by current_loottable_id and then reloads the panel. The loottable
 * route inserts its own row, makes that id current, adds the lootdrop and links the NPC last, so a
 * failure before that step leaves the NPC's stored link as it was.
 */
#include "NPC_EDIT.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "loot_cells.h"
#include "loot_db.h"
#include "loot_save_check.h"
#include "Working.h"
#include "new_rows.h"

using Module1::current_loottable_id;
using Module1::db_conn;

namespace {

const QString kSelectNpcFirst = QStringLiteral("Select an NPC first!");

// Links lootdrop d into the loot table and gives it its name and first item, all or nothing, parents first.
void add_lootdrop_rows(qint32 loottable_id, qint64 d, const QVariant& item_id)
{
    // Each entry ends with a condition and its values that pick out the row being inserted. For
    // loottable 50 and lootdrop 900, the link 50 to 900 gets probability 100, the lootdrop is
    // named custom_entry_50, and its item gets chance 100 for levels 0 to 127.
    new_rows::insert_all(
        {{QStringLiteral("loottable_entries"),
          QStringLiteral("loottable_id, lootdrop_id, multiplier, probability, droplimit, mindrop"),
          {loottable_id, d, 1, 100, 1, 0},
          QStringLiteral("loottable_id = ? AND lootdrop_id = ?"),
          {loottable_id, d}},
         {QStringLiteral("lootdrop"), QStringLiteral("id, name"),
          {d, QStringLiteral("custom_entry_%1").arg(loottable_id)}, QStringLiteral("id = ?"), {d}},
         {QStringLiteral("lootdrop_entries"),
          QStringLiteral("lootdrop_id, item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, "
                         "multiplier"),
          {d, item_id, 1, 1, 100, 0, 127, 1},
          QStringLiteral("lootdrop_id = ? AND item_id = ?"),
          {d, item_id}}});
}

// The first free id of a kind, on the shared connection opened anew.
std::optional<qint64> first_free(const QString& prefix)
{
    // The callers' prefixes stop right after "id=", ready for a candidate number to follow.
    return Module1::find_free_id(prefix);
}

}  // namespace

// The slot passes no failure pointer, so a failure here is shown in a message box.
void NPC_EDIT::NEW_LOOTDROP_ID_MAKE() { make_new_lootdrop(); }

void NPC_EDIT::Create_New_Loot_id_Click() { NEW_LOOTDROP_ID_MAKE(); }

// Returns true once the lootdrop is stored and shown. With a failure pointer the reason goes to
// the caller, who can add it to a message of its own; without one it is shown here. It returns
// false only before the reload, so a failed call leaves both loot grids untouched.
bool NPC_EDIT::make_new_lootdrop(QString* failure)
{
    auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        else
            ui::msg_box(why);
        return false;
    };
    // Row 0 means no NPC is selected; an NPC whose loottable id is 0 gets the same message, as
    // there is no table to link into.
    if (NPCGRID->CurRow() == 0 || current_loottable_id == 0)
        return fail(kSelectNpcFirst);
    // Does not go through fail, which without a failure pointer would show a second message for
    // the same error.
    if (!loot::open_shared(false)) {  // the connection failure has been shown
        if (failure)
            *failure = QStringLiteral("The database could not be reached.");
        return false;
    }
    ui::Working busy(this);
    qint64 d = 0;
    try {
        // Looked up before an id is sought, so a missing item ends the attempt with nothing
        // written.
        const QVariant dagger = loot::scalar(QStringLiteral("SELECT id FROM items WHERE name='rusty dagger'"));
        if (dagger.isNull())
            return fail(QStringLiteral("No item is named \"rusty dagger\": a new lootdrop starts with that item, so "
                                       "no lootdrop was made."));
        d = *free_ids::make_with_free_id([] { return first_free(QStringLiteral("SELECT id FROM lootdrop WHERE id=")); },
                                         [&](qint64 id) { add_lootdrop_rows(current_loottable_id, id, dagger); });
    } catch (const data::DbError& e) {
        return fail(QStringLiteral("The new lootdrop could not be made; nothing was added.\n%1")
                        .arg(shared_db::refusal_reason(e)));
    } catch (const free_ids::Taken& t) {
        return fail(shared_db::id_taken_text(QStringLiteral("The new lootdrop"), QStringLiteral("lootdrop"), t.id));
    }
    // The panel still shows the same NPC's loot, wherever the NPC grid's current row has moved to.
    load_loottable_grids_of(loot_npc_id, true);
    // Has to follow the reload, which sets the current lootdrop to the first row of the table; set
    // earlier, the new id would be lost and another lootdrop's items shown.
    Module1::current_lootdrop_id = qint32(d);
    load_lootdrop_items(Module1::current_lootdrop_id);
    repaint();
    return true;
}

void NPC_EDIT::Create_New_Loottable_id_Click()
{
    const int row = NPCGRID->CurRow();
    if (row == 0) {
        ui::msg_box(kSelectNpcFirst);
        return;
    }
    if (!loot::open_shared(true))
        return;
    ui::Working busy(this);
    // What a creation that fails part-way puts back.
    const qint32 old_table = current_loottable_id;
    // The cash texts, the shared id and the grid's link in column 15 are all that changes before
    // the lootdrop is made, so these four values are enough to undo a failure.
    const QString old_min = mincash->text(), old_max = maxcash->text();
    const QVariant old_link = NPCGRID->CellValue(row, 15);
    qint32 id = 0;
    try {
        QString refused;
        id = qint32(*free_ids::make_with_free_id(
            [] { return first_free(QStringLiteral("SELECT id FROM loottable WHERE id=")); },
            [&](qint64 free) {
                const QString tag = Module1::loottable_name_tag;
                // With no tag, zone abc and free id 812 give abc_812; a tag is used unchanged, so
                // tables made under the same tag share a name.
                const QString name = tag.isEmpty() ? QStringLiteral("%1_%2").arg(zone_text->text()).arg(free) : tag;
                // A lenient server would cut a name too long for the column.
                refused = loot::check_loottable_name(name, loot_memory.types);
                if (refused.isEmpty())
                    db_conn->Execute(QStringLiteral("INSERT INTO loottable (id, name, mincash, maxcash, avgcoin) "
                                                    "VALUES (?, ?, 1, 1000, 0)"),
                                     {free, name});
            }));
        // A refused name skips the insert, so id then belongs to no new row and must not be used.
        // The shared id and the cash texts are set only after this test, which leaves this exit
        // and the two catches below with nothing to put back.
        if (!refused.isEmpty()) {
            ui::msg_box(refused);
            return;
        }
        // Must be set before make_new_lootdrop, which takes the table to link into from this
        // shared id.
        current_loottable_id = id;
        mincash->setText(QStringLiteral("1"));
        maxcash->setText(QStringLiteral("1000"));
    } catch (const data::DbError& e) {
        ui::msg_box(QStringLiteral("The new loottable could not be made.\n%1").arg(shared_db::refusal_reason(e)));
        return;
    } catch (const free_ids::Taken& t) {
        ui::msg_box(shared_db::id_taken_text(QStringLiteral("The new loottable"), QStringLiteral("loottable"), t.id));
        return;
    }
    NPCGRID->setCellValue(row, 15, current_loottable_id);
    QString why;
    // Passing why keeps the inner failure out of a box of its own; it becomes part of the single
    // message below.
    if (!make_new_lootdrop(&why)) {
        current_loottable_id = old_table;
        mincash->setText(old_min);
        maxcash->setText(old_max);
        NPCGRID->setCellValue(row, 15, old_link);
        QString left;
        try {
            if (loot::open_shared(false)) {
                // The loottable row was inserted by its own statement, outside the lootdrop's
                // all-or-nothing set, so it has to be deleted separately. No NPC refers to it yet,
                // because the link is written further down.
                db_conn->Execute(QStringLiteral("DELETE FROM loottable WHERE id=?"), {id});
                db_conn->Close();
            } else {
                left = QStringLiteral("\nThe empty loottable %1 is left in the database, linked to no NPC.").arg(id);
            }
        } catch (const data::DbError& e) {
            left = QStringLiteral("\nThe empty loottable %1 is left in the database, linked to no NPC.\n%2")
                       .arg(id)
                       .arg(e.message());
        }
        ui::msg_box(QStringLiteral("The new loottable could not be made: its first lootdrop failed. The NPC keeps "
                                   "its loottable.\n%1%2")
                        .arg(why, left));
        return;
    }
    const qint32 npc_id = loot::cell_int(*NPCGRID, NPCGRID->CurRow(), 1);
    loot_npc_id = npc_id;  // the panel now shows this NPC's new loot table
    try {
        if (loot::open_shared(false)) {
            db_conn->Execute(QStringLiteral("UPDATE npc_types SET loottable_id=? WHERE id=?"),
                             {current_loottable_id, npc_id});
            // The reload inside make_new_lootdrop read the stored link before this update, so the
            // remembered value is replaced by the one just written.
            loot_memory.read.link = double(current_loottable_id);
            db_conn->Close();
            return;
        }
    } catch (const data::DbError& e) {
        ui::msg_box(
            QStringLiteral("The NPC could not be linked to the new loottable.\n%1").arg(shared_db::refusal_reason(e)));
    }
    // Reached when the connection did not open or the update was refused. The new loottable and
    // its lootdrop stay stored and shown, while the link is read anew from the NPC's row; if that
    // read fails too, it is remembered as empty.
    remember_loot_link();  // the save compares the link as it is stored
}
