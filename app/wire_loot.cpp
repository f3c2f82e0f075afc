#include "Item_Search.h"
#include "Item_Stats.h"
#include "NPC_EDIT.h"
#include "WindowOpener.h"
#include "Wiring.h"

void wire_loot(NPC_EDIT& w)
{
    opener::wire<Item_Search>(w.find_itemx, &w);
    w.itm_stsX->setEnabled(true);
    QObject::connect(w.itm_stsX, &QAction::triggered, &w, [] { opener::open_item_stats<Item_Stats>(); });
    w.show_item_finder = [] { opener::open_window<Item_Search>(); };
    w.show_item_stats = [](qint32 id) {
        qint16 kind = 0;
        forms::get<Item_Stats>()->show_stats(id, kind);
    };
}
