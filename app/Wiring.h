#pragma once

class NPC_EDIT;

// Connects the main window's entries, buttons, hooks and pushes to the tool windows, one function per
// tool folder. An entry is switched on only where a window stands behind it.
void wire_npc_tools(NPC_EDIT& w);
void wire_loot(NPC_EDIT& w);
void wire_spawns(NPC_EDIT& w);
void wire_merchants_spells(NPC_EDIT& w);
void wire_accounts(NPC_EDIT& w);

// All of the above, in the order of the folders.
void wire_all(NPC_EDIT& w);
