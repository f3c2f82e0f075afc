#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "MessageBox.h"
#include "WindowOpener.h"

#include <QDesktopServices>
#include <QMenuBar>

#ifndef QV_HELP_VIDEO_URL
#define QV_HELP_VIDEO_URL "https://www.youtube.com/results?search_query=eqemu+npc+editor"
#endif

namespace {

using Entry = std::pair<QAction* NPC_EDIT::*, const char*>;

struct TopMenu {
    QMenu* NPC_EDIT::*menu;
    const char* caption;
    std::initializer_list<Entry> entries;
};

// The menu bar, in order: each top menu with its entries, in order.
const TopMenu kMenuBar[] = {
    {&NPC_EDIT::filex, "File", {{&NPC_EDIT::quitx, "Quit"}}},
    {&NPC_EDIT::toolx,
     "Tools",
     {{&NPC_EDIT::loot_in_zone, "All Loot Dropped IN ZONE"},
      {&NPC_EDIT::merchx, "Merchant Editor"},
      {&NPC_EDIT::find_zonex, "Find Zone"},
      {&NPC_EDIT::find_itemx, "Find Item"},
      {&NPC_EDIT::tools, "User Tools"},
      {&NPC_EDIT::Create_New_Loot_id, "Create New Lootdrop_id"},
      {&NPC_EDIT::Create_New_Loottable_id, "Create New Loottable_id"},
      {&NPC_EDIT::Loottable_name_tag, "Specify a New Loottable Name (tag)"},
      {&NPC_EDIT::npc_lvl_rngex, "Search for NPC's by Level Range"},
      {&NPC_EDIT::Backup_ACCOUNTS, "Backup ACCOUNTS"}}},
    {&NPC_EDIT::ddx,
     "Spell_Lists",
     {{&NPC_EDIT::spellx, "Spell List Editor"}, {&NPC_EDIT::npc_spell_list, "Show NPC Spell Sets"}}},
    {&NPC_EDIT::fld,
     "Field Utilities",
     {{&NPC_EDIT::add_sub_multiply_divide, "Add Sub Multiply Divide Field Values"},
      {&NPC_EDIT::prop_sel_fieldx, "Propogate/Copy Field"},
      {&NPC_EDIT::Randomise_Selected_Columnx, "Randomise Selected Column"},
      {&NPC_EDIT::class_listx, "Show Class List"},
      {&NPC_EDIT::view_weaponsx, "View Weapon and Shields Pics"},
      {&NPC_EDIT::RACE_PICS, "View RACE Pictures"},
      {&NPC_EDIT::spec_attcks_view, "Special Attacks Editor"},
      {&NPC_EDIT::merchant_createx, "Make NPC a Merchant"},
      {&NPC_EDIT::Add_Remove_NPC_From_List, "Filter NPC's From List"},
      {&NPC_EDIT::avail_npcids, "Specify starting npcid COPY range"},
      {&NPC_EDIT::NPC_Editing_Tool, "Custom NPC Making Tool"},
      {&NPC_EDIT::KOS_Faction, "Make NPC KOS Faction"}}},
    {&NPC_EDIT::xtoolx,
     "Grid_SpawnGroup_Tools",
     {{&NPC_EDIT::spawngroupx, "SpawnGroup Editor"},
      {&NPC_EDIT::gridx, "Load Grid Editor"},
      {&NPC_EDIT::LastUsedGRID, "Find Last Used GRID for this ZONE"},
      {&NPC_EDIT::zone_wipe, "Delete ALL Spawns from this Zone"}}},
    {&NPC_EDIT::specx,
     "Special",
     {{&NPC_EDIT::adv_tool, "Zone/Adventure Tool"},
      {&NPC_EDIT::distribx, "Distrubute Loot and Coin to Selected NPCs"},
      {&NPC_EDIT::Distribute_LOOTDROP, "Distribute LOOTDROP to NPC in zone"},
      {&NPC_EDIT::repair_loottablesx, "Repair Missing LootTables from ALL NPC's"},
      {&NPC_EDIT::itm_stsX, "Show Item Stats"},
      {&NPC_EDIT::tintmex, "NPC tint making tool"},
      {&NPC_EDIT::fix_min_max_dmgX, "Fix NPC with bad min,max dmg"}}},
};

}  // namespace

// Builds the menu bar with every entry switched off; each section switches on the entries it serves.
// The tool windows' entries and buttons are switched on and connected by the wiring functions in app/
// (one per tool folder, run through NPC_EDIT::wire_tools). "Backup ACCOUNTS" stays off for good.
void NPC_EDIT::setup_menus()
{
    QMenuBar* bar = menuBar();
    for (const TopMenu& top : kMenuBar) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(top.caption));
        this->*top.menu = menu;
        for (const auto& [action, caption] : top.entries) {
            QAction* a = menu->addAction(QString::fromLatin1(caption));
            a->setEnabled(false);
            this->*action = a;
        }
    }
    youtube_vid_link = bar->addAction(QStringLiteral("Youtube Video Help"));
    youtube_vid_link->setEnabled(false);
    // Off until the wiring in app/ puts a window behind them (filter, Copy_NPC, mass_add_loot).
    filter_list->setEnabled(false);
    LiteBtnCtrl1->setEnabled(false);
    mass_add_lootz->setEnabled(false);
    refresh_column_button();
    quitx->setEnabled(true);
    connect(quitx, &QAction::triggered, this, &NPC_EDIT::quit_program);
    wire_menu_actions();
}

// The main window's own entries. The tool windows' entries are wired in app/ (wire_npc_tools, wire_loot,
// wire_spawns, wire_merchants_spells, wire_accounts), e.g.
//   opener::wire<Merchant_Editor>(w.merchx, &w);
//   opener::wire_modal<npc_level_search>(w.npc_lvl_rngex, &w, [&w] { w.show_npc_count(); });
//   w.show_zone_picker = [] { opener::open_window<Zone_Search>(); };
void NPC_EDIT::wire_menu_actions()
{
    const std::pair<QAction*, void (NPC_EDIT::*)()> own[] = {
        {merchant_createx, &NPC_EDIT::merchant_createx_Click}, {KOS_Faction, &NPC_EDIT::KOS_Faction_Click},
        {prop_sel_fieldx, &NPC_EDIT::prop_sel_fieldx_Click},   {LastUsedGRID, &NPC_EDIT::LastUsedGRID_Click},
        {zone_wipe, &NPC_EDIT::zone_wipe_Click},               {youtube_vid_link, &NPC_EDIT::youtube_vid_link_Click},
    };
    for (const auto& [entry, handler] : own) {
        entry->setEnabled(true);
        connect(entry, &QAction::triggered, this, handler);
    }
    connect(LiteBtnCtrl2, &ButtonEx::Click, this, &NPC_EDIT::LiteBtnCtrl2_Click);
    help_video_address = QStringLiteral(QV_HELP_VIDEO_URL);
    open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

// Empties the zone box, then shows the zone picker, which writes its choice back into the box.
void NPC_EDIT::zone_text_DblClick()
{
    zone_text->clear();
    if (show_zone_picker)
        show_zone_picker();
}

void NPC_EDIT::npc_txt_DblClick() { npc_txt->clear(); }

// "Youtube Video Help": hands the help video's address to the desktop's browser and returns at once.
void NPC_EDIT::youtube_vid_link_Click()
{
    const QUrl url(help_video_address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ui::msg_box(QStringLiteral("The help video address is not an http or https web address: ") +
                    help_video_address);
        return;
    }
    if (open_url)
        open_url(url);
}
