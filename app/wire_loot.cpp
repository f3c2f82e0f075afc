#include "NPC_EDIT.h"
#include "Wiring.h"

void wire_loot(NPC_EDIT&) {}
