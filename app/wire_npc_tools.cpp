#include "ButtonEx.h"
#include "Copy_NPC.h"
#include "Edit_NPC.h"
#include "NPC_EDIT.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "npc_range.h"

void wire_npc_tools(NPC_EDIT& w)
{
    opener::wire<Edit_NPC>(w.NPC_Editing_Tool, &w);
    opener::wire_modal<npc_range>(w.avail_npcids, &w);
    w.LiteBtnCtrl1->setEnabled(true);
    QObject::connect(w.LiteBtnCtrl1, &ButtonEx::Click, &w, [] { opener::open_window<Copy_NPC>(); });
    // The main window's pushes into the copier; a copier not loaded yet is created hidden.
    QObject::connect(&w, &NPC_EDIT::copier_source_pushed, &w,
                     [](const QString& id) { forms::get<Copy_NPC>()->src_id->setText(id); });
    QObject::connect(&w, &NPC_EDIT::copier_reset_pushed, &w, [] {
        Copy_NPC* copier = forms::get<Copy_NPC>();
        copier->src_id->setText(QStringLiteral("0000"));
        copier->help->setText(QStringLiteral(">"));
    });
}
