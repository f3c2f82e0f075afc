/*
 * Connects the loot panel's grids, buttons and actions to their handlers and carries out the
 * simpler ones. A click in lootid makes that row's lootdrop current and loads its items into
 * lootstuff; selecting there records the row and can pass its item id to show_item_stats. The
 * current ids live in Module1, shared with the code that creates and loads loot. Other windows are
 * reached through callbacks such as show_item_finder, tested before each call because they may be
 * unset.
 */
#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "MessageBox.h"
#include "Module1.h"
#include "loot_cells.h"

#include <QAction>

void NPC_EDIT::setup_loot()
{
    connect(lootid, &qv::IGrid::CellMouseEvent, this, &NPC_EDIT::lootid_CellMouseEvent);
    connect(lootstuff, &qv::IGrid::CellEditCommitted, this, &NPC_EDIT::lootstuff_CellEditCommitted);
    connect(lootstuff, &qv::IGrid::CellEditRequested, this, &NPC_EDIT::lootstuff_CellEditRequested);
    connect(lootstuff, &qv::IGrid::CellMouseEvent, this, &NPC_EDIT::lootstuff_CellMouseEvent);
    connect(lootstuff, &qv::IGrid::GridKeyEvent, this, &NPC_EDIT::lootstuff_GridKeyEvent);

    connect(LiteBtnCtrl3, &ButtonEx::Click, this, &NPC_EDIT::save_loot);
    connect(lootid_add, &ButtonEx::Click, this, &NPC_EDIT::NEW_LOOTDROP_ID_MAKE);
    connect(lootid_minus, &ButtonEx::Click, this, &NPC_EDIT::lootid_minus_Click);
    connect(lootstuff_add, &ButtonEx::Click, this, &NPC_EDIT::lootstuff_add_Click);
    connect(lootstuff_minus, &ButtonEx::Click, this, &NPC_EDIT::lootstuff_minus_Click);
    connect(mass_add_lootz, &ButtonEx::Click, this, &NPC_EDIT::mass_add_lootz_Click);

    struct Entry {
        QAction* action;
        void (NPC_EDIT::*handler)();
    };
    const Entry entries[] = {{Create_New_Loot_id, &NPC_EDIT::Create_New_Loot_id_Click},
                             {Create_New_Loottable_id, &NPC_EDIT::Create_New_Loottable_id_Click},
                             {Loottable_name_tag, &NPC_EDIT::Loottable_name_tag_Click},
                             {repair_loottablesx, &NPC_EDIT::repair_loottablesx_Click}};
    // An action added to the table is both enabled and connected by this loop.
    for (const Entry& e : entries) {
        e.action->setEnabled(true);
        connect(e.action, &QAction::triggered, this, e.handler);
    }
    // Switched on by the wiring in app/, which puts the window behind show_all_loot_in_zone.
    connect(loot_in_zone, &QAction::triggered, this, &NPC_EDIT::loot_in_zone_Click);
}

void NPC_EDIT::lootid_CellMouseEvent(int, int row, int)
{
    if (row < 1 || row > lootid->RowCount())
        return;
    Module1::current_lootdrop_id = loot::cell_int(*lootid, row, 1);
    // The shared id goes in by reference: with no current loottable the loader sets it back to 0.
    load_lootdrop_items(Module1::current_lootdrop_id);
}

void NPC_EDIT::lootstuff_CellEditRequested(int, int col)
{
    // Column 2 holds the item's name, which is looked up from the id in column 1.
    if (col == 2 && show_item_finder)
        show_item_finder();
}

void NPC_EDIT::lootstuff_CellMouseEvent(int, int row, int) { select_loot_item_row(row); }

void NPC_EDIT::lootstuff_GridKeyEvent() { select_loot_item_row(lootstuff->CurRow()); }

void NPC_EDIT::select_loot_item_row(int row)
{
    // Stored even when it is below 1, so a reader of loot_item_row has to check the range itself.
    Module1::loot_item_row = row;
    if (row >= 1 && Module1::item_stats_follow && show_item_stats)
        show_item_stats(loot::cell_int(*lootstuff, row, 1));
}

void NPC_EDIT::Loottable_name_tag_Click()
{
    // While the tag is empty, Create_New_Loottable_id_Click builds the name from the zone and the
    // new id.
    Module1::loottable_name_tag = ui::input_box(QStringLiteral("New loottable name tag - "));
}

void NPC_EDIT::loot_in_zone_Click()
{
    const QString zone = zone_text->text();
    if (zone.isEmpty() || zone == QLatin1String("ALL")) {
        ui::msg_box(QStringLiteral("A ZONE is needed!"));
        return;
    }
    if (show_all_loot_in_zone)
        show_all_loot_in_zone();
}

void NPC_EDIT::mass_add_lootz_Click()
{
    // An id of 0 means that no loottable is current, so there is nothing to add to.
    if (Module1::current_loottable_id != 0 && show_mass_add_loot)
        show_mass_add_loot();
}
