#include "Item_Search.h"
#include "Item_Stats.h"
#include "Loot_Distribution_Tool.h"
#include "NPC_EDIT.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "all_loot_in_zone.h"
#include "loot_tool.h"
#include "mass_add_loot.h"

#include "ButtonEx.h"

void wire_loot(NPC_EDIT& w)
{
    opener::wire<Item_Search>(w.find_itemx, &w);
    opener::wire<Loot_Distribution_Tool>(w.distribx, &w);
    w.itm_stsX->setEnabled(true);
    QObject::connect(w.itm_stsX, &QAction::triggered, &w, [] { opener::open_item_stats<Item_Stats>(); });
    w.show_item_finder = [] { opener::open_window<Item_Search>(); };
    w.show_item_stats = [](qint32 id) {
        qint16 kind = 0;
        forms::get<Item_Stats>()->show_stats(id, kind);
    };
    opener::wire<loot_tool>(w.Distribute_LOOTDROP, &w);
    // The main window checks the zone and the loot table before it calls these.
    w.show_all_loot_in_zone = [] { opener::open_window<all_loot_in_zone>(); };
    w.loot_in_zone->setEnabled(true);
    w.show_mass_add_loot = [] { opener::open_window<mass_add_loot>(); };
    w.mass_add_lootz->setEnabled(true);
}
