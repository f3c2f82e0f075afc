#include "NPC_EDIT.h"
#include "Wiring.h"

void wire_merchants_spells(NPC_EDIT&) {}
