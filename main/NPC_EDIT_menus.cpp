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

QAction* entry(QMenu* menu, const QString& caption, bool enabled = false)
{
    QAction* a = menu->addAction(caption);
    a->setEnabled(enabled);
    return a;
}

}  // namespace

// Builds the menu bar. Entries whose windows are not part of the program yet stay switched off;
// each is switched on by one line in wire_menu_actions, e.g. opener::wire<Merchant_Editor>(merchx, this).
// "Backup ACCOUNTS" stays switched off for good.
void NPC_EDIT::setup_menus()
{
    QMenuBar* bar = menuBar();
    filex = bar->addMenu(QStringLiteral("File"));
    quitx = entry(filex, QStringLiteral("Quit"), true);
    toolx = bar->addMenu(QStringLiteral("Tools"));
    loot_in_zone = entry(toolx, QStringLiteral("All Loot Dropped IN ZONE"));
    merchx = entry(toolx, QStringLiteral("Merchant Editor"));
    find_zonex = entry(toolx, QStringLiteral("Find Zone"));
    find_itemx = entry(toolx, QStringLiteral("Find Item"));
    tools = entry(toolx, QStringLiteral("User Tools"));
    Create_New_Loot_id = entry(toolx, QStringLiteral("Create New Lootdrop_id"));
    Create_New_Loottable_id = entry(toolx, QStringLiteral("Create New Loottable_id"));
    Loottable_name_tag = entry(toolx, QStringLiteral("Specify a New Loottable Name (tag)"));
    npc_lvl_rngex = entry(toolx, QStringLiteral("Search for NPC's by Level Range"));
    Backup_ACCOUNTS = entry(toolx, QStringLiteral("Backup ACCOUNTS"));
    ddx = bar->addMenu(QStringLiteral("Spell_Lists"));
    spellx = entry(ddx, QStringLiteral("Spell List Editor"));
    npc_spell_list = entry(ddx, QStringLiteral("Show NPC Spell Sets"));
    fld = bar->addMenu(QStringLiteral("Field Utilities"));
    add_sub_multiply_divide = entry(fld, QStringLiteral("Add Sub Multiply Divide Field Values"));
    prop_sel_fieldx = entry(fld, QStringLiteral("Propogate/Copy Field"));
    Randomise_Selected_Columnx = entry(fld, QStringLiteral("Randomise Selected Column"));
    class_listx = entry(fld, QStringLiteral("Show Class List"));
    view_weaponsx = entry(fld, QStringLiteral("View Weapon and Shields Pics"));
    RACE_PICS = entry(fld, QStringLiteral("View RACE Pictures"));
    spec_attcks_view = entry(fld, QStringLiteral("Special Attacks Editor"));
    merchant_createx = entry(fld, QStringLiteral("Make NPC a Merchant"));
    Add_Remove_NPC_From_List = entry(fld, QStringLiteral("Filter NPC's From List"));
    avail_npcids = entry(fld, QStringLiteral("Specify starting npcid COPY range"));
    NPC_Editing_Tool = entry(fld, QStringLiteral("Custom NPC Making Tool"));
    KOS_Faction = entry(fld, QStringLiteral("Make NPC KOS Faction"));
    xtoolx = bar->addMenu(QStringLiteral("Grid_SpawnGroup_Tools"));
    spawngroupx = entry(xtoolx, QStringLiteral("SpawnGroup Editor"));
    gridx = entry(xtoolx, QStringLiteral("Load Grid Editor"));
    LastUsedGRID = entry(xtoolx, QStringLiteral("Find Last Used GRID for this ZONE"));
    zone_wipe = entry(xtoolx, QStringLiteral("Delete ALL Spawns from this Zone"));
    specx = bar->addMenu(QStringLiteral("Special"));
    adv_tool = entry(specx, QStringLiteral("Zone/Adventure Tool"));
    distribx = entry(specx, QStringLiteral("Distrubute Loot and Coin to Selected NPCs"));
    Distribute_LOOTDROP = entry(specx, QStringLiteral("Distribute LOOTDROP to NPC in zone"));
    repair_loottablesx = entry(specx, QStringLiteral("Repair Missing LootTables from ALL NPC's"));
    itm_stsX = entry(specx, QStringLiteral("Show Item Stats"));
    tintmex = entry(specx, QStringLiteral("NPC tint making tool"));
    fix_min_max_dmgX = entry(specx, QStringLiteral("Fix NPC with bad min,max dmg"));
    youtube_vid_link = bar->addAction(QStringLiteral("Youtube Video Help"));
    youtube_vid_link->setEnabled(false);
    connect(quitx, &QAction::triggered, this, &NPC_EDIT::quit_program);
    wire_menu_actions();
}

// The tool windows' entries join here as their windows land, one line each:
//   opener::wire<Merchant_Editor>(merchx, this);
//   opener::wire_modal<npc_level_search>(npc_lvl_rngex, this, [this] { show_npc_count(); });
//   connect(itm_stsX, &QAction::triggered, this, [] { opener::open_item_stats<Item_Stats>(); });
//   connect(spellx, &QAction::triggered, this, [this] { opener::open_spell_list_editor<Spell_Lists>(ddx); });
// (the last two also switch their entry on), and show_zone_picker = [] { opener::open_window<Zone_Search>(); }.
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
