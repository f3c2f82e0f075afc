#include "NPC_EDIT.h"
#include "Wiring.h"

void wire_npc_tools(NPC_EDIT&) {}
