#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

class ButtonEx;
class QAction;

// Captions of the main grid's 80 columns, in order.
const QStringList& npc_grid_captions();

// The main window: NPC list, loot panel, and the hub that opens the tool windows.
class NPC_EDIT : public QMainWindow {
    Q_OBJECT
public:
    explicit NPC_EDIT(QWidget* parent = nullptr);
    ~NPC_EDIT() override;

    // ---- grids ----
    qv::IGrid* NPCGRID;
    qv::IGrid* lootid;
    qv::IGrid* lootstuff;

    // ---- boxes and labels ----
    QLineEdit* npc_txt;
    QLineEdit* zone_text;
    QLineEdit* mincash;
    QLineEdit* maxcash;
    QLabel* help;
    QLabel* npcnum;
    QLabel* curr_NPC;
    QLabel* Image1;  // picture of the selected NPC's race
    QTimer* Timer1;

    // ---- buttons ----
    ButtonEx* search;
    ButtonEx* filter_list;
    ButtonEx* LiteBtnCtrl1;  // Copy NPC
    ButtonEx* LiteBtnCtrl2;  // Kill NPC
    ButtonEx* LiteBtnCtrl3;  // Save Loot
    ButtonEx* ButtonEx1;     // column action
    ButtonEx* lootid_add;
    ButtonEx* lootid_minus;
    ButtonEx* lootstuff_add;
    ButtonEx* lootstuff_minus;
    ButtonEx* mass_add_lootz;

    // ---- menus (top menus and their entries) ----
    QMenu* filex = nullptr;
    QMenu* toolx = nullptr;
    QMenu* ddx = nullptr;
    QMenu* fld = nullptr;
    QMenu* xtoolx = nullptr;
    QMenu* specx = nullptr;
    QAction* youtube_vid_link = nullptr;
    QAction* quitx = nullptr;
    QAction* loot_in_zone = nullptr;
    QAction* merchx = nullptr;
    QAction* find_zonex = nullptr;
    QAction* find_itemx = nullptr;
    QAction* tools = nullptr;
    QAction* Create_New_Loot_id = nullptr;
    QAction* Create_New_Loottable_id = nullptr;
    QAction* Loottable_name_tag = nullptr;
    QAction* npc_lvl_rngex = nullptr;
    QAction* Backup_ACCOUNTS = nullptr;
    QAction* spellx = nullptr;
    QAction* npc_spell_list = nullptr;
    QAction* add_sub_multiply_divide = nullptr;
    QAction* prop_sel_fieldx = nullptr;
    QAction* Randomise_Selected_Columnx = nullptr;
    QAction* class_listx = nullptr;
    QAction* view_weaponsx = nullptr;
    QAction* RACE_PICS = nullptr;
    QAction* spec_attcks_view = nullptr;
    QAction* merchant_createx = nullptr;
    QAction* Add_Remove_NPC_From_List = nullptr;
    QAction* avail_npcids = nullptr;
    QAction* NPC_Editing_Tool = nullptr;
    QAction* KOS_Faction = nullptr;
    QAction* spawngroupx = nullptr;
    QAction* gridx = nullptr;
    QAction* LastUsedGRID = nullptr;
    QAction* zone_wipe = nullptr;
    QAction* adv_tool = nullptr;
    QAction* distribx = nullptr;
    QAction* Distribute_LOOTDROP = nullptr;
    QAction* repair_loottablesx = nullptr;
    QAction* itm_stsX = nullptr;
    QAction* tintmex = nullptr;
    QAction* fix_min_max_dmgX = nullptr;

    // "Quit": unloads every window and ends the program.
    void quit_program();

    // ==== NPC search, grid editing and selection, tips and pictures (NPC_EDIT_search.cpp, NPC_EDIT_grid.cpp,
    //      NPC_EDIT_tips.cpp) ====
    void search_Click();
    void find_all_npcs_in_zone();
    void fill_npc_grid_row(int row);
    void decode_columns_for_help();
    void help_Click();
    // search-section: further members below this line

    // ==== loot panel (NPC_EDIT_loot*.cpp) ====
    void load_loottable_grids();
    void load_lootdrop_items();
    void NEW_LOOTDROP_ID_MAKE();
    void Create_New_Loot_id_Click();
    void Create_New_Loottable_id_Click();
    void save_loot();
    // loot-section: further members below this line

    // ==== NPC operations, zone wipe, menus (NPC_EDIT_operations.cpp, NPC_EDIT_menus.cpp) ====
    void make_merchant_from_request();
    void zone_text_DblClick();
    void npc_txt_DblClick();
    // menu-section: further members below this line

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_layout();
    void set_up_grids();
    // Each section connects its own controls.
    void setup_search();
    void setup_loot();
    void setup_menus();
};
