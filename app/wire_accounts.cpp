#include "NPC_EDIT.h"
#include "Wiring.h"

void wire_accounts(NPC_EDIT&) {}
