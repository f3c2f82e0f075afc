#include "NPC_EDIT.h"

void NPC_EDIT::make_merchant_from_request() {}
