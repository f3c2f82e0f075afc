#include "Wiring.h"

void wire_all(NPC_EDIT& w)
{
    wire_npc_tools(w);
    wire_loot(w);
    wire_spawns(w);
    wire_merchants_spells(w);
    wire_accounts(w);
}
