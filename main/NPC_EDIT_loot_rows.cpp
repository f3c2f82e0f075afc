/*
 * Edits the loot panel's two grids, lootid and lootstuff, while the shown SQL only reads;
 * save_loot later writes the rows. current_lootdrop_id links the grids: removing its lootdrop
 * moves it to the first remaining row and reloads that row's items.
 */
#include "NPC_EDIT.h"

#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "loot_cells.h"
#include "loot_db.h"

#include <QTime>
#include <cmath>

using Module1::current_lootdrop_id;
using Module1::db_rs;

void NPC_EDIT::lootid_minus_Click()
{
    if (current_lootdrop_id == 0)
        return;
    for (int row = 1; row <= lootid->RowCount(); ++row) {
        if (loot::cell_int(*lootid, row, 1) == current_lootdrop_id) {
            // Stops at the first match, since removal changes the row count the loop runs on.
            lootid->RemoveRow(row);
            break;
        }
    }
    // Cleared first, so an emptied list leaves 0, which lootdrop_ready refuses to save under.
    current_lootdrop_id = 0;
    lootstuff->Clear();
    if (lootid->RowCount() == 0)
        return;
    current_lootdrop_id = loot::cell_int(*lootid, 1, 1);
    if (current_lootdrop_id != 0)
        load_lootdrop_items(current_lootdrop_id);
}

void NPC_EDIT::lootstuff_add_Click()
{
    if (Module1::current_loottable_id == 0)
        return;
    // The row is added before the query, so an empty result or a database error must remove it
    // again.
    int row = lootstuff->CurRow();
    if (row != 0)
        lootstuff->AddRow(row);
    else
        row = lootstuff->AddRow();
    try {
        if (!loot::open_shared(false))
            throw data::DbError(QStringLiteral("no connection"), QString());
        db_rs->Open(QStringLiteral("SELECT id,name FROM items WHERE items.name LIKE '%cloth%' and id<'2000'"),
                    Module1::db_conn);
        Module1::record_count = db_rs->RecordCount();
        if (Module1::record_count == 0) {
            db_rs->Close();
            lootstuff->RemoveRow(row);
            ui::msg_box(QStringLiteral("No item below id 2000 has cloth in its name: no row was added."));
            return;
        }
        qv_random::seed(quint32(QTime::currentTime().msecsSinceStartOfDay()));
        // Scales the random number to an offset: 0.5 with 5 records gives floor(2.5) = 2.
        db_rs->Move(int(std::floor(qv_random::rnd() * Module1::record_count)));
        const QVariant values[] = {db_rs->Fields(0), db_rs->text(1), QStringLiteral("NO"), 100, 1, 0, 127, 1};
        for (int col = 1; col <= 8; ++col)
            lootstuff->setCellValue(row, col, values[col - 1]);
        db_rs->Close();
    } catch (const data::DbError&) {
        lootstuff->RemoveRow(row);
    }
}

void NPC_EDIT::lootstuff_minus_Click()
{
    int& row = Module1::loot_item_row;
    if (row < 1 || row > lootstuff->RowCount())
        return;
    lootstuff->RemoveRow(row);
    // Written through the reference into Module1: removing row 3 leaves 2, removing row 1 leaves
    // 0, which the range check ignores.
    row = std::max(row - 1, 0);
}
