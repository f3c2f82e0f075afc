#include "Adjust_Stats.h"
#include "ButtonEx.h"
#include "Copy_NPC.h"
#include "Edit_NPC.h"
#include "NPC_EDIT.h"
#include "Name_Generator.h"
#include "Random_Field.h"
#include "User_Tool.h"
#include "Weapon_Shield_View.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "add_sub_field.h"
#include "filter.h"
#include "npc_level_search.h"
#include "npc_range.h"
#include "race_form_view.h"
#include "special_attacks.h"
#include "tintmaker.h"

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

    opener::wire_modal<add_sub_field>(w.add_sub_multiply_divide, &w);
    opener::wire_modal<Random_Field>(w.Randomise_Selected_Columnx, &w);
    opener::wire<filter>(w.Add_Remove_NPC_From_List, &w);
    w.filter_list->setEnabled(true);
    QObject::connect(w.filter_list, &ButtonEx::Click, &w, [] { opener::open_window<filter>(); });
    // The level search replaces the list: the count follows once it is closed.
    opener::wire_modal<npc_level_search>(w.npc_lvl_rngex, &w, [&w] { w.show_npc_count(); });
    opener::wire<Adjust_Stats>(w.fix_min_max_dmgX, &w);
    w.open_stat_adjuster = [] { opener::open_window<Adjust_Stats>(); };
    opener::wire<special_attacks>(w.spec_attcks_view, &w);

    opener::wire<tintmaker>(w.tintmex, &w);
    opener::wire<User_Tool>(w.tools, &w);
    opener::wire<race_form_view>(w.RACE_PICS, &w);
    opener::wire<Weapon_Shield_View>(w.view_weaponsx, &w);
    w.open_name_generator = [] { opener::open_window<Name_Generator>(); };
    w.open_race_picture_browser = [] { opener::open_window<race_form_view>(); };
}
