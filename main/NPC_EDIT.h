#pragma once

#include "ColumnTypes.h"
#include "IGrid.h"
#include "loot_stored.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <functional>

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
    void fill_npc_grid_row(int row);  // from the current record of Module1::db_rs
    void decode_columns_for_help(int row, int col);
    void help_Click();
    // search-section: further members below this line
    void NPCGRID_CellEditRequested(int row, int col);
    void NPCGRID_CellEditCommitting(int row, int col, qv::GridEdit& edit);
    void NPCGRID_CellEditCommitted(int row, int col);
    void NPCGRID_CellMouseEvent(int button, int row, int col);
    void NPCGRID_GridKeyEvent();
    void ButtonEx1_Click();
    void class_listx_Click();
    void show_npc_count();  // "<n> npc loaded" from the grid's row count
    // Every record of Module1::db_rs into the grid, one row each (rows beyond them go), drawing off,
    // "i/n" in help while it runs; then npcnum. Leaves help and the result set to the caller.
    void fill_grid_from_result();
    void push_search_reset_to_copier();  // src_id "0000", help ">": at each search and after Kill NPC

private:
    void run_search();
    void show_search_result();
    void stream_search_result(const QString& sql, const QVariantList& params);
    void list_zone_npcs();
    void fill_rows_by_id();
    void empty_loot_panel();
    void report_db_failure(const QString& message);
    void show_column_button(int col);
    bool column_button_acts(int col) const;
    void refresh_column_button();
    void select_by_mouse(int row, int col);
    void select_by_key();
    bool write_tip(int row, int col);
    QString spell_list_name(const QString& id);
    void show_column_aids(int col);
    void show_race_picture(int row);
    void show_reference_list(const QString& text);
    // Pushes into the NPC copier and the spawn group editor; each push is also announced by its signal.
    void push_selection_to_copier(const QString& npc_id);
    void push_selection_to_spawn_editor(const QString& npc_id, const QString& zone);

signals:
    void copier_reset_pushed();
    void copier_source_pushed(const QString& npc_id);
    void spawn_editor_source_pushed(const QString& npc_id, const QString& zone);

public:

    // ==== loot panel (NPC_EDIT_loot*.cpp) ====
    void load_loottable_grids();
    void load_lootdrop_items();
    // Shows the current loot table anew from the database after a tool changed loot behind the panel, so that
    // "Save Loot" never writes the panel's older values back over the tool's work: only for the NPC and loot table
    // the panel was loaded for, and only when it holds no unsaved edit and was not emptied. The current lootdrop
    // stays unless the tool took it out of the loot table.
    void reload_loot_panel();
    // The NPC's loot table link was stored as `loottable_id` (by a tool, or found so in the database): column 15
    // of its NPCGRID rows follows it. The loot panel keeps what it shows; "Save Loot" compares the stored link.
    void npc_loottable_stored(qint64 npc_id, const QVariant& loottable_id);
    void NEW_LOOTDROP_ID_MAKE();
    void Create_New_Loot_id_Click();
    void Create_New_Loottable_id_Click();
    void save_loot();
    // loot-section: further members below this line
    void load_lootdrop_items(qint32& lootdrop_id);
    void lootid_CellMouseEvent(int button, int row, int col);
    void lootstuff_CellEditCommitted(int row, int col);
    void lootstuff_CellEditRequested(int row, int col);
    void lootstuff_CellMouseEvent(int button, int row, int col);
    void lootstuff_GridKeyEvent();
    void lootid_minus_Click();
    void lootstuff_add_Click();
    void lootstuff_minus_Click();
    void mass_add_lootz_Click();
    void Loottable_name_tag_Click();
    void loot_in_zone_Click();
    void repair_loottablesx_Click();
    // The NPC whose loot the panel shows (the current NPCGRID row when the panel was loaded); 0 = none.
    qint32 loot_npc_id = 0;
    qint32 loot_items_of = -1;  // the lootdrop whose items lootstuff shows; -1: none
    // What the panel read of the stored loot and how it showed it: "Save Loot" refuses when the database changed
    // since, and a tool's reload never replaces unsaved edits.
    loot::PanelMemory loot_memory;
    bool loot_panel_edited() const;

private:
    // failure: where to put the reason instead of showing it.
    bool make_new_lootdrop(QString* failure = nullptr);
    void fill_lootstuff(qint32 lootdrop_id);
    void load_loottable_grids_of(qint32 npc_id, bool read_link);
    void fill_loottable_grids();
    QString stored_loot_changed(bool with_table);
    void remember_saved_loot(const loot::StoredLoot& saved, bool with_table);
    void loot_save_stopped(const data::DbError& e, bool writing, bool with_table, const QStringList& plain);
    QString loot_kept_after_stop(bool with_table, const QStringList& plain);
    // The current loot table and lootdrop as stored, the unsaved edits gone; read_link: the NPC's link too.
    void show_stored_loot(bool read_link);
    void remember_loot_link();
    void select_loot_item_row(int row);

public:

    // ==== NPC operations, zone wipe, menus (NPC_EDIT_operations.cpp, NPC_EDIT_menus.cpp) ====
    // stored_list: receives the list of an NPC found stored as a merchant already.
    qint32 make_merchant_from_request(qint32& npc_id, QVariant* stored_list = nullptr);
    void zone_text_DblClick();
    void npc_txt_DblClick();
    // menu-section: further members below this line
    void LiteBtnCtrl2_Click();
    void merchant_createx_Click();
    void KOS_Faction_Click();
    void prop_sel_fieldx_Click();
    void LastUsedGRID_Click();
    void zone_wipe_Click();
    void youtube_vid_link_Click();

    // Openers of the tool windows, filled in by the wiring in app/ (empty: nothing to do).
    // The column button is on for a column only when the hook behind it is set.
    std::function<void()> show_zone_picker;           // Zone_Search, modeless
    std::function<void()> show_item_finder;           // Item_Search, modeless
    std::function<void(qint32)> show_item_stats;      // Item_Stats for the item id
    std::function<void()> show_all_loot_in_zone;      // all_loot_in_zone, modeless
    std::function<void()> show_mass_add_loot;         // mass_add_loot, modeless
    std::function<void()> open_stat_adjuster;         // column button on level / hp
    std::function<void()> open_name_generator;        // column button on name
    std::function<void()> open_race_picture_browser;  // race tip, texture column
    std::function<void()> open_merchant_editor;       // column button on merchant_id
    std::function<void()> open_spell_list_overview;   // column button on npc_spells_id
    // Called at the end of every main window's load to connect the tool windows (set by the program
    // and by tests that want the tool windows behind the entries).
    static inline std::function<void(NPC_EDIT&)> wire_tools;
    // Hands a web address to the desktop's browser; tests replace it.
    std::function<void(const QUrl&)> open_url;
    // Address of the help video (build setting QV_HELP_VIDEO_URL).
    QString help_video_address;

private:
    void delete_selected_npc();
    void wire_menu_actions();
    // What npc_types' columns hold, as the server reports it, read once while the window is open: a cell edit
    // and "Propogate/Copy Field" check their value against it before anything is sent.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};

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
