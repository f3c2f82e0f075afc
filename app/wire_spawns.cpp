#include "NPC_EDIT.h"
#include "Wiring.h"

void wire_spawns(NPC_EDIT&) {}
