// NPCGRID editing and NPC selection.
#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Working.h"
#include "SharedDb.h"
#include "numbers.h"

using Module1::db_conn;
using Module1::db_rs;

namespace {

constexpr int kIdCol = 1;
constexpr int kNameCol = 2;
constexpr int kLoottableCol = 15;

const QString kValueError = QStringLiteral("Error in Value Range/Input!");

// A cell's text as a value to bind: an empty cell gives an empty text, not NULL.
QString bound_text(const qv::IGrid& grid, int row, int col)
{
    const QString text = grid.CellText(row, col);
    return text.isNull() ? QStringLiteral("") : text;
}

// A loot table id from a cell: its leading number, rounded; 0 when it does not fit.
qint32 loottable_of(const qv::IGrid& grid, int row)
{
    qint32 id = 0;
    return text::to_int32(grid.CellNumber(row, kLoottableCol), id) ? id : 0;
}

}  // namespace

void NPC_EDIT::NPCGRID_CellEditRequested(int, int col)
{
    if (col == kIdCol)
        ui::msg_box(QStringLiteral("Do not edit the npc ID"));
}

// The id column keeps the NPC's id: a stored new id would send the row's later edits to another NPC.
void NPC_EDIT::NPCGRID_CellEditCommitting(int, int col, qv::GridEdit& edit)
{
    if (col == kIdCol)
        edit.cancel = true;
}

// Writes the edited column of that one NPC; value and id go as texts and the server converts them. A value the
// column cannot hold is refused before it is sent, as a strict server refuses it: a lenient one would store
// something else (300 as 255) while the cell shows what was typed.
void NPC_EDIT::NPCGRID_CellEditCommitted(int row, int col)
{
    if (NPCGRID->RowCount() == 0)
        return;
    const QString column = NPCGRID->ColHeaderText(col);
    if (!npc_grid_captions().contains(column)) {
        ui::msg_box(kValueError);
        return;
    }
    ui::Working busy(this);
    Module1::open_db_connection(db_rs, db_conn);
    try {
        const QString value = bound_text(*NPCGRID, row, col);
        if (!npc_types_columns.misfit(db_conn, QStringLiteral("npc_types"), column, value).isEmpty()) {
            ui::msg_box(kValueError);
            return;
        }
        db_conn->Execute(QStringLiteral("UPDATE npc_types SET `%1` = ? WHERE id = ?").arg(column),
                         {value, bound_text(*NPCGRID, row, kIdCol)});
        db_conn->Close();
    } catch (const data::DbError& e) {
        busy.end();
        // Another session's row is no fault of the value: said in words.
        ui::msg_box(e.lock_conflict() ? shared_db::other_session_text(QStringLiteral("Writing %1").arg(column), {},
                                                                      QStringLiteral("Edit the cell again"))
                                      : kValueError);
    }
}

void NPC_EDIT::NPCGRID_CellMouseEvent(int, int row, int col)
{
    show_column_button(col);
    select_by_mouse(row, col);
    refresh_column_button();
}

void NPC_EDIT::select_by_mouse(int row, int col)
{
    if (row < 1 || row > NPCGRID->RowCount() || col == kIdCol)
        return;
    try {
        curr_NPC->setText(NPCGRID->CellText(row, kNameCol));
        Module1::current_loottable_id = loottable_of(*NPCGRID, row);
        load_loottable_grids();
        load_lootdrop_items();
        decode_columns_for_help(row, col);
        push_selection_to_copier(NPCGRID->CellText(row, kIdCol));
        push_selection_to_spawn_editor(NPCGRID->CellText(row, kIdCol), zone_text->text());
    } catch (const data::DbError& e) {
        report_db_failure(e.message());
    }
}

void NPC_EDIT::NPCGRID_GridKeyEvent()
{
    select_by_key();
    refresh_column_button();
}

void NPC_EDIT::select_by_key()
{
    const int col = NPCGRID->CurCol();
    const int row = NPCGRID->CurRow();
    if (row < 1)
        return;
    try {
        Module1::current_loottable_id = loottable_of(*NPCGRID, row);
        load_loottable_grids();
        load_lootdrop_items();
        curr_NPC->setText(NPCGRID->CellText(row, kNameCol));
        decode_columns_for_help(row, col);
        push_selection_to_copier(NPCGRID->CellText(row, kIdCol));
    } catch (const data::DbError& e) {
        report_db_failure(e.message());
    }
}

void NPC_EDIT::push_selection_to_copier(const QString& npc_id)
{
    // The wiring writes the NPC id into the copier's src_id.
    emit copier_source_pushed(npc_id);
}

void NPC_EDIT::push_selection_to_spawn_editor(const QString& npc_id, const QString& zone)
{
    // The wiring writes the NPC id into the spawn group editor's npcname and the zone into its zonename.
    emit spawn_editor_source_pushed(npc_id, zone);
}
