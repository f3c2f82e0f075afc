#include "NPC_EDIT.h"

void NPC_EDIT::setup_loot() {}
void NPC_EDIT::load_loottable_grids() {}
void NPC_EDIT::load_lootdrop_items() {}
void NPC_EDIT::NEW_LOOTDROP_ID_MAKE() {}
void NPC_EDIT::Create_New_Loot_id_Click() {}
void NPC_EDIT::Create_New_Loottable_id_Click() {}
void NPC_EDIT::save_loot() {}
