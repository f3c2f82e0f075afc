#include "Adventure_Tool.h"
#include "Grid_Edit.h"
#include "NPC_EDIT.h"
#include "Spawn_Editor.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "Zone_Search.h"

void wire_spawns(NPC_EDIT& w)
{
    opener::wire<Spawn_Editor>(w.spawngroupx, &w);
    opener::wire<Zone_Search>(w.find_zonex, &w);
    opener::wire<Grid_Edit>(w.gridx, &w);
    opener::wire<Adventure_Tool>(w.adv_tool, &w);
    w.show_zone_picker = [] { opener::open_window<Zone_Search>(); };
    // A mouse press on an NPC row: its id and the zone box go into the spawn group editor (loaded hidden).
    QObject::connect(&w, &NPC_EDIT::spawn_editor_source_pushed, &w, [](const QString& npc_id, const QString& zone) {
        Spawn_Editor* e = forms::get<Spawn_Editor>();
        e->npcname->setText(npc_id);
        e->zonename->setText(zone);
    });
}
