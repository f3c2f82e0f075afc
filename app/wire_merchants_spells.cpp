#include "ALL_NPC_SPELL_LIST.h"
#include "Merchant_Editor.h"
#include "NPC_EDIT.h"
#include "Spell_Lists.h"
#include "WindowOpener.h"
#include "Wiring.h"

void wire_merchants_spells(NPC_EDIT& w)
{
    w.spellx->setEnabled(true);
    QObject::connect(w.spellx, &QAction::triggered, &w, [&w] { opener::open_spell_list_editor<Spell_Lists>(w.ddx); });
    opener::wire<ALL_NPC_SPELL_LIST>(w.npc_spell_list, &w);
    w.open_spell_list_overview = [] { opener::open_window<ALL_NPC_SPELL_LIST>(); };
    opener::wire<Merchant_Editor>(w.merchx, &w);
    w.open_merchant_editor = [] { opener::open_window<Merchant_Editor>(); };
}
