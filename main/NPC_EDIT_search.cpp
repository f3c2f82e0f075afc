#include "NPC_EDIT.h"

void NPC_EDIT::setup_search() {}
void NPC_EDIT::search_Click() {}
void NPC_EDIT::find_all_npcs_in_zone() {}
void NPC_EDIT::fill_npc_grid_row(int) {}
void NPC_EDIT::decode_columns_for_help() {}
void NPC_EDIT::help_Click() {}
